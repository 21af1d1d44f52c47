// The editor with its cinemagraph palette, over frames whose pixels tell frame and place apart.
#pragma once
#include "editor_fixture.h"
#include "CinemagraphDlg.h"
#include <string>
#include <vector>

class CinemagraphTest : public EditorTest {
protected:
    // n frames of w x h; frame k (1-based) has Colour(k, x, y) at x and y counted from the top.
    void AddPatternFrames(int n, int w, int h);
    static COLORREF Colour(int k, int x, int y) { return RGB((x * 3 + k) & 0xFF, (y * 5) & 0xFF, (k * 40) & 0xFF); }
    // Frame k's pixel, y counted from the top.
    COLORREF Pixel(int k, int x, int y);
    // Every frame's bytes, to compare before and after.
    std::vector<std::string> Snapshot();

    // Opens the editor, goes to frame nCurrent and opens the palette through command 15.
    void OpenPalette(int nCurrent = 1);
    CCinemagraphDlg* Palette() { return m_pEditor->m_pCinemagraphDlg; }
    HWND PaletteItem(int nID) { return ::GetDlgItem(Palette()->m_hWnd, nID); }
    // A press and release of the left button, posted to a control.
    static void Click(HWND hWnd);
    // A drag with the left button over the shown image, in image pixels; posted to the editor.
    void Stroke(CPoint from, CPoint to);
    // Horizontal strokes of the given pen width covering rows top..bottom of the shown image.
    void PaintRows(int top, int bottom, int width);
    // Clicks "保存" and pumps until the palette window is gone.
    void ClickApply();
    // Palette windows of this thread.
    static int PaletteWindows();
};

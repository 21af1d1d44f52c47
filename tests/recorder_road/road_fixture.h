// A recording window over frames the test makes, driven through its buttons, the editor's
// and the More menu, with the result files decoded by libwebp and giflib.
#pragma once
#include "output_test_util.h"
#include <afxwin.h>
#include <string>
#include <vector>
#include "TempDir.h"
#include "TovrelDlg.h"

class RoadTest : public ::testing::Test {
public:
    RoadTest() : m_dir(L"road") {}
    void SetUp() override;
    void TearDown() override;
    // n frames of w x h, frame i in colours[i % size] with delay 10 + i.
    void AddFrames(int n, int w, int h, const std::vector<COLORREF>& colours);
    // A caption on frames first..last, white boxed text with its bottom-left corner at (x, y).
    void AddCaption(int first, int last, int x, int y, LPCWSTR text);
    // The text watermark switched on in corner nCorner: white text on a red rectangle.
    void SetTextWatermark(int nCorner, LPCWSTR text);
    // Its measured size, as the dialog's preview measures it.
    CSize TextWatermarkSize(LPCWSTR text);

    // n frames of w x h that differ in every pixel from frame to frame, for an encode that takes
    // its time.
    void AddBusyFrames(int n, int w, int h);

    // A posted mouse click on a button, the pointer standing on it as a user's would.
    static void ClickButton(HWND button);
    // The toolbar's Generate clicked (posted mouse input), the size dialog confirmed; the
    // result's bytes once the encode is done.
    std::string GenerateWebPFromToolbar();
    // The same, returning as soon as the encode has started: TRUE then.
    bool StartWebPFromToolbar();
    // "生成GIF动图" chosen in the More menu, the size dialog confirmed; TRUE once the encode started.
    bool StartGifFromMoreMenu();
    // The editor opened with the toolbar's Edit button, its button nButton pressed, the size
    // dialog confirmed; the result's bytes (the WebP, or the GIF) once the encode is done.
    // With reverseKeys, the editor's reverse menu is opened first and walked with them (posted).
    std::string GenerateFromEditor(int nButton, const std::vector<WPARAM>& reverseKeys = {});
    // "生成GIF动图" chosen in the More menu with posted keys, the size dialog confirmed; the GIF.
    std::string GenerateGifFromMoreMenu();
    // The file the GIF preview shows.
    CString GifFile() const;

    CTempDir m_dir;
    WCHAR m_old[1024];
    DWORD m_oldLen = 0;
    CTovrelDlg* m_dlg = nullptr;
};

// Pixels inside r (x, y from the top) of frame k farther than tol from c in some channel.
int CountOff(const std::vector<COLORREF>& canvas, int width, const RECT& r, COLORREF c, int tol);
// The canvases of a decoded WebP as colour rows, like a decoded GIF's.
std::vector<std::vector<COLORREF>> Canvases(const DecodedAnim& anim);
bool Near(COLORREF a, COLORREF b, int tol);

// A result file decoded: its canvases (rows from the top) and each frame's time in ms.
struct Decoded {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<std::vector<COLORREF>> canvases;
    std::vector<int> durations;
};
Decoded FromWebP(const std::string& bytes);
// A GIF that plays for ever.
Decoded FromGif(const std::string& bytes);

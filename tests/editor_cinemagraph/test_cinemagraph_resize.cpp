// The cinemagraph mask through a resize of the editor: what was painted stays on the picture.
#include "cinemagraph_fixture.h"
#include "Pump.h"

namespace {
// Frame columns this close to the painted edge may go either way (brush ends, resampling).
const int kEdgeSlack = 10;

struct Case {
    const char* name;
    bool bBrushFirst;    // the left half brushed before the resize
    bool bBrushAfter;    // the left half brushed after it
    bool bEraseAfter;    // all brushed before, the left half erased after
};
}  // namespace

class CinemagraphResizeTest : public CinemagraphTest {
protected:
    // Vertical strokes of a 10-pixel pen covering columns 0 .. half - 1 of the shown image.
    void PaintLeftHalf(int nBrush)
    {
        m_pEditor->m_nBrushSize = nBrush;
        const CRect img = m_pEditor->m_rcImage;
        for (int x = 5; x <= img.Width() / 2 - 5; x += 5) Stroke(CPoint(x, 0), CPoint(x, img.Height() - 1));
    }
    // The editor made larger by posted size commands of the window itself.
    void Enlarge()
    {
        CRect rc;
        m_pEditor->GetWindowRect(&rc);
        m_pEditor->PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        PumpUntil([&] { return m_pEditor->IsZoomed(); }, 3000);
        if (!m_pEditor->IsZoomed()) m_pEditor->MoveWindow(rc.left, rc.top, rc.Width() + 300, rc.Height() + 300);
        m_pEditor->UpdateWindow();
        PumpFor(30);
    }
    // Green of the shown preview at a client point: the mask's pink overlay takes green away.
    int GreenAt(CPoint pt)
    {
        CClientDC dc(m_pEditor);
        return GetGValue(dc.GetPixel(pt.x, pt.y));
    }
};

// Painted (or erased) left half, resize and apply: the left half of every frame moves (or stands
// still) and the right half does the other, to within the brush's edge; the overlay shown after
// the resize covers the same half.
TEST_F(CinemagraphResizeTest, PaintedHalfStaysThePaintedHalfThroughAResize)
{
    const Case cases[] = {
        {"brushed, then resized", true, false, false},
        {"resized, then brushed", false, true, false},
        {"all brushed, resized, left erased", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        const CRect pv = m_pEditor->m_rcPreview;
        m_pEditor->DestroyWindow();
        delete m_pEditor;
        m_pEditor = nullptr;
        const int w = pv.Width() * 2, h = pv.Height() * 2;
        AddPatternFrames(3, w, h);
        OpenPalette(1);
        ASSERT_FLOAT_EQ(2.0f, m_pEditor->m_fScale);
        if (c.bBrushFirst) PaintLeftHalf(10);
        if (c.bEraseAfter) PaintRows(0, m_pEditor->m_rcImage.Height() - 1, 40);
        Enlarge();
        ASSERT_LT(m_pEditor->m_fScale, 1.9f);
        ASSERT_TRUE(m_pEditor->m_pMaskDC);
        if (c.bBrushAfter) PaintLeftHalf(10);
        if (c.bEraseAfter) PaintLeftHalf(-10);
        m_pEditor->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpFor(30);

        // The overlay: pink on the painted half, white on the other, in the lower half of the
        // image (away from the palette), on a row whose frame green is far from wrapping.
        const CRect img = m_pEditor->m_rcImage;
        int row = img.top + img.Height() * 3 / 4;
        while (row < img.bottom - 1 && ((int)((row - img.top) * m_pEditor->m_fScale) * 5 & 0xFF) / 80 != 1) row++;
        const int left = GreenAt(CPoint(img.left + img.Width() / 4, row));
        const int right = GreenAt(CPoint(img.left + img.Width() * 3 / 4, row));
        if (c.bEraseAfter)
            EXPECT_GT(left - right, 40) << "left " << left << " right " << right;
        else
            EXPECT_GT(right - left, 40) << "left " << left << " right " << right;

        ClickApply();
        const bool bLeftMoves = !c.bEraseAfter;
        for (int k = 1; k <= 3; k += 2)
            for (int y = 0; y < h; y += 41)
                for (int x = 0; x < w; x += 3) {
                    if (x > w / 2 - kEdgeSlack && x < w / 2 + kEdgeSlack) continue;
                    const bool bMoves = (x < w / 2) == bLeftMoves;
                    ASSERT_EQ(Colour(bMoves ? k : 1, x, y), Pixel(k, x, y)) << "frame " << k << " at " << x << "," << y;
                }

        m_pEditor->DestroyWindow();
        delete m_pEditor;
        m_pEditor = nullptr;
        for (INT_PTR i = 0; i < Frames().GetSize(); i++) {
            delete Frames()[i]->image;
            delete Frames()[i];
        }
        Frames().RemoveAll();
    }
}

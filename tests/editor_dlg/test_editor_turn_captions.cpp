// Captions carried with the picture by the reverse menu's turns, flip and mirror: in the list,
// on the preview and on the composited frames.
#include "editor_fixture.h"
#include "Caption.h"
#include "CompositeFeed.h"
#include "MenuKeys.h"
#include "Pump.h"
#include "TovrelApp.h"

namespace {

const int kW = 400, kH = 300;
// The picture's quarters: top left, top right, bottom left, bottom right.
const COLORREF kQuarter[4] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 200, 40)};

CxFrame* QuarterFrame(CxFrameArray& frames)
{
    CxFrame* f = new CxFrame;
    f->image = new CxImage;
    f->image->Create(kW, kH, 24);
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++)
            f->image->SetPixelColor(x, kH - 1 - y, kQuarter[(y < kH / 2 ? 0 : 2) + (x < kW / 2 ? 0 : 1)]);
    f->image->SetFlags(1, false);
    f->delay = 10;
    frames.Add(f);
    return f;
}

COLORREF FramePixel(const CxImage* img, int x, int yTop)
{
    const RGBQUAD q = img->GetPixelColor(x, (long)img->GetHeight() - 1 - yTop);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

bool Dark(COLORREF c) { return GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80; }

// White text on a black box, on frames 1..2.
CAPTION* PutCaption(int x, int y, LPCWSTR text)
{
    CAPTION* c = new CAPTION;
    c->nStartFrame = 1;
    c->nEndFrame = 2;
    c->x = x;
    c->y = y;
    c->SetText(text);
    c->SetFont(L"DejaVu Sans", -20, TRUE, FALSE);
    c->textInfo.fcolor = RGB(255, 255, 255);
    c->textInfo.bcolor = RGB(0, 0, 0);
    c->SetBkStyle(1);
    AddCaption(c);
    return c;
}

}  // namespace

// A caption near each corner stays on the same part of the picture through each turn, inside
// the new frame: the list says where, the preview and the composited frames show it there.
TEST_F(EditorTest, CaptionsTurnWithThePicture)
{
    const struct {
        UINT cmd;
        int downs;          // the item's place in the reverse menu, from 1
        int quarterAt[4];   // where each quarter of the picture goes
        int w, h;           // the new frame size
    } ops[] = {
        {ID_FRAMES_ROTATE_LEFT, 2, {2, 0, 3, 1}, kH, kW},
        {ID_FRAMES_ROTATE_RIGHT, 3, {1, 3, 0, 2}, kH, kW},
        {ID_FRAMES_FLIP, 4, {2, 3, 0, 1}, kW, kH},
        {ID_FRAMES_MIRROR, 5, {1, 0, 3, 2}, kW, kH},
    };
    for (const auto& op : ops) {
        SCOPED_TRACE(op.cmd);
        if (m_pEditor) {
            m_pEditor->DestroyWindow();
            delete m_pEditor;
            m_pEditor = nullptr;
        }
        EmptyCaptionList();
        while (Frames().GetSize()) {
            delete Frames()[0]->image;
            delete Frames()[0];
            Frames().RemoveAt(0);
        }
        QuarterFrame(Frames());
        QuarterFrame(Frames());
        m_pMain->m_gifThread.SetCaptureRect(0, 0, kW, kH, 0);
        // Near each corner, in that corner's quarter: top left, top right, bottom left, bottom right.
        CAPTION* caps[4] = {PutCaption(6, 40, L"One"), PutCaption(320, 34, L"Two"), PutCaption(4, 290, L"Three"),
                            PutCaption(330, 296, L"Four")};
        Open();
        m_pEditor->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        m_pEditor->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        for (CAPTION* c : caps) ASSERT_GT(c->cx, 0);

        std::vector<WPARAM> keys(op.downs, VK_DOWN);
        keys.push_back(VK_RETURN);
        std::atomic<bool> done(false);
        auto walk = PressMenuKeys(keys, m_pEditor->m_hWnd, done);
        m_pEditor->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ED_REVERSE, BN_CLICKED), 0);
        PumpUntil([&] { return done.load(); }, 30000);
        walk->Join();
        PumpFor(20);
        const CxImage* img = Frames()[0]->image;
        ASSERT_EQ(op.w, (int)img->GetWidth());
        ASSERT_EQ(op.h, (int)img->GetHeight());

        for (int q = 0; q < 4; q++) {
            CAPTION* c = caps[q];
            SCOPED_TRACE(U8(c->textInfo.text));
            const CRect r = c->GetRect();
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.right, op.w);
            EXPECT_LE(r.bottom, op.h);
            // on the same part of the picture, which is now in another corner
            EXPECT_EQ(kQuarter[q], FramePixel(img, r.CenterPoint().x, r.CenterPoint().y));
            const int at = op.quarterAt[q];
            EXPECT_EQ(at % 2 == 1, r.CenterPoint().x >= op.w / 2);
            EXPECT_EQ(at >= 2, r.CenterPoint().y >= op.h / 2);
            LVFINDINFOW fi = {};
            fi.flags = CListCtrlEx::LVFI_USERDATA;
            fi.lParam = (LPARAM)c;
            const int row = m_pEditor->m_listCaptions.FindItem(&fi, -1);
            ASSERT_GE(row, 0);
            EXPECT_EQ(std::to_string(c->x), U8(m_pEditor->m_listCaptions.GetItemText(row, 3)));
            EXPECT_EQ(std::to_string(c->y), U8(m_pEditor->m_listCaptions.GetItemText(row, 4)));
        }

        // The preview shows each box where the list says.
        m_pEditor->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpFor(30);
        const CRect shown = m_pEditor->m_rcImage;
        const float s = m_pEditor->m_fScale;
        ASSERT_GT(s, 0.0f);
        {
            CClientDC dc(m_pEditor);
            for (CAPTION* c : caps) {
                const CRect r = c->GetRect();
                const CRect box((int)(r.left / s) + 1, (int)(r.top / s) + 1, (int)(r.right / s) - 1, (int)(r.bottom / s) - 1);
                int dark = 0;
                for (int y = box.top; y < box.bottom; y++)
                    for (int x = box.left; x < box.right; x++) dark += Dark(dc.GetPixel(shown.left + x, shown.top + y));
                EXPECT_GT(dark, box.Width() * box.Height() / 3) << U8(c->textInfo.text);
            }
        }

        // The composited frames show each box there too, and no box anywhere else.
        CGifThread& thread = m_pMain->m_gifThread;
        thread.SetOutput(1.0f, L"", 0, 0);
        CCompositeFeed feed(thread, false);
        ASSERT_EQ(2u, feed.Count());
        const CxFrame* second = NULL;
        ASSERT_TRUE(feed.Next(&second) && feed.Next(&second) && second);
        const CxImage* out = second->image;  // rows from the top
        ASSERT_EQ(op.w, (int)out->GetWidth());
        std::vector<bool> inBox((size_t)op.w * op.h, false);
        for (CAPTION* c : caps) {
            const CRect r = c->GetRect();
            int dark = 0;
            for (int y = r.top; y < r.bottom; y++)
                for (int x = r.left; x < r.right; x++) {
                    const BYTE* p = out->GetBits((DWORD)y) + x * 3;
                    dark += Dark(RGB(p[2], p[1], p[0]));
                    inBox[(size_t)y * op.w + x] = true;
                }
            EXPECT_GT(dark, r.Width() * r.Height() / 3) << U8(c->textInfo.text);
        }
        int strayDark = 0;
        for (int y = 0; y < op.h; y++)
            for (int x = 0; x < op.w; x++) {
                const BYTE* p = out->GetBits((DWORD)y) + x * 3;
                strayDark += !inBox[(size_t)y * op.w + x] && Dark(RGB(p[2], p[1], p[0]));
            }
        EXPECT_EQ(0, strayDark);
        m_pEditor->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

// A left turn undoes a right one, two turns either way agree, and a flip or mirror done twice
// puts every caption back where it was (captions that each turn leaves inside the frame).
TEST_F(EditorTest, CaptionsComeBackWhenTheTurnsUndoEachOther)
{
    QuarterFrame(Frames());
    m_pMain->m_gifThread.SetCaptureRect(0, 0, kW, kH, 0);
    CAPTION* caps[] = {PutCaption(6, 40, L"One"), PutCaption(201, 151, L"Mid"), PutCaption(300, 250, L"Four")};
    Open();
    auto places = [&] {
        std::vector<CPoint> p;
        for (CAPTION* c : caps) p.push_back(CPoint(c->x, c->y));
        return p;
    };
    const std::vector<CPoint> start = places();
    const struct {
        std::vector<UINT> cmds;
    } rounds[] = {
        {{ID_FRAMES_ROTATE_RIGHT, ID_FRAMES_ROTATE_LEFT}},
        {{ID_FRAMES_ROTATE_LEFT, ID_FRAMES_ROTATE_RIGHT}},
        {{ID_FRAMES_ROTATE_RIGHT, ID_FRAMES_ROTATE_RIGHT, ID_FRAMES_ROTATE_LEFT, ID_FRAMES_ROTATE_LEFT}},
        {{ID_FRAMES_ROTATE_RIGHT, ID_FRAMES_ROTATE_RIGHT, ID_FRAMES_ROTATE_RIGHT, ID_FRAMES_ROTATE_RIGHT}},
        {{ID_FRAMES_FLIP, ID_FRAMES_FLIP}},
        {{ID_FRAMES_MIRROR, ID_FRAMES_MIRROR}},
    };
    for (const auto& round : rounds) {
        for (size_t k = 0; k < round.cmds.size(); k++) {
            ASSERT_TRUE(m_pEditor->OnFrameOperation(round.cmds[k]));
            if (k == 0) EXPECT_NE(start, places()) << "moved by " << round.cmds[0];
        }
        const std::vector<CPoint> now = places();
        for (size_t i = 0; i < now.size(); i++)
            EXPECT_EQ(start[i], now[i]) << U8(caps[i]->textInfo.text) << " after " << round.cmds.size() << " from "
                                        << round.cmds[0];
    }
    // Two right turns land where two left ones do.
    ASSERT_TRUE(m_pEditor->OnFrameOperation(ID_FRAMES_ROTATE_RIGHT));
    ASSERT_TRUE(m_pEditor->OnFrameOperation(ID_FRAMES_ROTATE_RIGHT));
    const std::vector<CPoint> right = places();
    for (int i = 0; i < 4; i++) ASSERT_TRUE(m_pEditor->OnFrameOperation(ID_FRAMES_ROTATE_LEFT));
    EXPECT_EQ(right, places());
}

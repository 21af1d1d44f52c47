// The crop tracker and the crop of every frame.
#include "editor_fixture.h"
#include "Caption.h"
#include "DialogAnswerer.h"
#include "MyRectTracker.h"
#include "Pump.h"
#include "TovrelApp.h"

namespace {
// Frame pixel (x, yTop) coloured by its place: R = x / 4, G = yTop / 4, B = 77.
void PaintCoords(CxImage* img)
{
    // CxImage rows count from the bottom, so writing at row h - 1 - y puts the colour of the y-th
    // row from the top there; any pixel read back after a crop then tells which original column
    // and top-down row it came from.
    const long w = (long)img->GetWidth(), h = (long)img->GetHeight();
    // For a 640-wide frame, R = x / 4 stays at or below 159 and G = y / 4 at or below 119, so both
    // fit a byte; B is 77 everywhere, which later lets green caption ink be told apart from the
    // frame.
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++) img->SetPixelColor(x, h - 1 - y, RGB(x / 4, y / 4, 77));
}
}  // namespace

TEST(CropTracker, StaysInsideItsBound)
{
    const CRect bound(100, 100, 420, 340);
    struct Case { CRect prev, moved, want; } cases[] = {
        {CRect(150, 150, 250, 250), CRect(80, 150, 180, 250), CRect(100, 150, 200, 250)},   // moved left out
        {CRect(150, 150, 250, 250), CRect(150, 60, 250, 160), CRect(150, 100, 250, 200)},   // up out
        {CRect(300, 150, 400, 250), CRect(340, 150, 440, 250), CRect(320, 150, 420, 250)},  // right out
        {CRect(150, 150, 250, 250), CRect(150, 150, 250, 300), CRect(150, 150, 250, 300)},  // inside: kept
        {CRect(300, 150, 400, 250), CRect(300, 150, 450, 250), CRect(320, 150, 420, 250)},  // widened past
        {CRect(150, 250, 250, 330), CRect(150, 250, 250, 390), CRect(150, 260, 250, 340)},  // taller past
        {CRect(150, 150, 250, 250), CRect(250, 150, 90, 250), CRect(250, 150, 100, 250)},   // inside out
        // An edge dragged across the opposite edge of the bound: the minimum stays inside.
        {CRect(100, 100, 420, 340), CRect(480, 100, 420, 340), CRect(360, 100, 420, 340)},  // left past right
        {CRect(100, 100, 420, 340), CRect(100, 400, 420, 340), CRect(100, 280, 420, 340)},  // top past bottom
        {CRect(100, 100, 420, 340), CRect(100, 100, 40, 340), CRect(100, 100, 160, 340)},   // right past left
        {CRect(100, 100, 420, 340), CRect(100, 100, 420, 40), CRect(100, 100, 420, 160)},   // bottom past top
        {CRect(150, 150, 250, 250), CRect(310, 150, 250, 250), CRect(310, 150, 250, 250)},  // inside out, inside
    };
    // Edge-crossing cases end at the 60 minimum inside the bound. A left edge dragged to 480 past
    // the right edge at 420 ends at 360..420. A right edge dragged to 40 ends at 100..160.
    for (const Case& c : cases) {
        // The tracker starts on the moved rectangle, as it is after a drag and before
        // OnChangedRect corrects it.
        CMyRectTracker t(&c.moved, CRectTracker::dottedLine | CRectTracker::resizeOutside);
        // The same 60 x 60 minimum the editor's crop tracker is expected to carry.
        t.m_sizeMin = CSize(60, 60);
        t.m_rcBound = bound;
        t.OnChangedRect(c.prev);
        // The moved rectangle is streamed so a failure names its case.
        EXPECT_EQ(c.want, t.m_rect) << c.moved.left << "," << c.moved.top << "," << c.moved.right << "," << c.moved.bottom;
    }
    // A bound narrower than the minimum: the whole bound.
    CMyRectTracker narrow(CRect(200, 100, 140, 340), 18);
    // The bound is only 40 wide (100..140), under the 60 minimum, so the expectation is that the
    // bound wins and the rectangle fills it.
    narrow.m_sizeMin = CSize(60, 60);
    narrow.m_rcBound.SetRect(100, 100, 140, 340);
    narrow.OnChangedRect(CRect(100, 100, 140, 340));
    // The result is normalized so the check holds whether or not the tracker keeps the inverted
    // orientation.
    CRect n(narrow.m_rect);
    n.NormalizeRect();
    EXPECT_EQ(CRect(100, 100, 140, 340), n);
    // With m_rcBound left as constructed, the rectangle is expected through unchanged, negative
    // corner included; 18 is CRectTracker's dottedLine | resizeOutside.
    CMyRectTracker free(CRect(-50, -50, 10, 10), 18);
    free.OnChangedRect(CRect(0, 0, 60, 60));
    EXPECT_EQ(CRect(-50, -50, 10, 10), free.m_rect);  // no bound
}

// With resizeOutside the handles lie just outside the rectangle: (97, 97) is 3 pixels beyond the
// top-left corner, (302, 150) just past the right edge at mid-height, (200, 150) inside.
TEST(CropTracker, HitTestAndMinimumSize)
{
    CRectTracker t(CRect(100, 100, 300, 200), CRectTracker::dottedLine | CRectTracker::resizeOutside);
    EXPECT_EQ(CRectTracker::hitMiddle, t.HitTest(CPoint(200, 150)));
    EXPECT_EQ(CRectTracker::hitTopLeft, t.HitTest(CPoint(97, 97)));
    EXPECT_EQ(CRectTracker::hitBottomRight, t.HitTest(CPoint(302, 202)));
    EXPECT_EQ(CRectTracker::hitRight, t.HitTest(CPoint(302, 150)));
    EXPECT_EQ(CRectTracker::hitNothing, t.HitTest(CPoint(50, 50)));
    // AdjustRect is expected to grow a too-small rectangle away from the edges that stay fixed.
    t.m_sizeMin = CSize(60, 60);
    CRect r(100, 100, 130, 120);  // right and bottom dragged too close
    // Top-left (100, 100) is fixed, so right and bottom are pushed to 100 + 60 = 160.
    t.AdjustRect(CRectTracker::hitBottomRight, &r);
    EXPECT_EQ(CRect(100, 100, 160, 160), r);
    r.SetRect(280, 100, 300, 200);  // left dragged too close
    // Only the left edge moved, so it is pushed to 300 - 60 = 240 while right stays at 300.
    t.AdjustRect(CRectTracker::hitLeft, &r);
    EXPECT_EQ(CRect(240, 100, 300, 200), r);
}

// FrameRect subtracts the image's top-left and multiplies by the scale. At 2.0, (60, 60) minus
// (50, 40) is (10, 20), doubled to (20, 40). At 1.5, 11 and 21 give 16.5 and 31.5, kept as 16 and
// 31. A scale of 0.5 acts as 1.
TEST(CropTracker, FramePixelsOfThePreviewRectangle)
{
    const CRect image(50, 40, 370, 280);
    struct Case { float scale; CRect track, want; } cases[] = {
        {1.0f, CRect(60, 60, 160, 110), CRect(10, 20, 110, 70)},
        {2.0f, CRect(60, 60, 160, 110), CRect(20, 40, 220, 140)},
        {1.5f, CRect(61, 61, 161, 111), CRect(16, 31, 166, 106)},
        {0.5f, CRect(60, 60, 160, 110), CRect(10, 20, 110, 70)},  // never below 1
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, CMyRectTracker::FrameRect(c.track, image, c.scale)) << c.scale;
}

// Fixture for the crop command: shared frames, a fixed preview layout, and a helper that clicks
// the crop button.
class CropTest : public EditorTest {
protected:
    // Three 640 x 480 frames (the second excluded) in a preview that shows them at scale 2.
    void OpenFrames()
    {
        // Frame 2 gets flags 0 and the others 1; the crop tests check these flags survive.
        for (int i = 0; i < 3; i++) PaintCoords(AddFrame(640, 480, i == 1 ? 0 : 1)->image);
        // The later checks expect m_nCursorMode to stay 1 while nothing is cropped and to be 0
        // after a confirmed crop.
        m_pMain->m_gifThread.SetCaptureRect(0, 0, 640, 480, 1);
        // At output scale 0.5 the width knob shows 320 for the 640-wide frames, so a confirmed
        // crop's reset to 1.0 and a cancel's restore can both be seen.
        theApp.m_fOutputScale = 0.5f;
        Open();
        m_pEditor->MoveWindow(0, 0, 1000, 700);
        // 320 x 240 preview pixels for 640 x 480 frames gives m_fScale 2, and the image rectangle
        // fills the preview because the aspect ratios match.
        m_pEditor->m_rcPreview.SetRect(200, 100, 520, 340);
        m_pEditor->RedrawWindow();
        // Lets the redraw lay out m_fScale and m_rcImage before tests read them.
        PumpFor(20);
    }
    void Command(std::initializer_list<WPARAM> menuKeys = {})
    {
        // The keys are posted before the synchronous click, so they wait in the queue. A click
        // while a crop is running opens a menu, and that menu's loop picks them up. With no keys,
        // the click just starts a crop.
        for (WPARAM k : menuKeys) ::PostMessageW(m_pEditor->m_hWnd, WM_KEYDOWN, k, 1);
        m_pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ED_CROP, BN_CLICKED),
                               (LPARAM)m_pEditor->GetDlgItem(IDC_ED_CROP)->m_hWnd);
        PumpFor(20);
    }
};

// The crop starts with tracker rectangle and bound both equal to the shown image.
TEST_F(CropTest, StartsOverTheShownImage)
{
    OpenFrames();
    ASSERT_FLOAT_EQ(2.0f, m_pEditor->m_fScale);
    ASSERT_EQ(CRect(200, 100, 520, 340), m_pEditor->m_rcImage);
    Command();
    ASSERT_NE(nullptr, m_pEditor->m_pTracker);
    EXPECT_EQ(m_pEditor->m_rcImage, m_pEditor->m_pTracker->m_rect);
    EXPECT_EQ(m_pEditor->m_rcImage, m_pEditor->m_pTracker->m_rcBound);
    EXPECT_EQ(CSize(60, 60), m_pEditor->m_pTracker->m_sizeMin);
    // 18 is CRectTracker's dottedLine | resizeOutside.
    EXPECT_EQ(18u, m_pEditor->m_pTracker->m_nStyle);
    // The crop button stays enabled so it can be clicked again for the confirm menu, while slow
    // play is disabled during the crop.
    EXPECT_TRUE(m_pEditor->GetDlgItem(IDC_ED_CROP)->IsWindowEnabled());
    EXPECT_FALSE(m_pEditor->GetDlgItem(IDC_ED_SLOW_PLAY)->IsWindowEnabled());
    // During the crop the knob shows 640, the full frame width, not the 320 it showed at output
    // scale 0.5.
    EXPECT_EQ(640, m_pEditor->m_knobWidth.GetPos());
}

// Each drag posts its moves and button-up first, then sends WM_LBUTTONDOWN on a handle. The
// tracking loop inside the button-down handling consumes the queued messages before SendMessage
// returns.
TEST_F(CropTest, DragsAreBoundAndCropEveryFrame)
{
    OpenFrames();
    Command();
    ASSERT_NE(nullptr, m_pEditor->m_pTracker);
    // Bottom-right handle dragged far out and back in: the rectangle never leaves the image.
    ::PostMessageW(m_pEditor->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(700, 600));
    ::PostMessageW(m_pEditor->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(700, 600));
    // (522, 342) is 2 pixels outside the image's bottom-right corner, its handle; dragged to (700,
    // 600) it stays clamped to the image.
    m_pEditor->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(522, 342));
    EXPECT_EQ(CRect(200, 100, 520, 340), m_pEditor->m_pTracker->m_rect);
    ::PostMessageW(m_pEditor->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(310, 160));
    ::PostMessageW(m_pEditor->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(312, 152));
    m_pEditor->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(522, 342));
    // The result is 110 x 60. At the button-up row 152 the height would be 52, under the 60
    // minimum, so the bottom sits at 100 + 60.
    EXPECT_EQ(CRect(200, 100, 310, 160), m_pEditor->m_pTracker->m_rect);  // 152 is below the 60 minimum
    // Moved by its middle to offset (10, 20) and resized to 100 x 50 by its top-left handle.
    ::PostMessageW(m_pEditor->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(260, 170));
    // (250, 130) is inside (200, 100, 310, 160), a middle hit. The button-up at (260, 170) moves
    // it by (10, 40) to (210, 140, 320, 200) with its size kept.
    m_pEditor->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(250, 130));
    EXPECT_EQ(CRect(210, 140, 320, 200), m_pEditor->m_pTracker->m_rect);
    // Set directly: preview offset (10, 20) from the image's top-left and 100 x 50 at scale 2
    // gives frame columns 20..219 and rows 40..139, 200 x 100.
    m_pEditor->m_pTracker->m_rect.SetRect(210, 120, 310, 170);
    Command({VK_DOWN, VK_RETURN});  // 确定裁剪
    EXPECT_EQ(nullptr, m_pEditor->m_pTracker);
    for (int n = 1; n <= 3; n++) {
        CxImage* img = m_pMain->m_gifThread.GetFrameImage(n);
        ASSERT_EQ(200u, img->GetWidth()) << n;
        ASSERT_EQ(100u, img->GetHeight()) << n;
        // Every frame is cropped, the excluded second one too, and each keeps its flags.
        EXPECT_EQ(n == 2 ? 0u : 1u, img->GetFlags()) << n;
        // Columns 20 to 219, rows 40 to 139 of the original.
        const RGBQUAD tl = img->GetPixelColor(0, 99), br = img->GetPixelColor(199, 0);
        EXPECT_EQ(20 / 4, tl.rgbRed);
        EXPECT_EQ(40 / 4, tl.rgbGreen);
        EXPECT_EQ(219 / 4, br.rgbRed);
        EXPECT_EQ(139 / 4, br.rgbGreen);
    }
    // The capture rectangle becomes the cropped size at the origin.
    const RECT rc = m_pMain->m_gifThread.m_rcCapture;
    EXPECT_EQ(CRect(0, 0, 200, 100), CRect(rc));
    EXPECT_EQ(0, m_pMain->m_gifThread.m_nCursorMode);
    // Confirming resets the output scale to 1, so the knob's position and range both become the
    // new width 200.
    EXPECT_FLOAT_EQ(1.0f, theApp.m_fOutputScale);
    EXPECT_EQ(200, m_pEditor->m_knobWidth.GetPos());
    EXPECT_EQ(200, m_pEditor->m_knobWidth.GetRangeMax());
    EXPECT_TRUE(m_pEditor->GetDlgItem(IDC_ED_SLOW_PLAY)->IsWindowEnabled());
}

TEST_F(CropTest, CancelOrDismissLeavesTheFrames)
{
    OpenFrames();
    // Two ways out of the same menu, each run on a fresh crop.
    for (WPARAM key : {VK_UP, VK_ESCAPE}) {  // Up reaches 取消, Esc dismisses the menu
        Command();
        ASSERT_NE(nullptr, m_pEditor->m_pTracker);
        // A rectangle that would change the frames if it were applied.
        m_pEditor->m_pTracker->m_rect.SetRect(210, 120, 310, 170);
        if (key == VK_UP) Command({VK_UP, VK_RETURN});
        else Command({VK_ESCAPE});
        EXPECT_EQ(nullptr, m_pEditor->m_pTracker);
        EXPECT_EQ(640u, m_pMain->m_gifThread.GetFrameImage(1)->GetWidth());
        EXPECT_FLOAT_EQ(0.5f, theApp.m_fOutputScale);
        // The knob returns from the 640 it showed during the crop to 320.
        EXPECT_EQ(320, m_pEditor->m_knobWidth.GetPos());  // the output width it showed before
    }
}

// An edge dragged with the mouse across the opposite edge of the shown image: the rectangle ends
// at least 60 preview pixels each way, inside the image, and crops to that.
TEST_F(CropTest, EdgeDraggedAcrossTheOppositeEdgeKeepsTheMinimum)
{
    // Each case grabs a handle on the image's edge and drags past the opposite edge. The result is
    // clamped to the 60 minimum: left to 520 - 60 = 460, top to 340 - 60 = 280, right to 200 + 60
    // = 260.
    OpenFrames();
    const struct Case {
        const char* name;
        CPoint handle, to;
        CRect want;
    } cases[] = {
        {"left past right", CPoint(197, 220), CPoint(700, 230), CRect(460, 100, 520, 340)},
        {"top past bottom", CPoint(360, 97), CPoint(350, 600), CRect(200, 280, 520, 340)},
        {"bottom right past top left", CPoint(522, 342), CPoint(20, 20), CRect(200, 100, 260, 160)},
        {"right just past left", CPoint(522, 220), CPoint(190, 220), CRect(200, 100, 260, 340)},
    };
    for (const Case& c : cases) {
        Command();
        ASSERT_NE(nullptr, m_pEditor->m_pTracker) << c.name;
        HWND h = m_pEditor->m_hWnd;
        ::PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((c.handle.x + c.to.x) / 2, (c.handle.y + c.to.y) / 2));
        ::PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.to.x, c.to.y));
        ::PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(c.to.x, c.to.y));
        m_pEditor->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.handle.x, c.handle.y));
        const CRect r = m_pEditor->m_pTracker->m_rect;
        EXPECT_EQ(c.want, r) << c.name;
        EXPECT_GE(r.Width(), 60) << c.name;
        EXPECT_GE(r.Height(), 60) << c.name;
        // Cancelling makes the next case start again from the whole image, where its handle point
        // lies.
        Command({VK_UP, VK_RETURN});  // 取消
    }
    // The last one confirmed: 60 x 240 preview pixels at scale 2.
    Command();
    ::PostMessageW(m_pEditor->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(700, 230));
    ::PostMessageW(m_pEditor->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(700, 230));
    // The "left past right" drag again, giving (460, 100, 520, 340), which at scale 2 is frame
    // columns 520..639 by all 480 rows.
    m_pEditor->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(197, 220));
    Command({VK_DOWN, VK_RETURN});  // 确定裁剪
    for (int n = 1; n <= 3; n++) {
        CxImage* img = m_pMain->m_gifThread.GetFrameImage(n);
        EXPECT_EQ(120u, img->GetWidth()) << n;
        EXPECT_EQ(480u, img->GetHeight()) << n;
        // Pixel (0, 479) is the top-left of the result; R = 520 / 4 = 130 shows it came from
        // column 520.
        EXPECT_EQ(520 / 4, img->GetPixelColor(0, 479).rgbRed) << n;  // from column 520
    }
    EXPECT_EQ(120, m_pEditor->m_knobWidth.GetPos());
}

// A confirmed rectangle that leaves nothing of the frames is refused with a message, and changes
// nothing: frames, output scale, knob and capture rectangle stay.
TEST_F(CropTest, EmptyOrRefusedCropChangesNothing)
{
    // Three rectangles outside what the image can give: zero width, right of the image's right
    // edge at 520, and above its top at 100.
    OpenFrames();
    CString refused;
    refused.LoadString(IDS_CROP_REFUSED);
    const struct Case {
        const char* name;
        CRect track;
    } cases[] = {
        {"empty", CRect(210, 120, 210, 170)},
        {"beside the image", CRect(540, 120, 640, 170)},
        {"above the image", CRect(210, 20, 310, 80)},
    };
    for (const Case& c : cases) {
        Command();
        ASSERT_NE(nullptr, m_pEditor->m_pTracker) << c.name;
        // Set directly so the tracker's bound cannot pull it back onto the image.
        m_pEditor->m_pTracker->m_rect = c.track;
        // Answers the refusal message with IDOK and records each dialog shown while it exists.
        CDialogAnswerer answer(IDOK);
        Command({VK_DOWN, VK_RETURN});  // 确定裁剪
        // A refused crop still ends the crop mode.
        EXPECT_EQ(nullptr, m_pEditor->m_pTracker) << c.name;
        ASSERT_EQ(1, answer.Count()) << c.name;
        // The message shown is the IDS_CROP_REFUSED resource, compared in UTF-8.
        EXPECT_EQ(U8(refused), answer.Dialogs()[0].text) << c.name;
        for (int n = 1; n <= 3; n++) {
            CxImage* img = m_pMain->m_gifThread.GetFrameImage(n);
            EXPECT_EQ(640u, img->GetWidth()) << c.name << " " << n;
            EXPECT_EQ(480u, img->GetHeight()) << c.name << " " << n;
            EXPECT_EQ(n == 2 ? 0u : 1u, img->GetFlags()) << c.name << " " << n;
        }
        EXPECT_FLOAT_EQ(0.5f, theApp.m_fOutputScale) << c.name;
        EXPECT_EQ(320, m_pEditor->m_knobWidth.GetPos()) << c.name;
        EXPECT_EQ(640, m_pEditor->m_knobWidth.GetRangeMax()) << c.name;
        EXPECT_EQ(CRect(0, 0, 640, 480), CRect(m_pMain->m_gifThread.m_rcCapture)) << c.name;
        EXPECT_EQ(1, m_pMain->m_gifThread.m_nCursorMode) << c.name;
        EXPECT_TRUE(m_pEditor->GetDlgItem(IDC_ED_SLOW_PLAY)->IsWindowEnabled()) << c.name;
    }
}

// Frame 2 is excluded and frame 99 does not exist; neither starts a tracker.
TEST_F(CropTest, NothingStartsOnAnExcludedOrMissingFrame)
{
    OpenFrames();
    for (int frame : {2, 99}) {
        m_pEditor->m_nCurFrame = frame;
        // Checked first, so the test shows the command clears the check when it refuses.
        m_pEditor->m_btnCrop.SetCheck(1, TRUE);
        Command();
        EXPECT_EQ(nullptr, m_pEditor->m_pTracker) << frame;
        EXPECT_EQ(0, m_pEditor->m_btnCrop.GetCheck()) << frame;
    }
}

// A 100 x 50 preview rectangle at scale 2 gives a "200*100" label, drawn into a grey memory
// bitmap.
TEST_F(CropTest, LabelIsDrawnInTheTopLeftCorner)
{
    OpenFrames();
    Command();
    ASSERT_NE(nullptr, m_pEditor->m_pTracker);
    m_pEditor->m_pTracker->m_rect.SetRect(210, 120, 310, 170);
    CClientDC screen(m_pEditor);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 600, 400);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 600, 400, RGB(128, 128, 128));
    m_pEditor->m_pTracker->DrawSizeLabel(&dc, 2.0f);
    // Measures "200*100" in the memory DC's current font, to size the box the label is expected to
    // fill.
    CRect label(0, 0, 5000, 5000);
    dc.DrawText(CString(L"200*100"), &label, DT_CALCRECT | DT_NOPREFIX);
    int white = 0;
    for (int x = 210; x < 210 + label.Width(); x++)
        for (int y = 120; y < 120 + label.Height(); y++) white += dc.GetPixel(x, y) == RGB(255, 255, 255);
    // Both corners of the box are black, the label's background, anchored at the rectangle's
    // top-left (210, 120).
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(210, 120));
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(210 + label.Width() - 1, 120 + label.Height() - 1));
    EXPECT_GT(white, 10);
    // Just right of the box the grey shows through, so the label is no wider than its text.
    EXPECT_EQ(RGB(128, 128, 128), dc.GetPixel(210 + label.Width() + 1, 120));
    dc.SelectObject(old);
}

TEST_F(CropTest, ResizingTheEditorCancelsTheCrop)
{
    OpenFrames();
    Command();
    ASSERT_NE(nullptr, m_pEditor->m_pTracker);
    // Any size change of the editor is expected to end the crop, clear the button and leave the
    // frames uncropped.
    m_pEditor->MoveWindow(0, 0, 1010, 710);
    PumpFor(20);
    EXPECT_EQ(nullptr, m_pEditor->m_pTracker);
    EXPECT_EQ(0, m_pEditor->m_btnCrop.GetCheck());
    EXPECT_EQ(640u, m_pMain->m_gifThread.GetFrameImage(1)->GetWidth());
}

// Captions move with the picture: by the crop's origin, and kept on the cropped frame, in the
// list, on the preview and in what the output drawer puts on a frame.
TEST_F(CropTest, CaptionsStayOnThePictureThroughACrop)
{
    // Each caption spans frames 1..3 in green, so its ink can be found on the frame and on screen.
    auto put = [](int x, int y, const WCHAR* text) {
        CAPTION* c = new CAPTION;
        c->nStartFrame = 1;
        c->nEndFrame = 3;
        c->x = x;
        c->y = y;
        c->SetText(text);
        c->SetFont(L"Tahoma", -24, TRUE, FALSE);
        c->textInfo.fcolor = RGB(0, 255, 0);
        AddCaption(c);
        return c;
    };
    // Row 460 is below the rows 40..139 the crop keeps.
    CAPTION* low = put(2, 460, L"Bottom");     // below the rows kept
    CAPTION* mid = put(100, 100, L"Mid");      // inside them
    // Only on frame 2, the excluded one.
    CAPTION* right = put(600, 120, L"Right");  // right of the columns kept, never drawn
    right->nStartFrame = right->nEndFrame = 2;
    CAPTION* tall = put(50, 300, L"T\nA\nL\nL\nE\nR");  // taller than the rows kept
    tall->bVertical = 1;
    OpenFrames();
    Command();
    ASSERT_NE(nullptr, m_pEditor->m_pTracker);
    // Columns 20..219 and rows 40..139 of the frames at scale 2.
    m_pEditor->m_pTracker->m_rect.SetRect(210, 120, 310, 170);  // columns 20..219, rows 40..139
    Command({VK_DOWN, VK_RETURN});                              // 确定裁剪
    ASSERT_EQ(200u, m_pMain->m_gifThread.GetFrameImage(1)->GetWidth());
    ASSERT_EQ(100u, m_pMain->m_gifThread.GetFrameImage(1)->GetHeight());

    // (100, 100) minus the crop origin (20, 40); the caption already fits.
    EXPECT_EQ(CPoint(80, 60), CPoint(mid->x, mid->y));  // moved by (20, 40), nothing more
    // Each caption's rectangle must lie inside the 200 x 100 frame, and the caption list's columns
    // 3 and 4 must show the new x and y.
    for (CAPTION* c : {low, mid, right}) {
        const CRect r = c->GetRect();
        EXPECT_GT(r.Width(), 0) << U8(c->textInfo.text);
        EXPECT_TRUE(CRect(0, 0, 200, 100).PtInRect(r.TopLeft())) << U8(c->textInfo.text);
        EXPECT_LE(r.right, 200) << U8(c->textInfo.text);
        EXPECT_LE(r.bottom, 100) << U8(c->textInfo.text);
        LVFINDINFOW fi = {};
        // Finds the caption's row by the caption pointer stored as the row's user data.
        fi.flags = CListCtrlEx::LVFI_USERDATA;
        fi.lParam = (LPARAM)c;
        const int row = m_pEditor->m_listCaptions.FindItem(&fi, -1);
        ASSERT_GE(row, 0);
        EXPECT_EQ(std::to_string(c->x), U8(m_pEditor->m_listCaptions.GetItemText(row, 3)));
        EXPECT_EQ(std::to_string(c->y), U8(m_pEditor->m_listCaptions.GetItemText(row, 4)));
    }
    // x of 2 - 20 is pulled to 0. The expectations treat y as the lower edge, so y = 100 puts the
    // caption's bottom on the frame's.
    EXPECT_EQ(100, low->y);
    EXPECT_EQ(0, low->x);
    // Too tall to fit: its top on the frame's, so the text's start shows.
    ASSERT_GT(tall->cy, 100);
    // x is 50 - 20 = 30. y = cy places the caption's top at row 0 because it cannot fit.
    EXPECT_EQ(CPoint(30, tall->cy), CPoint(tall->x, tall->y));

    // The output drawer puts its green ink on the cropped frame.
    CxImage out(*m_pMain->m_gifThread.GetFrameImage(1), true, true, true);
    low->DrawOnImage(&out);
    int ink = 0;
    for (long y = 0; y < 100; y++)
        for (long x = 0; x < 200; x++) {
            const RGBQUAD q = out.GetPixelColor(x, y);
            // No frame pixel passes this test: their G is at most 139 / 4 and their B is 77. So
            // each counted pixel is caption ink.
            ink += q.rgbGreen > 200 && q.rgbBlue < 30;
        }
    EXPECT_GT(ink, 20);

    // The preview shows it again (the frame is shown at scale 1 now).
    m_pEditor->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_pEditor->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(30);
    const CRect img = m_pEditor->m_rcImage;
    CRect box = low->GetRect();
    // At scale 1 a frame pixel is offset only by the image's top-left in the client area.
    box.OffsetRect(img.TopLeft());
    CClientDC dc(m_pEditor);
    int shown = 0;
    for (int y = box.top; y < box.bottom; y++)
        for (int x = box.left; x < box.right; x++) {
            const COLORREF p = dc.GetPixel(x, y);
            shown += GetGValue(p) > 200 && GetBValue(p) < 30;
        }
    EXPECT_GT(shown, 20);
    // Restores the editor's place in the z-order for the tests that follow.
    m_pEditor->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

#include "win_gtest.h"
#include "logo_test_util.h"
#include "LogoSettingDlg.h"
#include "LogoPreview.h"
#include "TovrelApp.h"
#include "ximage.h"
#include "Pump.h"
#include "TempDir.h"
#include "CompositeFeed.h"
#include "MemoryBudget.h"
#include "StillLimits.h"

namespace {

const uint64_t MB = 1ull << 20;

typedef CScripted<CLogoSettingDlg> CImageDlg;

class LogoDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theApp.m_bImgLogo = 1;
        theApp.m_nImgLogoPos = 0;
        theApp.m_nImgLogoSize = 150;
        lstrcpynW(theApp.m_szImgLogoFile, LogoDataFile(L"logo300x100.png"), 260);
    }
};

// A 300 x 100 picture at width 150 is drawn 150 x 50 in the chosen corner of the preview.
TEST_F(LogoDlgTest, PreviewDrawsTheScaledLogoInEachCorner)
{
    CImageDlg dlg;
    std::vector<CRect> boxes;
    CRect area;
    dlg.m_script = [&](CImageDlg& d) {
        area = LogoPreviewRect(&d);
        for (int corner = 0; corner < 4; corner++) {
            d.Select(IDC_LOGO_CORNER, corner);
            EXPECT_EQ(corner, theApp.m_nImgLogoPos);
            boxes.push_back(PaintedBox(area.Width(), area.Height(), RGB(255, 0, 0),
                                       [&](CDC* dc, int W, int H) { d.DrawPreview(dc, W, H); }));
        }
    };
    dlg.Run();
    ASSERT_EQ(4u, boxes.size());
    int W = area.Width(), H = area.Height();
    ASSERT_GT(W, 150);
    ASSERT_GT(H, 50);
    CRect want[4] = {CRect(0, 0, 150, 50), CRect(0, H - 50, 150, H), CRect(W - 150, 0, W, 50),
                     CRect(W - 150, H - 50, W, H)};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(want[i], boxes[i]) << "corner " << i << ": " << boxes[i].left << "," << boxes[i].top << " "
                                     << boxes[i].Width() << "x" << boxes[i].Height();
    }
}

TEST_F(LogoDlgTest, PreviewLiesRightOfTheSettingsWithTheirSize)
{
    CImageDlg dlg;
    CRect box, area;
    dlg.m_script = [&](CImageDlg& d) {
        d.GetDlgItem(IDC_LOGO_GROUP)->GetWindowRect(&box);
        d.ScreenToClient(&box);
        area = LogoPreviewRect(&d);
        CRect client;
        d.GetClientRect(&client);
        EXPECT_LE(area.right, client.right);
    };
    dlg.Run();
    EXPECT_EQ(box.right + 22, area.left);
    EXPECT_EQ(box.Size(), area.Size());
    EXPECT_EQ(box.top, area.top);
}

// A file that does not load gets the import's message and leaves the logo as it was: a cut one,
// and those whose headers announce pictures their data cannot hold or that are larger than a frame
// can be, which are refused before anything of that size is made, whatever memory there is.
TEST_F(LogoDlgTest, AFileThatDoesNotLoadKeepsTheLogoAndTheSetting)
{
    CString good = theApp.m_szImgLogoFile;
    std::vector<LyingStill> cases = LyingStills();
    cases.insert(cases.begin(), LyingStill{"a cut PNG", L"", IDS_FILE_INCOMPLETE, 0, 0, 0});
    CImageDlg dlg;
    dlg.m_script = [&](CImageDlg& d) {
        CxImage* before = d.m_pLogo;
        ASSERT_TRUE(before);
        for (const LyingStill& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (c.cap ? ", under a lowered budget" : ""));
            CBudgetCap cap(c.cap);
            CDialogAnswerer answer(IDOK);
            CStepMemory memory;
            EXPECT_FALSE(d.UseLogoFile(*c.file ? StillFixture(c.file) : LogoDataFile(L"truncated.png")));
            EXPECT_EQ(0u, memory.PicturesMade());
            EXPECT_LT(memory.Grew(), 8 * MB) << "took " << memory.Grew() / MB << " MB";
            ASSERT_EQ(1, answer.Count());
            EXPECT_TRUE(IsStillMessage(c, answer.Dialogs()[0].text)) << answer.Dialogs()[0].text;
            EXPECT_EQ(before, d.m_pLogo);
            CString shown;
            d.GetDlgItemText(IDC_LOGO_FILE, shown);
            EXPECT_TRUE(shown == good);
        }
        d.SendMessage(WM_CLOSE);
    };
    dlg.Run();
    EXPECT_EQ("该文件不完整，无法打开。如果它来自网络，建议您重新获取。", StillMessage(cases[0]));
    EXPECT_TRUE(good == theApp.m_szImgLogoFile);
}

TEST_F(LogoDlgTest, AFileThatLoadsBecomesTheLogoAndIsStoredOnClose)
{
    CString green = LogoDataFile(L"green.png");
    CImageDlg dlg;
    CRect box;
    dlg.m_script = [&](CImageDlg& d) {
        EXPECT_TRUE(d.UseLogoFile(green));
        box = PaintedBox(300, 300, RGB(0, 255, 0), [&](CDC* dc, int W, int H) { d.DrawPreview(dc, W, H); });
        d.SendMessage(WM_CLOSE);
    };
    dlg.Run();
    EXPECT_EQ(CRect(0, 0, 150, 50), box);
    EXPECT_TRUE(green == theApp.m_szImgLogoFile);
}

// The picture is read by its content, as the compositor reads it: a PNG named .dat is previewed,
// a text file named .png is refused as no picture.
TEST_F(LogoDlgTest, APictureIsTakenByItsContent)
{
    CTempDir dir(L"logodlg");
    const CString dat = dir.File(L"green.dat"), words = dir.File(L"words.png");
    ASSERT_TRUE(::CopyFileW(LogoDataFile(L"green.png"), dat, FALSE));
    HANDLE h = ::CreateFileW(words, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD done = 0;
    ::WriteFile(h, "only words", 10, &done, NULL);
    ::CloseHandle(h);
    CImageDlg dlg;
    CLateAnswerer answer;
    CRect box;
    CString shown;
    BOOL tookWords = TRUE;
    dlg.m_script = [&](CImageDlg& d) {
        answer.Start();
        EXPECT_TRUE(d.UseLogoFile(dat));
        EXPECT_EQ(0, answer.Count());
        box = PaintedBox(300, 300, RGB(0, 255, 0), [&](CDC* dc, int W, int H) { d.DrawPreview(dc, W, H); });
        tookWords = d.UseLogoFile(words);
        d.GetDlgItemText(IDC_LOGO_FILE, shown);
        d.SendMessage(WM_CLOSE);
    };
    dlg.Run();
    EXPECT_EQ(CRect(0, 0, 150, 50), box);
    EXPECT_FALSE(tookWords);
    ASSERT_EQ(1, answer.Count());
    // as the importer says it of a file that is no picture
    EXPECT_EQ("该文件不是本软件能读取的图片，没有导入。静态图片可以是PNG、JPG或BMP，动图可以是GIF或WebP（请用对应的导入命令）。",
              answer.Dialogs()[0].text);
    EXPECT_TRUE(shown == dat);
    EXPECT_TRUE(dat == theApp.m_szImgLogoFile);
}

TEST_F(LogoDlgTest, AStoredCornerOutsideTheListIsClamped)
{
    theApp.m_nImgLogoPos = 7;
    CImageDlg dlg;
    int sel = -2;
    dlg.m_script = [&](CImageDlg& d) {
        sel = (int)d.SendDlgItemMessage(IDC_LOGO_CORNER, CB_GETCURSEL);
        d.SendMessage(WM_CLOSE);
    };
    dlg.Run();
    EXPECT_EQ(0, sel);
    EXPECT_EQ(0, theApp.m_nImgLogoPos);
}

// Esc leaves every setting as it was when the dialog opened, also those stored as they are
// clicked; the close box keeps them all.
TEST_F(LogoDlgTest, EscRestoresEverySettingAndTheCloseBoxKeepsThem)
{
    const CString opened = theApp.m_szImgLogoFile, green = LogoDataFile(L"green.png");
    for (int close = 0; close < 2; close++) {
        SCOPED_TRACE(close);
        theApp.m_bImgLogo = 0;
        theApp.m_nImgLogoPos = 1;
        theApp.m_nImgLogoSize = 150;
        lstrcpynW(theApp.m_szImgLogoFile, opened, 260);
        CImageDlg dlg;
        CString width;
        dlg.m_script = [&](CImageDlg& d) {
            d.Click(IDC_LOGO_ENABLE);
            ASSERT_TRUE(PumpUntil([] { return theApp.m_bImgLogo == 1; }, 2000));
            d.Select(IDC_LOGO_CORNER, 3);
            EXPECT_TRUE(d.UseLogoFile(green));
            d.m_sliderWidth.SetPos(80);
            d.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 80), (LPARAM)d.m_sliderWidth.m_hWnd);
            d.GetDlgItemText(IDC_LOGO_WIDTH_TEXT, width);
            if (close) d.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            else d.PostKey(d.m_hWnd, VK_ESCAPE);
            PumpUntil([&] { return d.Ended(); }, 2000);
        };
        EXPECT_EQ(IDCANCEL, dlg.Run());
        EXPECT_EQ("80", U8(width));
        EXPECT_EQ(close ? 1 : 0, theApp.m_bImgLogo);
        EXPECT_EQ(close ? 3 : 1, theApp.m_nImgLogoPos);
        EXPECT_EQ(close ? 80 : 150, theApp.m_nImgLogoSize);
        EXPECT_TRUE((close ? green : opened) == theApp.m_szImgLogoFile);
    }
}

TEST_F(LogoDlgTest, SettingsAreDisabledWhileTheSwitchIsOff)
{
    theApp.m_bImgLogo = 0;
    CImageDlg dlg;
    const int ids[] = {IDC_LOGO_CORNER, IDC_LOGO_BROWSE, IDC_LOGO_WIDTH};
    dlg.m_script = [&](CImageDlg& d) {
        for (int id : ids) EXPECT_FALSE(d.Enabled(id)) << id;
        d.Click(IDC_LOGO_ENABLE);
        ASSERT_TRUE(PumpUntil([] { return theApp.m_bImgLogo == 1; }, 2000));
        for (int id : ids) EXPECT_TRUE(d.Enabled(id)) << id;
        d.Click(IDC_LOGO_ENABLE);
        ASSERT_TRUE(PumpUntil([] { return theApp.m_bImgLogo == 0; }, 2000));
        for (int id : ids) EXPECT_FALSE(d.Enabled(id)) << id;
        // and nothing is drawn
        CRect box = PaintedBox(300, 300, RGB(255, 0, 0), [&](CDC* dc, int W, int H) { d.DrawPreview(dc, W, H); });
        EXPECT_TRUE(box.IsRectEmpty());
    };
    dlg.Run();
}

TEST_F(LogoDlgTest, EnterDoesNotClose)
{
    CImageDlg dlg;
    bool open = false;
    dlg.m_script = [&](CImageDlg& d) {
        d.PostKey(d.m_hWnd, VK_RETURN);
        PumpFor(150);
        open = !d.Ended();
    };
    EXPECT_EQ(IDABORT, dlg.Run());
    EXPECT_TRUE(open);
}

// A red disc on a transparent square shows over the hatch as the file shows it over the frame:
// the preview's pixels, in each corner, are the compositor's over the same background.
TEST_F(LogoDlgTest, PreviewLaysThePictureOverTheHatchAsTheFileGetsIt)
{
    theApp.m_nImgLogoSize = 80;
    lstrcpynW(theApp.m_szImgLogoFile, LogoDataFile(L"disc80.png"), 260);
    CImageDlg dlg;
    CRect area;
    std::vector<std::vector<COLORREF>> shown;
    std::vector<COLORREF> hatch;
    dlg.m_script = [&](CImageDlg& d) {
        area = LogoPreviewRect(&d);
        d.ShowWindow(SW_SHOW);  // as the modal loop does once it is idle
        d.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        auto look = [&] {
            d.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
            PumpFor(30);
            CClientDC dc(&d);
            return ReadPixels(dc.GetSafeHdc(), area);
        };
        for (int corner = 0; corner < 4; corner++) {
            d.Select(IDC_LOGO_CORNER, corner);
            shown.push_back(look());
        }
        d.Click(IDC_LOGO_ENABLE);
        ASSERT_TRUE(PumpUntil([] { return theApp.m_bImgLogo == 0; }, 2000));
        hatch = look();
    };
    dlg.Run();
    ASSERT_EQ(4u, shown.size());
    const int W = area.Width(), H = area.Height();
    ASSERT_GT(W, 100);
    ASSERT_GT(H, 100);
    ASSERT_EQ((size_t)W * H, hatch.size());
    auto at = [W](const std::vector<COLORREF>& px, int x, int y) { return px[(size_t)y * W + x]; };
    // The output size is cut to multiples of 4 from the top left: each corner's frame is the
    // part of the hatch that ends at that corner.
    const int W4 = W - W % 4, H4 = H - H % 4;
    for (int corner = 0; corner < 4; corner++) {
        SCOPED_TRACE(corner);
        const int x0 = corner >= 2 ? W - W4 : 0, y0 = corner % 2 ? H - H4 : 0;
        const int lx = corner >= 2 ? W - 80 : 0, ly = corner % 2 ? H - 80 : 0;  // the square in the preview
        // the square's corners are transparent: the hatch shows there, the disc is red
        int covered = 0;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                for (CPoint p : {CPoint(lx + x, ly + y), CPoint(lx + 79 - x, ly + 79 - y)})
                    covered += at(shown[corner], p.x, p.y) != at(hatch, p.x, p.y);
        EXPECT_EQ(0, covered);
        EXPECT_EQ(RGB(255, 0, 0), at(shown[corner], lx + 40, ly + 40));

        CGifThread thread;
        thread.SetOutput(1.0f, L"", 0, 0);
        thread.SetCaptureRect(0, 0, W4, H4, 0);
        thread.SetImageWatermark(1, corner, 80, theApp.m_szImgLogoFile);
        CxFrame* f = new CxFrame;
        f->image = new CxImage;
        f->image->Create(W4, H4, 24);
        for (int y = 0; y < H4; y++)
            for (int x = 0; x < W4; x++) f->image->SetPixelColor(x, H4 - 1 - y, at(hatch, x0 + x, y0 + y));
        f->image->SetFlags(1, false);
        f->delay = 10;
        thread.m_frames.Add(f);
        CCompositeFeed feed(thread, false);
        ASSERT_EQ(1u, feed.Count());
        const CxFrame* first = NULL;
        ASSERT_TRUE(feed.Next(&first) && first);
        const CxImage* out = first->image;  // rows from the top
        ASSERT_EQ(W4, (int)out->GetWidth());
        int differ = 0;
        for (int y = 0; y < H4; y++)
            for (int x = 0; x < W4; x++) {
                const BYTE* p = out->GetBits((DWORD)y) + x * 3;
                differ += RGB(p[2], p[1], p[0]) != at(shown[corner], x0 + x, y0 + y);
            }
        EXPECT_EQ(0, differ);
        const CxFrame* more = NULL;
        EXPECT_FALSE(feed.Next(&more));
        thread.ClearFrames();
    }
}

}  // namespace

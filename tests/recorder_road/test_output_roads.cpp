// Which road Generate takes, and what the composited output holds.
#include "road_fixture.h"
#include "AddTextDlg.h"
#include "Caption.h"
#include "FilterTable.h"
#include "TovrelApp.h"

namespace {

const int kW = 96, kH = 64;
const std::vector<COLORREF> kColours = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 200, 40)};
// The caption's text ("AB", bottom edge at y 40 from x 4) lies inside this area.
const RECT kCaptionArea = {4, 10, 60, 44};
const RECT kFarFromCaption = {70, 0, kW, kH};

CString Fixture(LPCWSTR name)
{
    CString dir(ROAD_FIXTURES);
    dir.Replace(L'/', L'\\');
    return L"Z:" + dir + L"\\" + name;
}

}  // namespace

TEST_F(RoadTest, PlainFramesKeepTheFirstRoadByteForByte)
{
    const struct {
        const char* name;
        std::function<void(RoadTest&)> setup;
        BYTE lossless;
    } cases[] = {
        {"plain frames", [](RoadTest&) {}, 0},
        {"lossless", [](RoadTest&) { theApp.m_bLossless = 1; }, 1},
        {"a caption on an excluded frame only",
         [](RoadTest& t) {
             t.m_dlg->m_gifThread.GetFrameImage(2)->SetFlags(0, false);
             t.AddCaption(2, 2, 4, 40, L"AB");
         },
         0},
        {"a caption past the last frame", [](RoadTest& t) { t.AddCaption(4, 9, 4, 40, L"AB"); }, 0},
        {"watermark switches with nothing to draw",
         [](RoadTest&) {
             theApp.m_bTxtLogo = 1;
             theApp.m_szLogoText[0] = 0;
             theApp.m_bImgLogo = 1;
             theApp.m_szImgLogoFile[0] = 0;
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
        theApp.m_bLossless = 0;
        AddFrames(3, kW, kH, kColours);
        c.setup(*this);
        const std::string road = GenerateWebPFromToolbar();
        ASSERT_FALSE(road.empty());
        const CString first = m_dir.File(L"first.webp");
        // Encoded here without reports to the window, which would take them for its own encode.
        m_dlg->m_gifThread.SetNotifyWnd(NULL);
        const int written = m_dlg->m_gifThread.EncodeWebP(first, c.lossless);
        m_dlg->m_gifThread.SetNotifyWnd(m_dlg->m_hWnd);
        ASSERT_EQ(1, written);
        EXPECT_TRUE(road == ReadFileBytes(first));
        theApp.m_bTxtLogo = theApp.m_bImgLogo = 0;
    }
}

TEST_F(RoadTest, CaptionOnFramesTwoAndThreeShowsThereOnly)
{
    const struct {
        const char* name;
        std::function<std::string(RoadTest&)> generate;
    } roads[] = {
        {"toolbar's Generate", [](RoadTest& t) { return t.GenerateWebPFromToolbar(); }},
        {"editor's 生成WebP", [](RoadTest& t) { return t.GenerateFromEditor(IDC_ED_GENERATE); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
        AddFrames(4, kW, kH, kColours);
        AddCaption(2, 3, 4, 40, L"AB");
        const DecodedAnim anim = DecodeAnim(road.generate(*this));
        ASSERT_TRUE(anim.ok);
        ASSERT_EQ(4u, anim.frames.size());
        ASSERT_EQ(kW, anim.width);
        ASSERT_EQ(kH, anim.height);
        const auto canvases = Canvases(anim);
        for (int i = 0; i < 4; i++) {
            const int off = CountOff(canvases[i], kW, kCaptionArea, kColours[i], 40);
            if (i == 1 || i == 2)
                EXPECT_GT(off, 30) << "frame " << i + 1;
            else
                EXPECT_EQ(0, off) << "frame " << i + 1;
            EXPECT_EQ(0, CountOff(canvases[i], kW, kFarFromCaption, kColours[i], 40)) << "frame " << i + 1;
            EXPECT_EQ((10 + i) * 10, anim.timestamps[i] - (i ? anim.timestamps[i - 1] : 0)) << "frame " << i + 1;
        }
        // upright: the text stands in the rows of the caption, none in the top rows
        EXPECT_EQ(0, CountOff(canvases[1], kW, RECT{0, 0, kW, 6}, kColours[1], 40));
    }
}

TEST_F(RoadTest, FilterMapsTheColoursAsItsTableDoes)
{
    // The table the user picked in the editor, found in the user's folder.
    const CString folder = m_dir.File(L"zelmo");
    ::CreateDirectoryW(folder, NULL);
    ASSERT_TRUE(::CopyFileW(Fixture(L"rotate.fff"), folder + L"\\3.fff", FALSE));
    CxImage table;
    ASSERT_TRUE(table.Load(Fixture(L"rotate.fff"), CXIMAGE_FORMAT_PNG));
    AddFrames(4, kW, kH, kColours);
    theApp.m_nFilterIndex = 3;
    const DecodedAnim anim = DecodeAnim(GenerateWebPFromToolbar());
    ASSERT_TRUE(anim.ok);
    ASSERT_EQ(4u, anim.frames.size());
    const auto canvases = Canvases(anim);
    for (int i = 0; i < 4; i++) {
        const COLORREF c = kColours[i];
        const POINT p = FilterTablePoint(GetRValue(c), GetGValue(c), GetBValue(c));
        const RGBQUAD q = table.GetPixelColor(p.x, (long)table.GetHeight() - 1 - p.y);
        const COLORREF mapped = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
        EXPECT_EQ(RGB(GetBValue(c) & ~3, GetRValue(c) & ~3, GetGValue(c) & ~3), mapped) << "frame " << i + 1;
        EXPECT_EQ(0, CountOff(canvases[i], kW, RECT{0, 0, kW, kH}, mapped, 12)) << "frame " << i + 1;
    }
}

TEST_F(RoadTest, WatermarksSitFlushInTheirCorners)
{
    const int W = 160, H = 120;
    const COLORREF frame = RGB(40, 40, 200), green = RGB(0, 200, 0);
    SetTextWatermark(0, L"Mirelant");
    const CSize text = TextWatermarkSize(L"Mirelant");
    ASSERT_GT(text.cx, 20);
    ASSERT_GT(text.cy, 8);
    CString logo(OUTPUT_TEST_DATA);
    logo.Replace(L'/', L'\\');
    logo = L"Z:" + logo + L"\\logo_green.png";  // 100 x 50, drawn 40 x 20
    for (int corner = 0; corner < 4; corner++) {
        SCOPED_TRACE(corner);
        m_dlg->m_gifThread.ClearFrames();
        AddFrames(2, W, H, {frame});
        theApp.m_bImgLogo = 1;
        theApp.m_nImgLogoPos = corner;
        theApp.m_nImgLogoSize = 40;
        lstrcpynW(theApp.m_szImgLogoFile, logo, 260);
        SetTextWatermark(3 - corner, L"Mirelant");  // the opposite corner
        const std::string bytes = GenerateWebPFromToolbar();
        const DecodedAnim anim = DecodeAnim(bytes);
        ASSERT_TRUE(anim.ok);
        ASSERT_FALSE(anim.frames.empty());  // identical frames may be merged
        const auto canvases = Canvases(anim);
        const bool right = corner >= 2, bottom = corner == 1 || corner == 3;
        const RECT img = {right ? W - 40 : 0, bottom ? H - 20 : 0, right ? W : 40, bottom ? H : 20};
        const bool tRight = (3 - corner) >= 2, tBottom = (3 - corner) == 1 || (3 - corner) == 3;
        const RECT txt = {tRight ? W - text.cx : 0, tBottom ? H - text.cy : 0, tRight ? W : text.cx,
                          tBottom ? H : text.cy};
        for (size_t k = 0; k < canvases.size(); k++) {
            const auto& c = canvases[k];
            EXPECT_EQ(0, CountOff(c, W, RECT{img.left + 2, img.top + 2, img.right - 2, img.bottom - 2}, green, 16));
            // the rectangle in the background colour with the white text on it
            const RECT inner = {txt.left + 1, txt.top + 1, txt.right - 1, txt.bottom - 1};
            const int area = (inner.right - inner.left) * (inner.bottom - inner.top);
            EXPECT_EQ(area, CountOff(c, W, inner, frame, 60));  // filled: no frame colour left
            const int red = area - CountOff(c, W, inner, RGB(200, 0, 0), 40);
            const int white = area - CountOff(c, W, inner, RGB(255, 255, 255), 60);
            EXPECT_GT(red, area / 4);
            EXPECT_GT(white, 15);
            // the frame's own colour everywhere else
            const RECT middle = {45, 25, W - 45, H - 25};
            EXPECT_EQ(0, CountOff(c, W, middle, frame, 16));
            const RECT beside = {tRight ? W - text.cx - 14 : text.cx + 4, tBottom ? H - text.cy : 0,
                                 tRight ? W - text.cx - 4 : text.cx + 14, tBottom ? H : text.cy};
            EXPECT_EQ(0, CountOff(c, W, beside, frame, 16));
        }
    }
}


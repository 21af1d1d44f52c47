// Which road Generate takes, and what the composited output holds.
#include "road_fixture.h"
#include "AddTextDlg.h"
#include "Caption.h"
#include "FilterTable.h"
#include "TovrelApp.h"
#include "PreviewDlg.h"
#include "Pump.h"
#include "FileOpens.h"
#include "WatermarkImage.h"
#include "GlyphPixels.h"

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
        std::function<Decoded(const std::string&)> decode;
        int tolerance;  // lossy WebP, exact GIF palette
    } roads[] = {
        {"toolbar's Generate", [](RoadTest& t) { return t.GenerateWebPFromToolbar(); }, FromWebP, 40},
        {"editor's 生成WebP", [](RoadTest& t) { return t.GenerateFromEditor(IDC_ED_GENERATE); }, FromWebP, 40},
        {"editor's 生成GIF", [](RoadTest& t) { return t.GenerateFromEditor(IDC_ED_GENERATE_GIF); }, FromGif, 0},
        {"More menu's 生成GIF动图", [](RoadTest& t) { return t.GenerateGifFromMoreMenu(); }, FromGif, 0},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
        AddFrames(4, kW, kH, kColours);
        AddCaption(2, 3, 4, 40, L"AB");
        const Decoded out = road.decode(road.generate(*this));
        ASSERT_TRUE(out.ok);
        ASSERT_EQ(4u, out.canvases.size());
        ASSERT_EQ(kW, out.width);
        ASSERT_EQ(kH, out.height);
        const int tol = road.tolerance;
        for (int i = 0; i < 4; i++) {
            const int off = CountOff(out.canvases[i], kW, kCaptionArea, kColours[i], tol);
            if (i == 1 || i == 2)
                EXPECT_GT(off, 30) << "frame " << i + 1;
            else
                EXPECT_EQ(0, off) << "frame " << i + 1;
            EXPECT_EQ(0, CountOff(out.canvases[i], kW, kFarFromCaption, kColours[i], tol)) << "frame " << i + 1;
            EXPECT_EQ((10 + i) * 10, out.durations[i]) << "frame " << i + 1;
        }
        // upright: the text stands in the rows of the caption, none in the top rows
        EXPECT_EQ(0, CountOff(out.canvases[1], kW, RECT{0, 0, kW, 6}, kColours[1], tol));
    }
}

TEST_F(RoadTest, GifCommandsKeepFlatAreasFlat)
{
    // Two flat grey panels below a ramp of thousands of colours: the palette cannot hold them all,
    // so the two greys share an entry between them, and error diffusion would break each panel
    // into dots of that entry and its neighbours.
    const RECT panels[] = {{0, kH / 2, kW / 2, kH}, {kW / 2, kH / 2, kW, kH}};
    const COLORREF flat[] = {RGB(98, 98, 98), RGB(122, 122, 122)};
    auto picture = [&](int shift) {
        return [=](int x, int y) {
            if (y >= kH / 2) return flat[x < kW / 2 ? 0 : 1];
            return RGB(x * 255 / (kW - 1), y * 8 + shift, ((x + y) * 5 + shift) & 255);
        };
    };
    const struct {
        const char* name;
        std::function<std::string(RoadTest&)> generate;
    } roads[] = {
        {"editor's 生成GIF", [](RoadTest& t) { return t.GenerateFromEditor(IDC_ED_GENERATE_GIF); }},
        {"More menu's 生成GIF动图", [](RoadTest& t) { return t.GenerateGifFromMoreMenu(); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        m_dlg->m_gifThread.ClearFrames();
        for (int i = 0; i < 2; i++) AddFrame(m_dlg->m_gifThread, MakeImage(kW, kH, picture(i * 3)), 10);
        m_dlg->m_gifThread.SetCaptureRect(0, 0, kW, kH, 0);
        m_dlg->m_nFrameCount = 2;
        m_dlg->m_nState = 2;
        const DecodedGif gif = DecodeGifFile(road.generate(*this));
        ASSERT_TRUE(gif.ok);
        ASSERT_EQ(2u, gif.canvases.size());
        for (size_t f = 0; f < 2; f++) {
            for (int p = 0; p < 2; p++) {
                const RECT& r = panels[p];
                const COLORREF shown = gif.Pixel(f, r.left, r.top);
                EXPECT_EQ(0, CountOff(gif.canvases[f], kW, r, shown, 0)) << "frame " << f + 1 << ", panel " << p + 1;
                EXPECT_TRUE(Near(shown, flat[p], 16)) << "frame " << f + 1 << ", panel " << p + 1;
            }
        }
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
    // The GIF holds the mapped colours exactly.
    const DecodedGif gif = DecodeGifFile(GenerateGifFromMoreMenu());
    ASSERT_TRUE(gif.ok);
    ASSERT_EQ(4u, gif.canvases.size());
    for (int i = 0; i < 4; i++) {
        const COLORREF c = kColours[i];
        const COLORREF mapped = RGB(GetBValue(c) & ~3, GetRValue(c) & ~3, GetGValue(c) & ~3);
        EXPECT_EQ(0, CountOff(gif.canvases[i], kW, RECT{0, 0, kW, kH}, mapped, 0)) << "frame " << i + 1;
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


// The composited (lossy) road is taken for an image watermark exactly when its file can be read
// as a picture, by its content, as the compositor and the dialog read it.
TEST_F(RoadTest, OnlyAReadableWatermarkPictureTakesTheCompositedRoad)
{
    CString png(OUTPUT_TEST_DATA);
    png.Replace(L'/', L'\\');
    const CString misnamed = m_dir.File(L"logo.dat"), words = m_dir.File(L"words.png");
    ASSERT_TRUE(::CopyFileW(L"Z:" + png + L"\\logo_green.png", misnamed, FALSE));
    ASSERT_TRUE(WriteBytes(words, "only words, no picture"));
    const struct {
        const char* what;
        CString file;
        BOOL composited;
    } cases[] = {
        {"a PNG named .dat", misnamed, TRUE},
        {"words named .png", words, FALSE},
        {"a missing file", m_dir.File(L"gone.png"), FALSE},
        {"no file", L"", FALSE},
    };
    AddFrames(2, kW, kH, kColours);
    theApp.m_bImgLogo = 1;
    for (const auto& c : cases) {
        lstrcpynW(theApp.m_szImgLogoFile, c.file, 260);
        EXPECT_EQ(c.composited, m_dlg->NeedsCompositing()) << c.what;
    }
    theApp.m_bImgLogo = 0;
    EXPECT_FALSE(m_dlg->NeedsCompositing());
}

// One Generate reads the watermark picture once to choose its road (the memory check and the
// start agree on it) and once more where the compositor draws it.
TEST_F(RoadTest, GenerateReadsTheWatermarkPictureOnceForItsRoad)
{
    CString png(OUTPUT_TEST_DATA);
    png.Replace(L'/', L'\\');
    const CString logo = m_dir.File(L"logo.png");
    ASSERT_TRUE(::CopyFileW(L"Z:" + png + L"\\logo_green.png", logo, FALSE));
    CFileOpenCounter opens(logo);
    ASSERT_TRUE(opens.IsWatching());
    delete LoadWatermarkImage(logo);
    const int perRead = opens.Take();  // what one read of the picture opens
    ASSERT_GE(perRead, 1);
    AddFrames(2, kW, kH, kColours);
    theApp.m_bImgLogo = 1;
    theApp.m_nImgLogoPos = 3;
    theApp.m_nImgLogoSize = 40;
    lstrcpynW(theApp.m_szImgLogoFile, logo, 260);
    const DecodedAnim anim = DecodeAnim(GenerateWebPFromToolbar());
    ASSERT_TRUE(anim.ok);
    EXPECT_EQ(2 * perRead, opens.Take());
    EXPECT_EQ(0, CountOff(Canvases(anim)[0], kW, RECT{kW - 38, kH - 18, kW - 2, kH - 2}, RGB(0, 200, 0), 16));
}

// A picture whose name does not say what it is still gets into the file, as the dialog shows it.
TEST_F(RoadTest, MisnamedWatermarkPictureShowsInTheFile)
{
    const int W = 160, H = 120;
    const COLORREF frame = RGB(40, 40, 200), green = RGB(0, 200, 0);
    CString png(OUTPUT_TEST_DATA);
    png.Replace(L'/', L'\\');
    const CString logo = m_dir.File(L"logo.dat");
    ASSERT_TRUE(::CopyFileW(L"Z:" + png + L"\\logo_green.png", logo, FALSE));  // 100 x 50, drawn 40 x 20
    AddFrames(2, W, H, {frame});
    theApp.m_bImgLogo = 1;
    theApp.m_nImgLogoPos = 3;
    theApp.m_nImgLogoSize = 40;
    lstrcpynW(theApp.m_szImgLogoFile, logo, 260);
    EXPECT_TRUE(m_dlg->NeedsCompositing());
    const DecodedAnim anim = DecodeAnim(GenerateWebPFromToolbar());
    ASSERT_TRUE(anim.ok);
    for (const auto& c : Canvases(anim)) {
        EXPECT_EQ(0, CountOff(c, W, RECT{W - 38, H - 18, W - 2, H - 2}, green, 16));
        EXPECT_EQ(0, CountOff(c, W, RECT{0, 0, W - 44, H}, frame, 16));
    }
}

TEST_F(RoadTest, GifOpensInTheGifPreview)
{
    AddFrames(3, kW, kH, kColours);
    const std::string bytes = GenerateFromEditor(IDC_ED_GENERATE_GIF);
    CPreviewDlg* preview = m_dlg->m_pGifPreviewDlg;
    ASSERT_TRUE(preview != NULL);
    ASSERT_TRUE(PumpUntil([&] { return preview->IsWindowVisible() != FALSE; }, 5000));
    // the file in the temporary folder, named by the preview
    WCHAR temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const CString path = preview->m_strPath;
    EXPECT_EQ(0, path.Find(temp));
    EXPECT_EQ(path.GetLength() - 4, path.Find(L".gif"));
    EXPECT_TRUE(preview->OwnsFile());
    const DecodedGif gif = DecodeGifFile(bytes);
    ASSERT_TRUE(gif.ok);
    ASSERT_EQ(3u, gif.delays.size());
    for (int i = 0; i < 3; i++) EXPECT_EQ(10 + i, gif.delays[i]);
    // the size shown below the picture is the file's
    CString size;
    preview->m_stSize.GetWindowText(size);
    CString expected;
    expected.Format(L"%.1fK", (double)bytes.size() / 1024.0);
    EXPECT_EQ(0, lstrcmpW(expected, size));
    // the WebP result is not touched, and the next GIF replaces this one's file
    const std::string again = GenerateGifFromMoreMenu();
    EXPECT_FALSE(again.empty());
    // a new recording hides it, as it hides the WebP preview
    EXPECT_TRUE(PumpUntil([&] { return preview->IsWindowVisible() != FALSE; }, 5000));
    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    EXPECT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 1; }, 5000));
    EXPECT_FALSE(preview->IsWindowVisible());
    m_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    EXPECT_TRUE(PumpUntil([&] { return m_dlg->m_nState == 2; }, 5000));
    if (preview->m_strPath != path) {
        EXPECT_FALSE(FileExists(path));  // a name of the same second is reused
    }
}

// A caption and a text watermark in a Latin face with Chinese text: the file shows Chinese
// glyphs, not the face's missing-glyph boxes (which the same count of characters no font has
// gives), on the GIF road and on the composited WebP one.
TEST_F(RoadTest, ChineseInALatinFaceReachesTheFile)
{
    const int W = 360, H = 120;
    const CString chinese = L"\x81EA\x5B9A\x4E49\x6C34\x5370\x6587\x5B57";  // 自定义水印文字
    const RECT captionArea = {0, 0, W, 70}, markArea = {0, 80, W, H};
    // Pixels of r that differ by more than lossy coding moves them.
    auto farPixels = [&](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, const RECT& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) n += !Near(a[(size_t)y * W + x], b[(size_t)y * W + x], 60);
        return n;
    };
    const struct {
        const char* name;
        int button;
        std::function<Decoded(const std::string&)> decode;
    } roads[] = {{"editor's 生成GIF", IDC_ED_GENERATE_GIF, FromGif}, {"editor's 生成WebP", IDC_ED_GENERATE, FromWebP}};
    for (const WCHAR* face : {L"Liberation Sans", L"DejaVu Sans"})
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(road.name) + " in " + U8(face));
            std::vector<COLORREF> drawn[2];
            for (int k = 0; k < 2; k++) {
                const CString text = k == 0 ? chinese : MissingGlyphText(chinese);
                m_dlg->m_gifThread.ClearFrames();
                EmptyCaptionList();
                AddFrames(1, W, H, {RGB(255, 255, 255)});
                CAPTION* c = new CAPTION;
                c->x = 4;
                c->y = 60;
                c->nStartFrame = c->nEndFrame = 1;
                c->SetFont(face, -32, FALSE, FALSE);
                c->textInfo.fcolor = RGB(0, 0, 0);
                c->SetText(text);
                c->SetBkStyle(0);
                ::AddCaption(c);
                SetTextWatermark(3, text);
                lstrcpynW(theApp.m_szLogoFontName, face, 32);
                theApp.m_nLogoFontSize = 18;
                theApp.m_bLogoBk = 0;
                theApp.m_clrLogo = RGB(0, 0, 0);
                const Decoded out = road.decode(GenerateFromEditor(road.button));
                ASSERT_TRUE(out.ok);
                ASSERT_EQ(W, out.width);
                ASSERT_EQ(H, out.height);
                drawn[k] = out.canvases[0];
            }
            EXPECT_GT(farPixels(drawn[0], drawn[1], captionArea), 300) << "the caption";
            EXPECT_GT(farPixels(drawn[0], drawn[1], markArea), 100) << "the text watermark";
        }
}

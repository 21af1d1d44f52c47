// The importers: the frames they make, what a refused or broken file leaves, and the window state.
#include "import_fixture.h"
#include "MemoryBudget.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0), kLime = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

// Returns the largest of the three per-channel absolute differences, so kRed against RGB(200, 10,
// 0) gives 55; the tests compare it with a tolerance for lossy formats.
int MaxDiff(COLORREF a, COLORREF b)
{
    int d = abs(GetRValue(a) - GetRValue(b));
    if (abs(GetGValue(a) - GetGValue(b)) > d) d = abs(GetGValue(a) - GetGValue(b));
    if (abs(GetBValue(a) - GetBValue(b)) > d) d = abs(GetBValue(a) - GetBValue(b));
    return d;
}

}  // namespace

TEST(ImportConversions, DelayTable)
{
    // WebP durations in ms go through / 10 first; GIF delays come as they are.
    const struct { int ms; int delay; } webp[] = {{250, 25}, {5, 5}, {19, 1}, {0, 5}, {10, 1}, {9990, 999}};
    // Integer division runs before ImportDelay: 19 ms becomes 1 and stays 1, while 5 ms becomes 0,
    // which ImportDelay turns into 5 just as it does 0 ms; 9990 ms becomes 999.
    for (auto& c : webp) EXPECT_EQ(c.delay, ImportDelay(c.ms / 10)) << c.ms;
    // A GIF delay of zero or below is read as 5, so 0 and -3 both give 5, and positive delays pass
    // unchanged.
    const struct { int gif; int delay; } gif[] = {{0, 5}, {-3, 5}, {1, 1}, {35, 35}};
    for (auto& c : gif) EXPECT_EQ(c.delay, ImportDelay(c.gif)) << c.gif;
}

TEST(ImportConversions, BgraRowsGoBottomUpWithPaddedStride)
{
    // A width of 3 needs row padding (9 pixel bytes in a 12-byte row), while a width of 4 fills
    // its 12 bytes exactly, so both stride cases are covered.
    for (UINT w : {3u, 4u}) {
        const UINT h = 2;
        std::vector<BYTE> bgra(w * h * 4);
        for (size_t i = 0; i < bgra.size(); i++) bgra[i] = (BYTE)(i * 7 + 1);
        CxImage img;
        ASSERT_TRUE(img.Create(w, h, 24));
        // Filling the whole bitmap with 0xEE first lets the loop below show that padding bytes are
        // left alone.
        memset(img.GetBits(0), 0xEE, img.GetEffWidth() * h);
        // Source rows are top-down BGRA; the image's row 0 is its bottom row, so source row j
        // lands in image row h - 1 - j, keeping three bytes per pixel and dropping the fourth.
        ASSERT_TRUE(CopyBgraToImage(bgra.data(), w, h, &img));
        EXPECT_EQ(12u, img.GetEffWidth()) << w;  // 9 + 3 padding bytes, or 12 without padding
        for (UINT j = 0; j < h; j++) {
            const BYTE* row = img.GetBits(h - 1 - j);  // source row j from the top
            for (UINT k = 0; k < w; k++)
                for (int c = 0; c < 3; c++)
                    EXPECT_EQ(bgra[(j * w + k) * 4 + c], row[3 * k + c]) << w << " " << j << " " << k;
            // the row bytes past the pixels stay as they were (alpha is not written anywhere)
            for (UINT p = w * 3; p < img.GetEffWidth(); p++) EXPECT_EQ(0xEE, row[p]);
        }
        // A target one pixel narrower than the source, and a null target, must both be refused
        // instead of written.
        CxImage narrow;
        narrow.Create(w - 1, h, 24);
        EXPECT_FALSE(CopyBgraToImage(bgra.data(), w, h, &narrow));
        EXPECT_FALSE(CopyBgraToImage(bgra.data(), w, h, NULL));
    }
}

TEST_F(ImportTest, AnimatedGifFromImageMagickWithItsDelays)
{
    // SeedRecording puts a recording in place first, so the checks after the import show that its
    // frames, captions, scale and filter are replaced.
    SeedRecording();
    ASSERT_TRUE(m_dlg->ImportGif(DataFile(L"anim3.gif")));
    CGifThread& t = m_dlg->m_gifThread;
    ASSERT_EQ(3, t.GetFrameCount());
    const COLORREF colours[3] = {kRed, kLime, kBlue};
    const int delays[3] = {10, 20, 5};  // ImageMagick's 0 becomes 5
    for (int i = 1; i <= 3; i++) {
        CxImage* img = t.GetFrameImage(i);
        EXPECT_EQ(6u, img->GetWidth());
        EXPECT_EQ(4u, img->GetHeight());
        EXPECT_EQ(24, img->GetBpp());
        EXPECT_EQ(1u, img->GetFlags());
        EXPECT_EQ(delays[i - 1], t.GetFrame(i)->delay);
        // Pixel (5, 3) is the bottom-right corner of each 6 x 4 frame.
        EXPECT_EQ(colours[i - 1], PixelAt(img, 5, 3));
    }
    // The dialog's frame count and the thread's capture rectangle follow the imported frames, not
    // the seeded recording.
    EXPECT_EQ(3, m_dlg->m_nFrameCount);
    EXPECT_EQ(CRect(0, 0, 6, 4), CRect(t.m_rcCapture));
    EXPECT_EQ(0, t.m_nCursorMode);
    EXPECT_EQ(0, (int)theCaptionList.GetCount());
    EXPECT_FLOAT_EQ(1.0f, theApp.m_fOutputScale);
    EXPECT_EQ(0, theApp.m_nFilterIndex);
}

TEST_F(ImportTest, GifThroughTheFrameReaderGivesTheSameFrames)
{
    SeedRecording();
    // ImportGifPictureEx reads the same file through the frame reader and must agree with
    // ImportGif on delays, colours and 24-bit depth.
    ASSERT_TRUE(m_dlg->ImportGifPictureEx(DataFile(L"anim3.gif")));
    CGifThread& t = m_dlg->m_gifThread;
    ASSERT_EQ(3, t.GetFrameCount());
    const COLORREF colours[3] = {kRed, kLime, kBlue};
    const int delays[3] = {10, 20, 5};
    for (int i = 1; i <= 3; i++) {
        EXPECT_EQ(delays[i - 1], t.GetFrame(i)->delay) << i;
        EXPECT_EQ(colours[i - 1], PixelAt(t.GetFrameImage(i), 5, 3)) << i;
        EXPECT_EQ(24, t.GetFrameImage(i)->GetBpp());
    }
    EXPECT_EQ(CRect(0, 0, 6, 4), CRect(t.m_rcCapture));
    EXPECT_EQ(0, (int)theCaptionList.GetCount());
    EXPECT_EQ(3, m_dlg->m_nFrameCount);
    // a refused and a broken file change nothing, and are answered as the GIF commands answer them
    SeedRecording();
    // The answerer closes each message box with IDOK and keeps its text, so both failures below
    // are counted here.
    CDialogAnswerer answer(IDOK);
    // This one-frame file gets a message from this importer, while ImportGif refuses it silently.
    EXPECT_FALSE(m_dlg->ImportGifPictureEx(DataFile(L"one.gif")));
    EXPECT_FALSE(m_dlg->ImportGifPictureEx(DataFile(L"broken.gif")));
    ASSERT_EQ(2, answer.Count());
    // A find result of 0 means the message begins with the expected text; anything after it is not
    // checked.
    EXPECT_EQ(0u, answer.Dialogs()[0].text.find("该文件不是GIF动画")) << answer.Dialogs()[0].text;
    EXPECT_EQ(0u, answer.Dialogs()[1].text.find("该文件不完整")) << answer.Dialogs()[1].text;
}

TEST_F(ImportTest, StillImagesAreOneFrameOfASecond)
{
    for (LPCWSTR name : {L"still.png", L"still.jpg"}) {
        SeedRecording();
        // A still image becomes a single frame with a delay of 100, in the same 24-bit layout as
        // animated imports.
        ASSERT_TRUE(m_dlg->ImportStill(DataFile(name)));
        CGifThread& t = m_dlg->m_gifThread;
        ASSERT_EQ(1, t.GetFrameCount());
        EXPECT_EQ(100, t.GetFrame(1)->delay);
        CxImage* img = t.GetFrameImage(1);
        EXPECT_EQ(24, img->GetBpp());
        EXPECT_EQ(1u, img->GetFlags());
        EXPECT_EQ(CRect(0, 0, 6, 4), CRect(t.m_rcCapture));
        EXPECT_EQ(1, m_dlg->m_nFrameCount);
        EXPECT_EQ(0, (int)theCaptionList.GetCount());
        EXPECT_FLOAT_EQ(1.0f, theApp.m_fOutputScale);
        // red | lime over blue | white, from the top; the JPEG only nearly
        const int tol = lstrcmpW(name, L"still.jpg") == 0 ? 60 : 0;
        EXPECT_LE(MaxDiff(kRed, PixelAt(img, 0, 0)), tol);
        EXPECT_LE(MaxDiff(kLime, PixelAt(img, 5, 0)), tol);
        EXPECT_LE(MaxDiff(kBlue, PixelAt(img, 0, 3)), tol);
        EXPECT_LE(MaxDiff(kWhite, PixelAt(img, 5, 3)), tol);
    }
}

TEST_F(ImportTest, AnimatedWebpWithDurations)
{
    SeedRecording();
    ASSERT_TRUE(m_dlg->ImportWebp(DataFile(L"anim.webp")));
    CGifThread& t = m_dlg->m_gifThread;
    ASSERT_EQ(3, t.GetFrameCount());
    const int delays[3] = {25, 5, 1};  // 250 ms, 5 ms, 19 ms
    const COLORREF colours[3] = {kRed, kLime, kBlue};
    for (int i = 1; i <= 3; i++) {
        EXPECT_EQ(delays[i - 1], t.GetFrame(i)->delay) << i;
        EXPECT_EQ(colours[i - 1], PixelAt(t.GetFrameImage(i), 4, 2)) << i;
        EXPECT_EQ(1u, t.GetFrameImage(i)->GetFlags());
        EXPECT_EQ(5u, t.GetFrameImage(i)->GetWidth());
    }
    EXPECT_EQ(CRect(0, 0, 5, 3), CRect(t.m_rcCapture));
    EXPECT_EQ(3, m_dlg->m_nFrameCount);
    EXPECT_EQ(0, (int)theCaptionList.GetCount());
    EXPECT_FLOAT_EQ(1.0f, theApp.m_fOutputScale);
    EXPECT_EQ(0, theApp.m_nFilterIndex);
}

// While an import makes frames large enough for blocks of their own, the helper thread is asked
// to make the next ones' blocks ready.
TEST_F(ImportTest, ImportsHaveTheFramesBlocksMadeReadyAhead)
{
    // Wakes counts requests made of the helper thread, so a rise across one import shows it was
    // asked at least once.
    CBlockPreparer& preparer = m_dlg->m_gifThread.m_preparer;
    for (BOOL gif : {FALSE, TRUE}) {
        const unsigned before = preparer.Wakes();
        ASSERT_TRUE(gif ? m_dlg->ImportGif(DataFile(L"blocks3.gif")) : m_dlg->ImportWebp(DataFile(L"blocks3.webp")));
        ASSERT_EQ(3, m_dlg->m_gifThread.GetFrameCount()) << gif;
        // Frame 2 of each file is blue at (399, 299), its bottom-right pixel if the frame is 400 x
        // 300.
        EXPECT_EQ(kBlue, PixelAt(m_dlg->m_gifThread.GetFrameImage(2), 399, 299)) << gif;
        EXPECT_GT(preparer.Wakes(), before) << gif;
    }
}

TEST_F(ImportTest, WebpExtensionChecks)
{
    CDialogAnswerer answer(IDOK);
    // The extension check ignores case and looks only at the text after the last dot, so a.b.WebP
    // passes while anim.webp.png and a name without a dot fail.
    const struct { LPCWSTR name; BOOL ok; } cases[] = {
        {L"ANIM.WEBP", TRUE}, {L"a.b.WebP", TRUE}, {L"anim", FALSE}, {L"anim.webp.png", FALSE}, {L"anim.web", FALSE}};
    for (auto& c : cases) {
        CString path = TempCopy(L"anim.webp", c.name);
        EXPECT_EQ(c.ok, m_dlg->ImportWebp(path)) << U8(c.name);
    }
    EXPECT_EQ(0, answer.Count());  // a refused name shows nothing
    // ImportGif refuses a non-.gif name with no message either, even though the bytes are a valid
    // GIF.
    EXPECT_FALSE(m_dlg->ImportGif(TempCopy(L"anim3.gif", L"anim3.png")));
    EXPECT_EQ(0, answer.Count());
}

// A broken file over recorded frames: message 151, and frames, captions, scale, filter, capture
// rectangle and state as they were.
TEST_F(ImportTest, BrokenFilesLeaveTheFramesIntact)
{
    // Each case pairs a file with the importer member to call through, so one loop covers three
    // import paths.
    struct Case {
        LPCWSTR file;
        BOOL (CTovrelDlg::*import)(LPCTSTR);
        const char* message;
    } cases[] = {
        {L"broken.webp", &CTovrelDlg::ImportWebp, "该文件不完整"},
        {L"broken.gif", &CTovrelDlg::ImportGif, "该文件不完整"},
        // No still-image reader takes WebP data at all.
        {L"broken.webp", &CTovrelDlg::ImportStill, "该文件不是本软件能读取的图片"},
    };
    for (const Case& c : cases) {
        SeedRecording();
        CDialogAnswerer answer(IDOK);
        EXPECT_FALSE((m_dlg->*c.import)(DataFile(c.file))) << U8(c.file);
        // IMPORT_REPORTED marks a failure that showed a message, unlike IMPORT_REFUSED, which
        // shows none.
        EXPECT_EQ(CTovrelDlg::IMPORT_REPORTED, m_dlg->m_nImportFault);
        ASSERT_EQ(1, answer.Count());
        EXPECT_EQ(0u, answer.Dialogs()[0].text.find(c.message)) << answer.Dialogs()[0].text;
        ExpectSeedIntact();
        // The frames and captions are emptied so that the next SeedRecording starts from nothing.
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
    }
    // An empty WebP file, and one that is missing.
    SeedRecording();
    {
        CDialogAnswerer answer(IDOK);
        // CREATE_ALWAYS with no write leaves a zero-byte file, which must fail like a missing one,
        // with one message each.
        HANDLE h = ::CreateFileW(m_dir.File(L"empty.webp"), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ::CloseHandle(h);
        EXPECT_FALSE(m_dlg->ImportWebp(m_dir.File(L"empty.webp")));
        EXPECT_FALSE(m_dlg->ImportWebp(m_dir.File(L"missing.webp")));
        EXPECT_EQ(2, answer.Count());
    }
    // Neither the empty file nor the missing one may touch the recording seeded before them.
    ExpectSeedIntact();
}

TEST_F(ImportTest, OneFrameGifIsRefusedWithoutAMessage)
{
    SeedRecording();
    CDialogAnswerer answer(IDOK);
    EXPECT_FALSE(m_dlg->ImportGif(DataFile(L"one.gif")));
    // A one-frame GIF is refused without a message, and the recording stays as seeded.
    EXPECT_EQ(CTovrelDlg::IMPORT_REFUSED, m_dlg->m_nImportFault);
    EXPECT_EQ(0, answer.Count());
    ExpectSeedIntact();
}


TEST_F(ImportTest, WebpFromGif2webpKeepsItsFramesAndDelays)
{
    SeedRecording();
    ASSERT_TRUE(m_dlg->ImportWebp(DataFile(L"gif2webp.webp")));
    CGifThread& t = m_dlg->m_gifThread;
    ASSERT_EQ(3, t.GetFrameCount());
    const COLORREF colours[3] = {kRed, RGB(0, 128, 0), kBlue};
    const int delays[3] = {50, 10, 70};
    for (int i = 1; i <= 3; i++) {
        EXPECT_EQ(120u, t.GetFrameImage(i)->GetWidth());
        EXPECT_EQ(80u, t.GetFrameImage(i)->GetHeight());
        EXPECT_EQ(delays[i - 1], t.GetFrame(i)->delay) << i;
        // The middle frame is checked against RGB(0, 128, 0), and each colour may be off by up to
        // 8 because the WebP encoding can be lossy.
        EXPECT_GE(8, MaxDiff(colours[i - 1], PixelAt(t.GetFrameImage(i), 60, 40))) << i;
    }
    EXPECT_EQ(CRect(0, 0, 120, 80), CRect(t.m_rcCapture));
}

// Damaged, oversized, mislabelled and non-file inputs: one message each, the recording kept.
TEST_F(ImportTest, DamagedHugeAndMislabelledFilesLeaveTheFramesIntact)
{
    ::CreateDirectoryW(m_dir.File(L"folder.webp"), NULL);
    ::CreateDirectoryW(m_dir.File(L"folder.gif"), NULL);
    ::CreateDirectoryW(m_dir.File(L"folder.png"), NULL);
    // Thirteen bytes of plain text in a file named .jpg give the still importer something that is
    // no picture at all.
    const CString text = m_dir.File(L"picture.jpg");
    HANDLE h = ::CreateFileW(text, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD put = 0;
    ::WriteFile(h, "not a picture", 13, &put, NULL);
    ::CloseHandle(h);
    // As on a machine with 1 GB to spare: the huge canvas and screen do not fit.
    CBudgetCap cap(1ull << 30);
    struct Case {
        CString path;
        BOOL (CTovrelDlg::*import)(LPCTSTR);
    } cases[] = {
        {DataFile(L"garbled.webp"), &CTovrelDlg::ImportWebp},
        {DataFile(L"hugecanvas.webp"), &CTovrelDlg::ImportWebp},
        {DataFile(L"hugescreen.gif"), &CTovrelDlg::ImportGif},
        {DataFile(L"hugeheader.png"), &CTovrelDlg::ImportStill},
        {TempCopy(L"still.png", L"picture.webp"), &CTovrelDlg::ImportWebp},
        {TempCopy(L"anim.webp", L"picture.gif"), &CTovrelDlg::ImportGif},
        {text, &CTovrelDlg::ImportStill},
        {m_dir.File(L"folder.webp"), &CTovrelDlg::ImportWebp},
        {m_dir.File(L"folder.gif"), &CTovrelDlg::ImportGif},
        {m_dir.File(L"folder.png"), &CTovrelDlg::ImportStill},
    };
    for (const Case& c : cases) {
        SeedRecording();
        CDialogAnswerer answer(IDOK);
        // Every case, whether damaged, too large, misnamed or a directory, must fail with one
        // message and IMPORT_REPORTED, leaving the seeded recording as it was.
        EXPECT_FALSE((m_dlg->*c.import)(c.path)) << U8(c.path);
        EXPECT_EQ(CTovrelDlg::IMPORT_REPORTED, m_dlg->m_nImportFault) << U8(c.path);
        EXPECT_EQ(1, answer.Count()) << U8(c.path);
        ExpectSeedIntact();
        m_dlg->m_gifThread.ClearFrames();
        EmptyCaptionList();
    }
}

TEST_F(ImportTest, PathsWithSpacesAndChineseImport)
{
    ::CreateDirectoryW(m_dir.File(L"我的 图片"), NULL);
    const struct {
        LPCWSTR fixture, name;
        BOOL (CTovrelDlg::*import)(LPCTSTR);
        int frames;
    } cases[] = {
        {L"anim.webp", L"我的 图片\\动图 一.webp", &CTovrelDlg::ImportWebp, 3},
        {L"anim3.gif", L"我的 图片\\动图 二.gif", &CTovrelDlg::ImportGif, 3},
        {L"still.png", L"我的 图片\\图 三.png", &CTovrelDlg::ImportStill, 1},
    };
    for (const auto& c : cases) {
        // TempCopy places the fixture under the folder made above, so each path contains both
        // spaces and non-ASCII characters.
        CString path = TempCopy(c.fixture, c.name);
        EXPECT_TRUE((m_dlg->*c.import)(path)) << U8(c.name);
        EXPECT_EQ(c.frames, m_dlg->m_gifThread.GetFrameCount()) << U8(c.name);
    }
}

// Optimised GIFs (later frames as small patches, or with transparent unchanged pixels) import
// as whole pictures: every frame shows what a viewer shows at that moment.
TEST_F(ImportTest, OptimisedGifsImportAsWholeFrames)
{
    // Each spot gives a position and the colour a viewer shows there in frames 1 to 3; (50, 40)
    // turns blue in frame 2, and (15, 45) changes only in frame 3.
    struct Spot { int x, y; COLORREF c[3]; };
    const Spot spots[] = {
        {10, 10, {kRed, kRed, kRed}},
        {50, 40, {kWhite, kBlue, kBlue}},
        {15, 45, {kWhite, kWhite, RGB(0, 128, 0)}},
        {70, 5, {kWhite, kWhite, kWhite}},
    };
    for (LPCWSTR name : {L"gifsicle_opt.gif", L"magick_opt.gif"}) {
        // Both GIF importers run on both files; three frames after each run show that an import
        // replaces the frames instead of adding to them.
        for (BOOL (CTovrelDlg::*import)(LPCTSTR) : {&CTovrelDlg::ImportGif, &CTovrelDlg::ImportGifPictureEx}) {
            ASSERT_TRUE((m_dlg->*import)(DataFile(name))) << U8(name);
            CGifThread& t = m_dlg->m_gifThread;
            ASSERT_EQ(3, t.GetFrameCount()) << U8(name);
            for (int i = 1; i <= 3; i++) {
                CxImage* img = t.GetFrameImage(i);
                ASSERT_EQ(80u, img->GetWidth()) << U8(name) << " " << i;
                ASSERT_EQ(60u, img->GetHeight()) << U8(name) << " " << i;
                // Each frame of both optimised files is checked for a delay of 30.
                EXPECT_EQ(30, t.GetFrame(i)->delay);
                for (const Spot& s : spots)
                    EXPECT_GE(8, MaxDiff(s.c[i - 1], PixelAt(img, s.x, s.y)))
                        << U8(name) << " frame " << i << " at " << s.x << "," << s.y;
            }
        }
    }
}

// Where the picture lands in the files: every frame at the output size the same way, and
// captions turned with the frames.
#include "road_fixture.h"
#include "AddTextDlg.h"
#include "Caption.h"
#include "TovrelApp.h"

namespace {
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kGreen = RGB(0, 200, 0);
}  // namespace

// Two frames of the same picture (but for a small mark, so the GIF keeps both): the bar and the
// box stand where they were in both frames of the GIF and of the composited WebP, whatever the
// size; the caption is the same on both.
TEST_F(RoadTest, EveryFrameKeepsThePictureWhereItWas)
{
    const struct {
        const char* name;
        int button;
        std::function<Decoded(const std::string&)> decode;
        int tolerance;  // lossy WebP, exact GIF palette
    } roads[] = {
        {"editor's 生成GIF", IDC_ED_GENERATE_GIF, FromGif, 0},
        {"editor's 生成WebP with a caption", IDC_ED_GENERATE, FromWebP, 48},
    };
    const struct {
        int w, h, ow, oh;
    } sizes[] = {{318, 250, 316, 248}, {401, 301, 400, 300}};
    const RECT mark = {10, 200, 16, 206};
    for (const auto& size : sizes) {
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(road.name) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            m_dlg->m_gifThread.ClearFrames();
            EmptyCaptionList();
            // White, a black bar at columns 300..303, a red box at 100..139 both ways.
            for (int i = 0; i < 2; i++)
                AddFrame(m_dlg->m_gifThread, MakeImage(size.w, size.h, [&, i](int x, int y) {
                             if (i == 1 && x >= mark.left && x < mark.right && y >= mark.top && y < mark.bottom) return kGreen;
                             if (x >= 300 && x < 304) return kBlack;
                             if (x >= 100 && x < 140 && y >= 100 && y < 140) return kRed;
                             return kWhite;
                         }), 10);
            m_dlg->m_gifThread.SetCaptureRect(0, 0, size.w, size.h, 0);
            m_dlg->m_nFrameCount = 2;
            m_dlg->m_nState = 2;
            AddCaption(1, 2, 160, 60, L"AB");
            const Decoded out = road.decode(GenerateFromEditor(road.button));
            ASSERT_TRUE(out.ok);
            ASSERT_EQ(size.ow, out.width);
            ASSERT_EQ(size.oh, out.height);
            ASSERT_EQ(2u, out.canvases.size());
            const int W = out.width, tol = road.tolerance;
            const auto& a = out.canvases[0];
            const auto& b = out.canvases[1];
            int differ = 0;
            for (int y = 0; y < out.height; y++)
                for (int x = 0; x < W; x++) {
                    const bool nearMark = x >= mark.left - 8 && x < mark.right + 8 && y >= mark.top - 8 && y < mark.bottom + 8;
                    differ += !nearMark && !Near(a[(size_t)y * W + x], b[(size_t)y * W + x], tol);
                }
            EXPECT_EQ(0, differ);
            // Lossy coding blurs an edge by a pixel or so: looked at from that far.
            const int m = tol ? 1 : 0;
            for (size_t k = 0; k < 2; k++) {
                const auto& c = out.canvases[k];
                EXPECT_EQ(0, CountOff(c, W, RECT{300 + m, 20, 304 - m, 240}, kBlack, tol)) << "frame " << k + 1;
                EXPECT_EQ(0, CountOff(c, W, RECT{296 - 2 * m, 20, 298 - 2 * m, 240}, kWhite, tol)) << "frame " << k + 1;
                EXPECT_EQ(0, CountOff(c, W, RECT{306 + 2 * m, 20, 308 + 2 * m, 240}, kWhite, tol)) << "frame " << k + 1;
                EXPECT_EQ(0, CountOff(c, W, RECT{100 + m, 100 + m, 140 - m, 140 - m}, kRed, tol)) << "frame " << k + 1;
                EXPECT_EQ(0, CountOff(c, W, RECT{96 - 2 * m, 100, 98 - 2 * m, 140}, kWhite, tol)) << "frame " << k + 1;
            }
        }
    }
}

// The issue a user met: a boxed caption at x = 320 on a 400 x 300 picture, a right turn from
// the reverse menu, "生成GIF": the caption is in the file, on the part of the picture it was on.
TEST_F(RoadTest, CaptionsTurnWithTheFramesIntoTheGif)
{
    const int W = 400, H = 300;
    const COLORREF quarter[4] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 200, 40)};
    for (int i = 0; i < 2; i++)
        AddFrame(m_dlg->m_gifThread,
                 MakeImage(W, H, [&](int x, int y) { return quarter[(y < H / 2 ? 0 : 2) + (x < W / 2 ? 0 : 1)]; }),
                 10 + i);
    m_dlg->m_gifThread.SetCaptureRect(0, 0, W, H, 0);
    m_dlg->m_nFrameCount = 2;
    m_dlg->m_nState = 2;
    AddCaption(1, 2, 320, 40, L"AB");   // top right
    AddCaption(1, 2, 10, 290, L"CD");   // bottom left
    // 在时间上逆序, 左旋 90 度, 右旋 90 度
    const Decoded out = FromGif(GenerateFromEditor(IDC_ED_GENERATE_GIF, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}));
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(H, out.width);
    ASSERT_EQ(W, out.height);
    ASSERT_FALSE(out.canvases.empty());  // identical frames are merged
    // After a right turn the top right quarter is at the bottom right, the bottom left at the top left.
    const RECT outQuarter[4] = {{0, 0, H / 2, W / 2}, {H / 2, 0, H, W / 2}, {0, W / 2, H / 2, W}, {H / 2, W / 2, H, W}};
    const int from[4] = {2, 0, 3, 1};  // which picture quarter each output quarter shows
    for (size_t k = 0; k < out.canvases.size(); k++) {
        const auto& c = out.canvases[k];
        for (int q = 0; q < 4; q++) {
            const RECT& r = outQuarter[q];
            const int area = (r.right - r.left) * (r.bottom - r.top);
            const int black = area - CountOff(c, H, r, kBlack, 0);
            const int picture = area - CountOff(c, H, r, quarter[from[q]], 0);
            if (q == 0 || q == 3)
                EXPECT_GT(black, 200) << "frame " << k + 1 << ", quarter " << q;  // a caption's box
            else
                EXPECT_EQ(0, black) << "frame " << k + 1 << ", quarter " << q;
            EXPECT_GT(picture, area * 9 / 10) << "frame " << k + 1 << ", quarter " << q;
        }
    }
}

// What the output roads hold on their way: the frames, and no more than one finished frame and
// the writer's few pictures besides.
#include "output_test_util.h"
#include "TempDir.h"
#include "ximamemory.h"

TEST(RoadMemoryTest, EachRoadHoldsOneFinishedFrameAtATime)
{
    const int W = 640, H = 480, kFrames = 24;
    const struct {
        const char* what;
        int road;
        const wchar_t* file;
    } cases[] = {{"GIF", OUTPUT_GIF, L"out.gif"}, {"WebP", OUTPUT_WEBP, L"out.webp"}};
    for (const auto& c : cases) {
        CTempDir dir(L"road_memory");
        CNotifySink sink;
        CGifThread thread;
        thread.SetNotifyWnd(sink.m_hWnd);
        for (int k = 0; k < kFrames; k++) {
            // Frames that differ, so that none is merged away.
            CxImage* img = MakeOutImage(W, H, [k](int x, int y) { return RGB((x + k * 9) & 255, (y * 2) & 255, k * 10); });
            ASSERT_TRUE(img && img->IsValid());
            img->SetFlags(1, false);
            CxFrame* f = new CxFrame;
            f->image = img;
            f->delay = 4;
            thread.m_frames.Add(f);
        }
        thread.SetCaptureRect(0, 0, W, H, 0);
        thread.SetOutput(1.0f, dir.File(c.file), 0, 0);
        const uint64_t frame = CGifThread::FrameStoreBytes(W, H), held = CxMappedBytes();
        ASSERT_GE(held, kFrames * (W * H * 3ull)) << c.what << ": the frames have mappings of their own";
        CxResetMappedPeak();
        EXPECT_EQ(1, thread.RunOutputRoad(0, c.road)) << c.what;
        EXPECT_LE(CxMappedPeak() - held, 4 * frame) << c.what;
        EXPECT_EQ(held, CxMappedBytes()) << c.what << ": every copy is given back";
        thread.ClearFrames();
    }
}

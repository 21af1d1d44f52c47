// Helpers of the WebP tests: kit frames drawn from a function, and decoding with libwebp itself.
#pragma once
#include "win_gtest.h"
#include "GifThread.h"
#include <functional>
#include <string>
#include <vector>

// Windows path of a file in the fixture folder.
CString DataFile(LPCWSTR name);
BOOL WriteBytes(LPCWSTR path, const std::string& bytes);

// A 24-bit kit image whose pixel (x, y), y counted from the top, is colour(x, y).
CxImage* MakeImage(int w, int h, const std::function<COLORREF(int, int)>& colour);
// Adds a frame with that image to the store; include mark 1 unless bInclude is FALSE.
void AddFrame(CGifThread& thread, CxImage* image, int delay, BOOL bInclude = TRUE);

// Collects the messages posted to a message-only window.
class CNotifySink {
public:
    CNotifySink() { m_hWnd = ::CreateWindowExW(0, L"STATIC", L"sink", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL); }
    ~CNotifySink() { ::DestroyWindow(m_hWnd); }
    HWND m_hWnd;
    // lParams of the queued messages of one kind, in order.
    std::vector<LPARAM> Take(UINT message)
    {
        std::vector<LPARAM> out;
        MSG msg;
        while (::PeekMessageW(&msg, m_hWnd, message, message, PM_REMOVE)) out.push_back(msg.lParam);
        return out;
    }
    // Waits for one message of that kind; -1 when none came in time.
    LPARAM WaitFor(UINT message, DWORD timeoutMs)
    {
        DWORD start = ::GetTickCount();
        MSG msg;
        while (::GetTickCount() - start < timeoutMs) {
            if (::PeekMessageW(&msg, m_hWnd, message, message, PM_REMOVE)) return msg.lParam;
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_POSTMESSAGE);
        }
        return -1;
    }
};

// A file decoded by libwebp's animation decoder: RGBA canvases, rows from the top.
struct DecodedAnim {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> frames;
    std::vector<int> timestamps;  // end of each frame in milliseconds
    COLORREF Pixel(size_t frame, int x, int y) const;  // RGB of a pixel
    BYTE Alpha(size_t frame, int x, int y) const;
};
DecodedAnim DecodeAnim(const std::string& bytes);
// Bitstream format of every frame: 1 lossy, 2 lossless (WebPGetFeatures), from the demuxer.
std::vector<int> FrameFormats(const std::string& bytes);

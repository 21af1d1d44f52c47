// The pixel codes of a GIF's frames decoded on worker threads, several frames at once and a few
// ahead of the one being drawn: each frame's codes stand alone once the block walk has found
// where they are. Include <gif_lib.h> and ximagifblocks.h before this header.
#pragma once
#include <windows.h>
#include <vector>

class CxGifFrameDecoder {
public:
    CxGifFrameDecoder();
    ~CxGifFrameDecoder();  // stops the workers
    // Starts nWorkers threads over the file's bytes (which must outlive the decoder) for the frames
    // of spans, in order; false (nothing started) when the threads or their buffers cannot be made.
    bool Start(const BYTE* data, DWORD size, const std::vector<GifFrameSpan>& spans, unsigned nWorkers);
    // Frame i's palette indices, its image's width x height with rows from the top (an interlaced
    // image already in order), valid until Release(i); NULL with giflib's error in *pError when
    // the frame does not decode. Frames are waited for in order, each released before the next.
    const GifPixelType* Wait(uint32_t i, int* pError);
    void Release(uint32_t i);

private:
    CxGifFrameDecoder(const CxGifFrameDecoder&);
    CxGifFrameDecoder& operator=(const CxGifFrameDecoder&);
    struct Worker {
        CxGifFrameDecoder* owner;
        unsigned first;
        HANDLE thread;
    };
    static DWORD WINAPI WorkerProc(void* pWorker);
    bool DecodeFrame(GifFileType* gf, void* src, uint32_t i, int* pError);
    void Stop();

    const BYTE* m_data;
    DWORD m_size;
    std::vector<GifFrameSpan> m_spans;
    std::vector<Worker> m_workers;
    unsigned m_nWorkers;
    std::vector<std::vector<GifPixelType>> m_slots;  // frame i in slot i % the slot count
    // Under m_lock: each frame's state (0 waiting, 1 decoded, 2 failed) and error, the frames
    // released so far (in order), and the stop asked for.
    std::vector<char> m_state;
    std::vector<int> m_error;
    uint32_t m_nReleased;
    bool m_bQuit;
    SRWLOCK m_lock;
    CONDITION_VARIABLE m_changed;
};

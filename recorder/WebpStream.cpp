#include "WebpStream.h"
#include "WebpReader.h"
#include <string.h>

CWebpFrameStream::CWebpFrameStream() : m_pDecoder(NULL), m_nPrevTimestamp(0)
{
    WebPDataInit(&m_data);
    memset(&m_info, 0, sizeof(m_info));
}

CWebpFrameStream::~CWebpFrameStream() { Close(); }

void CWebpFrameStream::Close()
{
    if (m_pDecoder) WebPAnimDecoderDelete(m_pDecoder);
    m_pDecoder = NULL;
    WebPDataClear(&m_data);
    memset(&m_info, 0, sizeof(m_info));
    m_nPrevTimestamp = 0;
}

BOOL CWebpFrameStream::Open(LPCWSTR pszPath)
{
    Close();
    if (!ReadWholeFile(pszPath, &m_data.bytes, &m_data.size)) return FALSE;
    // The decoder allocates its canvases as soon as it is made: check their size first.
    int w = 0, h = 0;
    if (!IsWebpData(&m_data) || !WebPGetInfo(m_data.bytes, m_data.size, &w, &h) || w <= 0 || h <= 0 ||
        (uint64_t)w * 4 * (uint64_t)h > WEBP_MAX_FRAMES_BYTES) {
        Close();
        return FALSE;
    }
    WebPAnimDecoderOptions options;
    memset(&options, 0, sizeof(options));
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    m_pDecoder = WebPAnimDecoderNew(&m_data, &options);
    if (!m_pDecoder || !WebPAnimDecoderGetInfo(m_pDecoder, &m_info) || m_info.frame_count == 0 ||
        m_info.canvas_width == 0 || m_info.canvas_height == 0) {
        Close();
        return FALSE;
    }
    return TRUE;
}

BOOL CWebpFrameStream::Next(const BYTE** ppPixels, int* pDurationMs)
{
    if (!m_pDecoder || !WebPAnimDecoderHasMoreFrames(m_pDecoder)) return FALSE;
    uint8_t* canvas = NULL;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(m_pDecoder, &canvas, &timestamp) || !canvas) return FALSE;
    *ppPixels = canvas;
    *pDurationMs = timestamp - m_nPrevTimestamp;
    m_nPrevTimestamp = timestamp;
    return TRUE;
}

#include "WebpStream.h"
#include "WebpReader.h"
#include "ximadef.h"
#include "ximamemory.h"
#include <string.h>

CWebpFrameStream::CWebpFrameStream()
    : m_pDecoder(NULL), m_nPrevTimestamp(0), m_nFault(CXLOAD_OK), m_nNeeded(0), m_nAnnouncedWidth(0),
      m_nAnnouncedHeight(0)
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
    m_nNeeded = 0;
    m_nAnnouncedWidth = m_nAnnouncedHeight = 0;
    m_nFault = CXLOAD_UNREADABLE;
    if (!pszPath) return FALSE;
    // The budget before the file is read: the file's bytes count against it with the frames.
    const uint64_t budget = CxMemoryBudget();
    WIN32_FILE_ATTRIBUTE_DATA attrs;
    if (::GetFileAttributesExW(pszPath, GetFileExInfoStandard, &attrs)) {
        const uint64_t size = ((uint64_t)attrs.nFileSizeHigh << 32) | attrs.nFileSizeLow;
        if (size > budget) {
            m_nFault = CXLOAD_NO_MEMORY;
            m_nNeeded = size;
            return FALSE;
        }
    }
    // A file shortened while it is read fails here; one changed later is decoded as it was read.
    if (!ReadWholeFile(pszPath, &m_data.bytes, &m_data.size)) return FALSE;
    m_nFault = CXLOAD_NOT_IMAGE;
    if (!IsWebpData(&m_data)) {
        Close();
        return FALSE;
    }
    // The decoder allocates its canvases as soon as it is made: the canvas and the frame count
    // come from the demuxer first, which holds no pixels.
    m_nFault = CXLOAD_DAMAGED;
    WebPDemuxer* demux = WebPDemux(&m_data);
    const uint32_t w = demux ? WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH) : 0;
    const uint32_t h = demux ? WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT) : 0;
    const uint32_t n = demux ? WebPDemuxGetI(demux, WEBP_FF_FRAME_COUNT) : 0;
    if (demux) WebPDemuxDelete(demux);
    m_nAnnouncedWidth = w;
    m_nAnnouncedHeight = h;
    // A canvas wider or taller than WebP allows is a damaged file, not a memory need.
    const uint64_t need = WebpDecodeNeed(w, h, n, (((uint64_t)w * 3 + 3) & ~(uint64_t)3) * h);
    if (n == 0 || need == UINT64_MAX) {
        Close();
        return FALSE;
    }
    m_nNeeded = need + m_data.size;
    if (m_nNeeded > budget) {
        m_nFault = CXLOAD_NO_MEMORY;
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
    m_nFault = CXLOAD_OK;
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

/*
 * Judges a picture file before it is read as a still. ProbeStill fills the verdict from an
 * info-only load and the header's size. StillFitsMemory is called after ProbeStill succeeds and
 * adds the file, or the caller's extra bytes, to the decode estimate. ShowStillVerdict reports
 * whichever refusal the verdict holds.
 */
#include "StillJudgement.h"
#include "TovrelUtil.h"
#include "ximage.h"
#include "ximamemory.h"

BOOL ProbeStill(LPCWSTR pszPath, CxImage& probe, StillVerdict& v)
{
    ZeroMemory(&v, sizeof(v));
    v.fault = CXLOAD_UNREADABLE;
    if (!pszPath || !*pszPath) return FALSE;
    probe.SetInfoOnly(true);
    const bool read = probe.Load(pszPath, CXIMAGE_FORMAT_UNKNOWN);
    probe.SetInfoOnly(false);
    if (!read) {
        // A failed load that records no fault is still refused, as damaged.
        v.fault = probe.GetLoadFault() == CXLOAD_OK ? CXLOAD_DAMAGED : probe.GetLoadFault();
        return FALSE;
    }
    v.fault = CXLOAD_OK;
    v.width = probe.GetWidth();
    v.height = probe.GetHeight();
    if (!IsFrameSizeAllowed(v.width, v.height)) {
        v.bTooLarge = TRUE;
        return FALSE;
    }
    // At least the picture itself, whatever the decoder says of its own buffers.
    const uint64_t picture = CxImage::BlockBytes(v.width, v.height, 24);
    v.decodeBytes = probe.GetMemoryNeeded() > picture ? probe.GetMemoryNeeded() : picture;
    WIN32_FILE_ATTRIBUTE_DATA fa;
    // fileBytes stays zero, from the clearing above, when the attributes cannot be read.
    if (::GetFileAttributesExW(pszPath, GetFileExInfoStandard, &fa))
        v.fileBytes = ((uint64_t)fa.nFileSizeHigh << 32) | fa.nFileSizeLow;
    return TRUE;
}

BOOL StillFitsMemory(StillVerdict& v, uint64_t nAlongside)
{
    // The file is let go once it is decoded, before the road makes anything beside the picture.
    const uint64_t need = v.decodeBytes + (v.fileBytes > nAlongside ? v.fileBytes : nAlongside);
    // For example, decodeBytes 10 MB, fileBytes 3 MB and nAlongside 5 MB give need 15 MB, as only
    // the larger of the last two counts.
    if (CxFitsMemoryBudget(need)) return TRUE;
    v.fault = CXLOAD_NO_MEMORY;
    v.need = need;
    return FALSE;
}

void ShowStillVerdict(const StillVerdict& v)
{
    if (v.bTooLarge) ShowTooLargeMessage(v.width, v.height);
    else ShowLoadFaultMessage(v.fault, v.need);
}

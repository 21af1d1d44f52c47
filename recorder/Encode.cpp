// Encoding the frame store into an animated WebP.
#include "GifThread.h"
#include "OutputFile.h"
#include <new>
#include <webp/encode.h>
#include <webp/mux.h>

void CGifThread::SetOutput(float fScale, LPCWSTR pszOutFile, int nOption, BYTE bWhiteBk)
{
    m_fScale = fScale;
    lstrcpynW(m_szOutFile, pszOutFile ? pszOutFile : L"", 260);
    m_nOutputOption = nOption;
    m_bWhiteBk = bWhiteBk;
}

void CGifThread::SetImageWatermark(BYTE bOn, int nCorner, int nWidth, LPCWSTR pszFile)
{
    m_bImgLogo = bOn;
    m_nImgLogoPos = nCorner;
    m_nImgLogoSize = nWidth;
    lstrcpynW(m_szImgLogoFile, pszFile ? pszFile : L"", 260);
}

void CGifThread::SetTextWatermark(BYTE bOn, int nCorner, COLORREF clrText, COLORREF clrBk, int nFontHeight, BYTE bBold,
                                  BYTE bItalic, BYTE bBkOn, LPCWSTR pszText, LPCWSTR pszFaceName)
{
    m_bTxtLogo = bOn;
    m_nTxtLogoPos = nCorner;
    m_txtLogo.fcolor = clrText;
    m_txtLogo.bcolor = clrBk;
    m_txtLogo.lfont.lfHeight = nFontHeight;
    m_txtLogo.lfont.lfWeight = bBold ? 700 : 400;
    m_txtLogo.lfont.lfItalic = bItalic != 0;
    m_txtLogo.opaque = bBkOn != 0;
    lstrcpynW(m_txtLogo.text, pszText ? pszText : L"", CXIMAGE_MAX_TEXT);
    m_txtLogo.align = 1;
    lstrcpynW(m_txtLogo.lfont.lfFaceName, pszFaceName ? pszFaceName : L"", LF_FACESIZE);
}

void CGifThread::GetOutputSize(float fScale, int& w, int& h) const
{
    w = ScaledSide(m_rcCapture.right - m_rcCapture.left, fScale);
    h = ScaledSide(m_rcCapture.bottom - m_rcCapture.top, fScale);
    w -= w % 4;
    h -= h % 4;
}

CxImage* CGifThread::PrepareFrame(const CxFrame* pFrame) const
{
    if (!pFrame || !pFrame->image || !pFrame->image->IsValid()) return NULL;
    CxImage* img = new (std::nothrow) CxImage(*pFrame->image, true, true, true);
    if (!img) return NULL;
    int w = 0, h = 0;
    GetOutputSize(m_fScale, w, h);
    bool ok = img->IsValid() && FitToOutputSize(img);
    // The kit keeps rows bottom-up; libwebp reads them top first.
    if (ok) ok = img->Flip(false, true);
    if (ok) ok = img->GetBpp() == 24 && (int)img->GetWidth() == w && (int)img->GetHeight() == h;
    if (!ok) {
        delete img;
        return NULL;
    }
    return img;
}

bool CGifThread::FitToOutputSize(CxImage* pImage) const
{
    // The capture size times the scale, to the nearest pixel; then down to multiples of 4.
    const int w = ScaledSide(m_rcCapture.right - m_rcCapture.left, m_fScale);
    const int h = ScaledSide(m_rcCapture.bottom - m_rcCapture.top, m_fScale);
    const int cw = w % 4, ch = h % 4;
    if (w - cw < 4 || h - ch < 4) return false;
    if (!pImage->Resample2(w, h, CxImage::IM_BICUBIC2, CxImage::OM_REPEAT, NULL, false)) return false;
    return !(cw || ch) || pImage->Crop(0, 0, w - cw, h - ch, NULL);
}

BOOL CGifThread::EncodeWebP(BOOL bLossless) { return EncodeWebP(m_szOutFile, (BYTE)(bLossless ? 1 : 0)); }

int CGifThread::EncodeWebP(LPCWSTR pszPath, BYTE bLossless)
{
    WebPData output;
    WebPDataInit(&output);
    WebPAnimEncoderOptions options;
    WebPConfig config;
    WebPPicture picture;
    if (!WebPAnimEncoderOptionsInit(&options)) return 0;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return 0;
    options.allow_mixed = bLossless ? 0 : 1;
    config.lossless = bLossless ? 1 : 0;
    config.thread_level = 0;

    int timestamp = 0;
    WebPAnimEncoder* enc = NULL;
    bool ok = true;
    const int n = GetFrameCount();
    const float step = n > 0 ? 95.0f / n : 0.0f;
    // A 24-bit frame at the output size is what PrepareFrame would make of it but for the row
    // order when the scaled capture size needs no crop: no resampling, no crop.
    int w = 0, h = 0;
    GetOutputSize(m_fScale, w, h);
    const bool uncropped = ScaledSide(m_rcCapture.right - m_rcCapture.left, m_fScale) == w &&
                           ScaledSide(m_rcCapture.bottom - m_rcCapture.top, m_fScale) == h;
    for (int i = 0; i < n && ok; i++) {
        const CxFrame* f = m_frames[i];
        // A frame is left out only by its include mark; one that cannot be encoded fails the whole result.
        if (!f || !f->image) {
            ok = false;
        } else if (f->image->GetFlags() != 0) {
            // A frame already at the output size is read where it is, its bottom-up rows with a
            // negative stride; any other gets a prepared copy.
            const bool direct = uncropped && IsOutputFrame(f, w, h);
            CxImage* img = direct ? NULL : PrepareFrame(f);
            const CxImage* src = direct ? f->image : img;
            ok = src != NULL;
            if (ok) {
                const int eff = (int)src->GetEffWidth();
                picture.use_argb = 1;
                picture.width = (int)src->GetWidth();
                picture.height = (int)src->GetHeight();
                ok = WebPPictureImportBGR(&picture, direct ? src->GetBits(src->GetHeight() - 1) : src->GetBits(0),
                                          direct ? -eff : eff) != 0;
            }
            if (ok && !enc) {
                enc = WebPAnimEncoderNew(picture.width, picture.height, &options);
                ok = enc != NULL;
            }
            if (ok) ok = WebPAnimEncoderAdd(enc, &picture, timestamp, &config) != 0;
            timestamp += f->delay * 10;
            WebPPictureFree(&picture);
            delete img;
        }
        Notify(UM_ENCODE_PROGRESS, (int)((float)i * step));
    }
    // No included frame: no encoder, no file.
    if (!enc) ok = false;
    if (ok) ok = WebPAnimEncoderAdd(enc, NULL, timestamp, NULL) != 0;
    if (ok) ok = WebPAnimEncoderAssemble(enc, &output) != 0;
    WebPAnimEncoderDelete(enc);
    if (ok) ok = WriteNewFile(pszPath, output.bytes, output.size);
    WebPDataClear(&output);
    Notify(UM_ENCODE_PROGRESS, 100);
    return ok ? 1 : 0;
}

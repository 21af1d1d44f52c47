/*
 * Keeps one packed device-independent bitmap in a single malloc'd block: a copy of the header at
 * the front, then a palette of 2, 16 or 256 entries for 1, 4 or 8 bits (none at other depths),
 * then bottom-up rows padded to 4 bytes. Create builds the block, and the other methods do nothing
 * on an empty object. Draw makes a DIB section and a memory DC on first use and refills the
 * section from the block on every call. Release frees the block, section and DC together, and
 * Create calls it first, so a new size gets a fresh section.
 */
#include "CeXDib.h"
#include <stdlib.h>
#include <string.h>

CCeXDib::CCeXDib()
    : m_pDib(NULL), m_nStride(0), m_nColors(0), m_hSection(NULL), m_hMemDC(NULL), m_pSectionBits(NULL),
      m_hOldBitmap(NULL)
{
    memset(&m_bmih, 0, sizeof(m_bmih));
}

CCeXDib::~CCeXDib() { Release(); }

// free(NULL) does nothing, and the header is zeroed so the getters report 0 for an empty object.
void CCeXDib::Release()
{
    if (m_hMemDC) DeleteDC(m_hMemDC);
    if (m_hSection) DeleteObject(m_hSection);
    free(m_pDib);
    m_pDib = NULL;
    m_hMemDC = NULL;
    m_hSection = NULL;
    m_pSectionBits = NULL;
    m_hOldBitmap = NULL;
    m_nStride = 0;
    m_nColors = 0;
    memset(&m_bmih, 0, sizeof(m_bmih));
}

// Example: 10 x 5 at 4 bits gives stride ((40 + 31) / 32) * 4 = 8, image 40, total 40 + 40 + 64 =
// 144 bytes. After a failure the object stays empty, since Release ran first.
BYTE* CCeXDib::Create(DWORD dwWidth, DWORD dwHeight, WORD wBpp)
{
    Release();
    WORD nColors = wBpp == 1 ? 2 : wBpp == 4 ? 16 : wBpp == 8 ? 256 : 0;
    // Sizes are kept in 32 bits (the header's fields): refuse what does not fit.
    unsigned long long stride = (((unsigned long long)dwWidth * wBpp + 31) / 32) * 4;
    unsigned long long image = stride * dwHeight;
    unsigned long long total = sizeof(BITMAPINFOHEADER) + image + 4ull * nColors;
    if (dwWidth > 0x7FFFFFFF || dwHeight > 0x7FFFFFFF || total > 0x7FFFFFFF) return NULL;
    BYTE* p = (BYTE*)malloc((size_t)total);
    if (!p) return NULL;
    m_nColors = nColors;
    m_nStride = (DWORD)stride;
    m_bmih.biSize = sizeof(BITMAPINFOHEADER);
    m_bmih.biWidth = (LONG)dwWidth;
    m_bmih.biHeight = (LONG)dwHeight;
    m_bmih.biPlanes = 1;
    m_bmih.biBitCount = wBpp;
    m_bmih.biCompression = BI_RGB;
    m_bmih.biSizeImage = (DWORD)image;
    memcpy(p, &m_bmih, sizeof(m_bmih));
    m_pDib = p;
    return p;
}

DWORD CCeXDib::GetDibSize() const
{
    return m_bmih.biSize + m_bmih.biSizeImage + GetPaletteBytes();
}

RGBQUAD* CCeXDib::GetPaletteEntries() const
{
    // The offsets use the biSize stored in the block, which Create set to the header size.
    return m_pDib ? (RGBQUAD*)(m_pDib + ((BITMAPINFOHEADER*)m_pDib)->biSize) : NULL;
}

BYTE* CCeXDib::GetPixels() const
{
    return m_pDib ? m_pDib + ((BITMAPINFOHEADER*)m_pDib)->biSize + GetPaletteBytes() : NULL;
}

void CCeXDib::CopyFrom(const CCeXDib* pSrc)
{
    if (!pSrc || pSrc == this) return;
    if (!pSrc->m_pDib) {
        Release();
        return;
    }
    // The whole block, header and palette included, is copied; if Create fails this object is left
    // empty.
    if (Create(pSrc->GetWidth(), pSrc->GetHeight(), pSrc->GetBitCount()))
        memcpy(m_pDib, pSrc->m_pDib, GetDibSize());
}

void CCeXDib::Fill(BYTE value)
{
    if (m_pDib) memset(GetPixels(), value, m_bmih.biSizeImage);
}

void CCeXDib::SetPixelIndex(long x, long y, BYTE index)
{
    // Ignored on an empty or paletteless image and outside the picture.
    if (!m_pDib || !m_nColors || x < 0 || y < 0 || x >= (long)GetWidth() || y >= (long)GetHeight()) return;
    // Rows are stored bottom-up, so y = 0 is the last row in memory.
    BYTE* row = GetPixels() + (GetHeight() - y - 1) * m_nStride;
    switch (m_bmih.biBitCount) {
    case 8:
        row[x] = index;
        break;
    case 4: {
        BYTE& b = row[x >> 1];
        // At 4 bits an even x takes the high nibble: x = 3 writes the low nibble of byte 1.
        if (x & 1)
            b = (BYTE)((b & 0xF0) | (index & 0x0F));
        else
            b = (BYTE)((b & 0x0F) | ((index & 0x0F) << 4));
        break;
    }
    case 1: {
        BYTE mask = (BYTE)(0x80 >> (x & 7));
        if (index & 1)
            row[x >> 3] |= mask;
        else
            row[x >> 3] &= (BYTE)~mask;
        break;
    }
    }
}

void CCeXDib::SetPaletteEntry(BYTE index, BYTE red, BYTE green, BYTE blue)
{
    // An index past the palette is ignored: at 1 bit only 0 and 1 are taken.
    if (!m_pDib || index >= m_nColors) return;
    RGBQUAD& q = GetPaletteEntries()[index];
    q.rgbBlue = blue;
    q.rgbGreen = green;
    q.rgbRed = red;
    q.rgbReserved = 0;
}

void CCeXDib::BlendPalette(COLORREF cr, DWORD dwPercent)
{
    if (!m_pDib || !m_nColors) return;
    if (dwPercent > 100) dwPercent = 100;
    RGBQUAD c = ToRgbQuad(cr);
    RGBQUAD* pal = GetPaletteEntries();
    for (WORD i = 0; i < m_nColors; i++) {
        // Weighted average, truncated: channel 200 blended 25% toward 0 gives (200 * 75 + 0) / 100
        // = 150.
        pal[i].rgbBlue = (BYTE)((pal[i].rgbBlue * (100 - dwPercent) + c.rgbBlue * dwPercent) / 100);
        pal[i].rgbGreen = (BYTE)((pal[i].rgbGreen * (100 - dwPercent) + c.rgbGreen * dwPercent) / 100);
        pal[i].rgbRed = (BYTE)((pal[i].rgbRed * (100 - dwPercent) + c.rgbRed * dwPercent) / 100);
    }
}

void CCeXDib::SetGreyPalette()
{
    if (!m_pDib || !m_nColors) return;
    RGBQUAD* pal = GetPaletteEntries();
    for (WORD i = 0; i < m_nColors; i++) {
        pal[i].rgbBlue = pal[i].rgbGreen = pal[i].rgbRed = (BYTE)i;
        pal[i].rgbReserved = 0;
    }
    // Each entry i first gets level i, then the ends are forced: 8 bits gives 0 to 255, 4 bits 0
    // to 14 then 255, 1 bit 0 and 255.
    pal[0].rgbBlue = pal[0].rgbGreen = pal[0].rgbRed = 0;
    RGBQUAD& last = pal[m_nColors - 1];
    last.rgbBlue = last.rgbGreen = last.rgbRed = 255;
}

void CCeXDib::Draw(HDC hDC, long x, long y)
{
    if (!m_pDib || !hDC) return;
    if (!m_hSection) {
        void* bits = NULL;
        m_hSection = CreateDIBSection(hDC, (BITMAPINFO*)m_pDib, DIB_RGB_COLORS, &bits, NULL, 0);
        if (!m_hSection) return;
        if (!bits) {
            DeleteObject(m_hSection);
            m_hSection = NULL;
            return;
        }
        m_pSectionBits = bits;
    }
    // The pixels are copied on every call, so changes since the last Draw show; GdiFlush sits
    // between this memory write and the blit that reads it.
    memcpy(m_pSectionBits, GetPixels(), m_bmih.biSizeImage);
    GdiFlush();
    if (!m_hMemDC) {
        m_hMemDC = CreateCompatibleDC(hDC);
        if (!m_hMemDC) return;
    }
    HGDIOBJ old = SelectObject(m_hMemDC, m_hSection);
    BitBlt(hDC, x, y, (int)GetWidth(), (int)GetHeight(), m_hMemDC, 0, 0, SRCCOPY);
    SelectObject(m_hMemDC, old);
}

BOOL CCeXDib::SaveBmp(LPCTSTR lpszFileName)
{
    if (!lpszFileName || !lpszFileName[0] || !m_pDib) return FALSE;
    HANDLE h = CreateFileW(lpszFileName, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    BITMAPFILEHEADER hdr;
    hdr.bfType = 0x4D42;
    hdr.bfSize = (DWORD)sizeof(BITMAPFILEHEADER) + GetDibSize();
    hdr.bfReserved1 = 0;
    hdr.bfReserved2 = 0;
    // Pixel data starts after the file header, the info header and the palette.
    hdr.bfOffBits = (DWORD)sizeof(BITMAPFILEHEADER) + m_bmih.biSize + GetPaletteBytes();
    DWORD n1 = 0, n2 = 0;
    BOOL ok = WriteFile(h, &hdr, sizeof(hdr), &n1, NULL) && n1 == sizeof(hdr);
    ok = ok && WriteFile(h, m_pDib, GetDibSize(), &n2, NULL) && n2 == GetDibSize();
    // CloseHandle is evaluated first, so the file is closed even after a failed write; a failure
    // then deletes it.
    ok = CloseHandle(h) && ok;
    if (!ok) DeleteFileW(lpszFileName);
    return ok;
}

RGBQUAD CCeXDib::ToRgbQuad(COLORREF cr)
{
    RGBQUAD q;
    q.rgbBlue = GetBValue(cr);
    q.rgbGreen = GetGValue(cr);
    q.rgbRed = GetRValue(cr);
    q.rgbReserved = 0;
    return q;
}

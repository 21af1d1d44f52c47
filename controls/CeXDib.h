// One device-independent bitmap (header, palette, bottom-up rows) in one memory block.
#pragma once
#include <windows.h>

class CCeXDib {
public:
    CCeXDib();
    virtual ~CCeXDib();

    void Release();
    // A new block of width x height at wBpp bits; palette and pixels left as allocated.
    // NULL (and the object empty) when the size cannot be held or allocation fails.
    BYTE* Create(DWORD dwWidth, DWORD dwHeight, WORD wBpp);
    DWORD GetDibSize() const;
    DWORD GetPaletteBytes() const { return 4u * m_nColors; }
    BYTE* GetPixels() const;
    DWORD GetWidth() const { return (DWORD)m_bmih.biWidth; }
    DWORD GetHeight() const { return (DWORD)m_bmih.biHeight; }
    DWORD GetStride() const { return m_nStride; }
    WORD GetBitCount() const { return m_bmih.biBitCount; }
    WORD GetColorCount() const { return m_nColors; }
    BYTE* GetDib() const { return m_pDib; }

    void CopyFrom(const CCeXDib* pSrc);
    void Fill(BYTE value);
    // y counts from the top. At 1 and 4 bits the pixel's bit or nibble is set.
    void SetPixelIndex(long x, long y, BYTE index);
    void SetPaletteEntry(BYTE index, BYTE red, BYTE green, BYTE blue);
    void BlendPalette(COLORREF cr, DWORD dwPercent);
    void SetGreyPalette();
    void Draw(HDC hDC, long x, long y);
    // FALSE when nothing could be written or a write came out short (no file is left then).
    BOOL SaveBmp(LPCTSTR lpszFileName);
    static RGBQUAD ToRgbQuad(COLORREF cr);

protected:
    RGBQUAD* GetPaletteEntries() const;

    BYTE* m_pDib;
    BITMAPINFOHEADER m_bmih;
    DWORD m_nStride;
    WORD m_nColors;
    HBITMAP m_hSection;
    HDC m_hMemDC;
    void* m_pSectionBits;
    HGDIOBJ m_hOldBitmap;
};

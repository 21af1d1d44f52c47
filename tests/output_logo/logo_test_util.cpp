#include "logo_test_util.h"
#include "TovrelApp.h"
#include <algorithm>

CTovrelApp theApp;

CString LogoDataFile(LPCWSTR name)
{
    CString dir(LOGO_TEST_DATA);
    dir.Replace(L'/', L'\\');
    return L"Z:" + dir + L"\\" + name;
}

CRect PaintedBox(int W, int H, COLORREF clr, const std::function<void(CDC*, int, int)>& draw)
{
    CDC screen;
    screen.Attach(::GetDC(NULL));
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, W, H);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, W, H, RGB(255, 255, 255));
    draw(&mem, W, H);
    CRect box(0, 0, 0, 0);
    bool any = false;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            if (mem.GetPixel(x, y) == clr) {
                if (!any) box = CRect(x, y, x + 1, y + 1);
                box.left = std::min<long>(box.left, x);
                box.top = std::min<long>(box.top, y);
                box.right = std::max<long>(box.right, x + 1);
                box.bottom = std::max<long>(box.bottom, y + 1);
                any = true;
            }
    mem.SelectObject(old);
    ::ReleaseDC(NULL, screen.Detach());
    return box;
}

std::vector<COLORREF> ReadPixels(HDC hdc, const CRect& r)
{
    const int W = r.Width(), H = r.Height();
    std::vector<COLORREF> out;
    if (W <= 0 || H <= 0) return out;
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = W;
    bi.bmiHeader.biHeight = -H;  // rows from the top
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HBITMAP bmp = ::CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HDC mem = ::CreateCompatibleDC(hdc);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, W, H, hdc, r.left, r.top, SRCCOPY);
    ::GdiFlush();
    const DWORD* p = (const DWORD*)bits;
    for (int i = 0; i < W * H; i++) out.push_back(RGB((p[i] >> 16) & 255, (p[i] >> 8) & 255, p[i] & 255));
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(bmp);
    return out;
}

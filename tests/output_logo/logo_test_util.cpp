/*
 * Helpers for the logo tests: one builds paths to test data files, the other measures what a
 * drawing call paints by rendering it over white into an off-screen bitmap and scanning for one
 * colour.
 */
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
                // The first match seeds the box, so min and max never include the empty (0,0,0,0)
                // start; a lone pixel at (5,7) gives (5,7,6,8).
                if (!any) box = CRect(x, y, x + 1, y + 1);
                box.left = std::min<long>(box.left, x);
                box.top = std::min<long>(box.top, y);
                box.right = std::max<long>(box.right, x + 1);
                box.bottom = std::max<long>(box.bottom, y + 1);
                any = true;
            }
    // Puts the old bitmap back before bmp goes out of scope.
    mem.SelectObject(old);
    ::ReleaseDC(NULL, screen.Detach());
    return box;
}

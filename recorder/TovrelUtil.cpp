/*
 * Helpers for the recording window. They read a file's extension and size, the Windows version and
 * the display scale, and fit stored frames and windows onto the screens and work areas. They also
 * fill vertical gradients, show memory and size warnings built from string-table formats, and
 * restack a window together with the windows it owns. Restacking sorts owned windows by the tag
 * MarkFramePart sets, so frame windows must be tagged for PlaceInBand to keep them below the other
 * owned windows.
 */
#include "TovrelUtil.h"
#include "ximadef.h"
#include "ximamemory.h"
#include "resource.h"
#include <math.h>
#include <webp/encode.h>

// Returns the text after the last dot, or a pointer to the terminating null (an empty extension)
// when there is no dot; "clip.part.webp" gives "webp".
LPCWSTR GetFileExtension(LPCWSTR fileName)
{
    if (!fileName) return L"";
    LPCWSTR dot = NULL;
    LPCWSTR p = fileName;
    for (; *p; p++)
        if (*p == '.') dot = p;
    return dot ? dot + 1 : p;
}

float GetFileSizeKB(LPCWSTR path)
{
    // Opened for reading and writing. Any failure to open returns 0, the same value as an empty
    // file.
    HANDLE h = ::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                             OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, NULL);
    if (h == INVALID_HANDLE_VALUE) return 0.0f;
    LARGE_INTEGER size;
    BOOL ok = ::GetFileSizeEx(h, &size);
    ::CloseHandle(h);
    // The size in bytes divided by 1024, so 1536 bytes give 1.5.
    return ok ? (float)((double)size.QuadPart / 1024.0) : 0.0f;
}

int GetWindowsVersion()
{
    OSVERSIONINFOW vi;
    ZeroMemory(&vi, sizeof(vi));
    vi.dwOSVersionInfoSize = sizeof(vi);
    // The major and minor numbers map to 6 for 6.0, 7 for 6.1, and 8 for 6.2 or any later or
    // higher major. Anything below 6, or a failed call, gives 0.
    if (!::GetVersionExW(&vi)) return 0;
    if (vi.dwMajorVersion > 6) return 8;
    if (vi.dwMajorVersion != 6) return 0;
    if (vi.dwMinorVersion == 0) return 6;
    if (vi.dwMinorVersion == 1) return 7;
    return 8;
}

BOOL IsWindows10()
{
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    if (!ntdll) return FALSE;
    typedef void(WINAPI * VersionFn)(DWORD*, DWORD*, DWORD*);
    // The version is read through the ntdll export RtlGetNtVersionNumbers. A missing module or
    // export counts as not Windows 10.
    VersionFn fn = (VersionFn)::GetProcAddress(ntdll, "RtlGetNtVersionNumbers");
    if (!fn) return FALSE;
    DWORD major = 0, minor = 0, build = 0;
    fn(&major, &minor, &build);
    return major == 10;
}

float GetDisplayScale()
{
    DEVMODEW dm;
    ZeroMemory(&dm, sizeof(dm));
    dm.dmSize = sizeof(dm);
    if (!::EnumDisplaySettingsW(NULL, ENUM_CURRENT_SETTINGS, &dm)) return 0.0f;
    int logical = ::GetSystemMetrics(SM_CXSCREEN);
    if (logical <= 0) return 0.0f;
    // The current mode's pixel width over the logical screen width: 2880 pixels over 1920 logical
    // gives 1.5. An unreadable mode or width gives 0.
    return (float)dm.dmPelsWidth / (float)logical;
}

CRect ScaleCaptureRect(const RECT& rc, BOOL bWin10, float s)
{
    // A scale of 0 or less (display mode unreadable) counts as 1.
    if (!bWin10 || s <= 0.0f || fabs(s - 1.0) < 0.00001) return CRect(rc);
    // Each side moves one pixel inward after scaling. With s = 1.5, (100,100,300,200) becomes
    // (151,151,449,299).
    return CRect((int)(rc.left * s + 1), (int)(rc.top * s + 1), (int)(rc.right * s - 1), (int)(rc.bottom * s - 1));
}

void FillGradientV(CDC* pDC, const RECT& rc, COLORREF top, COLORREF bottom)
{
    TRIVERTEX v[2];
    v[0].x = rc.left;
    v[0].y = rc.top;
    // COLORREF channels are 8 bits and TRIVERTEX channels 16, so each is shifted into the high
    // byte: 0xFF becomes 0xFF00.
    v[0].Red = (COLOR16)(GetRValue(top) << 8);
    v[0].Green = (COLOR16)(GetGValue(top) << 8);
    v[0].Blue = (COLOR16)(GetBValue(top) << 8);
    v[0].Alpha = 0;
    v[1].x = rc.right;
    v[1].y = rc.bottom;
    v[1].Red = (COLOR16)(GetRValue(bottom) << 8);
    v[1].Green = (COLOR16)(GetGValue(bottom) << 8);
    v[1].Blue = (COLOR16)(GetBValue(bottom) << 8);
    v[1].Alpha = 0;
    // Vertex 0 is the upper-left corner with the top colour and vertex 1 the lower-right with the
    // bottom colour. GRADIENT_FILL_RECT_V blends them from top to bottom.
    GRADIENT_RECT gr = {0, 1};
    pDC->GradientFill(v, 2, &gr, 1, GRADIENT_FILL_RECT_V);
}

namespace {
// When hi is below lo the result is lo, because the lower bound is tested first. The callers below
// pass hi no smaller than lo.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
}

void FitStoredFrame(int& x, int& y, int& nWidth, int& nHeight, int nMinWidth, int nBarHeight, int nPanelHeight,
                    const RECT& rcVirtual, const RECT& rcPrimary)
{
    const int kMinHeight = 60, kSides = 10;
    // Width never goes under 50, however small nMinWidth is.
    const int kMinWidth = nMinWidth > 50 ? nMinWidth : 50;
    // The 10 pixels are the frame's sides. The height limit leaves room for the bar and the panel.
    const int maxW = (rcVirtual.right - rcVirtual.left) - kSides;
    const int maxH = (rcVirtual.bottom - rcVirtual.top) - nBarHeight - nPanelHeight;
    // The upper bound falls back to the minimum when the virtual screen is smaller than it. So
    // with a virtual width of 3840, a stored 5000 becomes 3830.
    nWidth = Clamp(nWidth, kMinWidth, maxW > kMinWidth ? maxW : kMinWidth);
    nHeight = Clamp(nHeight, kMinHeight, maxH > kMinHeight ? maxH : kMinHeight);
    const int barW = nWidth + kSides;
    // The position is kept only when the bar, sides included, lies wholly inside the virtual
    // screen, which can start at negative coordinates.
    const bool onScreen = x >= rcVirtual.left && y >= rcVirtual.top && x + barW <= rcVirtual.right &&
                          y + nBarHeight <= rcVirtual.bottom;
    if (onScreen) return;
    // Otherwise the bar is pulled onto the primary screen. A bar wider than that screen is pinned
    // to its left or top edge.
    x = Clamp(x, rcPrimary.left, rcPrimary.right - barW > rcPrimary.left ? rcPrimary.right - barW : rcPrimary.left);
    y = Clamp(y, rcPrimary.top,
              rcPrimary.bottom - nBarHeight > rcPrimary.top ? rcPrimary.bottom - nBarHeight : rcPrimary.top);
}

CRect GetVirtualScreenRect()
{
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    // The origin is the upper-left corner of all monitors together and can be negative when a
    // monitor sits left of or above the primary one.
    return CRect(x, y, x + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), y + ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

CRect GetPrimaryScreenRect() { return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)); }

CRect GetWorkAreaAt(POINT pt)
{
    MONITORINFO mi;
    mi.cbSize = sizeof(mi);
    // The nearest monitor's work area comes first. If that fails, the system work area is used,
    // and then the full primary screen.
    if (::GetMonitorInfoW(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &mi)) return CRect(mi.rcWork);
    RECT rc;
    if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0)) return CRect(rc);
    return GetPrimaryScreenRect();
}

CRect PlaceInsideWorkArea(int x, int y, int nWidth, int nHeight, const RECT& rcWork)
{
    const int workW = rcWork.right - rcWork.left, workH = rcWork.bottom - rcWork.top;
    // The size is first cut to the work area so the clamps below always have hi at least lo. With
    // work (0,0,1920,1040), 800×600 at x=1500 moves to x=1120.
    const int w = nWidth < workW ? nWidth : workW, h = nHeight < workH ? nHeight : workH;
    x = Clamp(x, rcWork.left, rcWork.right - w);
    y = Clamp(y, rcWork.top, rcWork.bottom - h);
    return CRect(x, y, x + w, y + h);
}

namespace {
// Property name that marks a window as a frame part. Only its presence matters.
const WCHAR kFramePart[] = L"MirelantFramePart";

struct OwnedWindows {
    HWND hOwner;
    // EnumWindows visits top-level windows from the top of the z-order down, so both arrays keep
    // that order.
    CArray<HWND, HWND> parts, others;  // each in z-order, the top one first
};

BOOL CALLBACK CollectOwned(HWND hWnd, LPARAM lParam)
{
    OwnedWindows* p = (OwnedWindows*)lParam;
    // Only windows owned directly by hOwner are collected. Tagged ones go to parts and the rest to
    // others.
    if (::GetWindow(hWnd, GW_OWNER) == p->hOwner) (::GetPropW(hWnd, kFramePart) ? p->parts : p->others).Add(hWnd);
    return TRUE;
}
}  // namespace

// A non-null value is stored so that GetPropW in CollectOwned reads the tag as true.
void MarkFramePart(HWND hWnd) { ::SetPropW(hWnd, kFramePart, (HANDLE)1); }

// The window into a band (HWND_TOPMOST, HWND_NOTOPMOST, or HWND_TOP for the one it is in) with
// nFlags, and the windows it owns after it, above it: its frame parts first, then the others,
// each in the order they had but for the active one, which goes on top.
static void PlaceInBand(HWND hWnd, HWND hBand, UINT nFlags)
{
    if (!::IsWindow(hWnd)) return;
    OwnedWindows owned;
    owned.hOwner = hWnd;
    ::EnumWindows(CollectOwned, (LPARAM)&owned);
    // The active one of the others (or the one that owns it) goes over the rest, as activating
    // it does elsewhere: Wine shows a window owned by a topmost one right over its owner.
    HWND hActive = ::GetForegroundWindow();
    while (hActive && ::GetWindow(hActive, GW_OWNER) != hWnd) hActive = ::GetWindow(hActive, GW_OWNER);
    // The search starts at 1 because the window at 0 is already on top.
    for (INT_PTR i = 1; hActive && i < owned.others.GetSize(); i++)
        if (owned.others[i] == hActive) {
            owned.others.RemoveAt(i);
            owned.others.InsertAt(0, hActive);
            break;
        }
    // The others come before the parts, so the frame's parts end up beneath the other owned
    // windows.
    CArray<HWND, HWND> list;  // top first: the others over the frame's parts
    list.Append(owned.others);
    list.Append(owned.parts);
    // Owned for the moment by no one, the window moves alone and first on the display too; then
    // its windows follow it, above it, each put on top in turn, the lowest first.
    for (INT_PTR i = 0; i < list.GetSize(); i++) ::SetWindowLongPtrW(list[i], GWLP_HWNDPARENT, 0);
    ::SetWindowPos(hWnd, hBand, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | nFlags);
    // Walking from the end places the lowest first. Each later window then goes above it, leaving
    // list[0] on top. The owner is restored right after each move.
    for (INT_PTR i = list.GetSize() - 1; i >= 0; i--) {
        ::SetWindowPos(list[i], hBand, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SetWindowLongPtrW(list[i], GWLP_HWNDPARENT, (LONG_PTR)hWnd);
    }
}

void ShowMemoryMessage(UINT nID, unsigned long long nNeededBytes, unsigned long long nAvailableBytes)
{
    // ~0ull asks for the current budget instead of a passed value.
    if (nAvailableBytes == ~0ull) nAvailableBytes = CxMemoryBudget();
    // Bytes become megabytes by shifting right 20 bits, so 3 GiB shows as 3072. The result is
    // capped to fit the unsigned format argument.
    const unsigned long long available = nAvailableBytes >> 20;
    CString format;
    format.LoadString(nID);
    WCHAR text[512];
    ::wsprintfW(text, format, CxMegabytes(nNeededBytes), available > UINT32_MAX ? UINT32_MAX : (unsigned)available);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void ShowLoadFaultMessage(int nFault, unsigned long long nNeededBytes)
{
    // Only CXLOAD_NO_MEMORY gets the memory message. CXLOAD_NOT_IMAGE gets the not-a-picture text,
    // and every other fault gets the incomplete-file text.
    if (nFault == CXLOAD_NO_MEMORY) ShowMemoryMessage(IDS_NO_MEMORY_IMPORT, nNeededBytes);
    else AfxMessageBox(nFault == CXLOAD_NOT_IMAGE ? IDS_NOT_A_PICTURE : IDS_FILE_INCOMPLETE, MB_OK);
}

BOOL IsFrameSizeAllowed(unsigned nWidth, unsigned nHeight)
{
    // Each side may go up to libwebp's WEBP_MAX_DIMENSION, which is inclusive.
    return nWidth <= WEBP_MAX_DIMENSION && nHeight <= WEBP_MAX_DIMENSION;
}

void ShowTooLargeMessage(unsigned nWidth, unsigned nHeight)
{
    CString format;
    format.LoadString(IDS_PICTURE_TOO_LARGE);
    WCHAR text[512];
    ::wsprintfW(text, format, nWidth, nHeight, (unsigned)WEBP_MAX_DIMENSION);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Flags of 0 let SetWindowPos activate the window as it moves into the band.
void SetWindowTopmost(HWND hWnd, BOOL bTopmost) { PlaceInBand(hWnd, bTopmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0); }

void RestackWithOwned(HWND hWnd)
{
    // The window stays in the band it is in: HWND_TOP raises it within that band without
    // activating it, and its owned windows follow above it.
    PlaceInBand(hWnd, (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP, SWP_NOACTIVATE);
}

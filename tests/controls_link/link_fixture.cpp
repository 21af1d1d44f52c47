/*
 * Backs the link tests with real windows and scoped process-wide overrides. The host window
 * creates STATIC children at fixed screen places and subclasses them into the link objects.
 * PaintControl sends a control its erase and paint messages against a 32-bit memory bitmap and
 * reads the pixels back as COLORREFs. PointerTo moves the cursor and checks it through a posted
 * probe message. CUrlSeams swaps the hyperlink's shell and program hooks for recorders, and
 * CTestClassesRoot redirects HKEY_CLASSES_ROOT to a scratch key. Each of those two restores the
 * old state in its destructor, so its lifetime bounds one test case.
 */
#include "link_fixture.h"

CLinkHost::CLinkHost()
{
    // The class brush is the button face, so any pixel the host paints itself is COLOR_BTNFACE,
    // the colour IsBlendOf expects around the glyphs.
    LPCWSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(NULL, (LPCWSTR)IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    // Topmost and visible at a fixed screen place, so the screen points used by PointerTo fall on
    // this window and its children.
    m_wnd.CreateEx(WS_EX_TOPMOST, cls, L"links", WS_POPUP | WS_VISIBLE, kLeft, kTop, kWidth, kHeight, NULL, NULL);
    ::UpdateWindow(m_wnd.m_hWnd);
}

CLinkHost::~CLinkHost()
{
    // A failed CreateEx leaves m_hWnd NULL, and nothing is destroyed then.
    if (m_wnd.m_hWnd) m_wnd.DestroyWindow();
}

HWND CLinkHost::AddStatic(CWnd& link, LPCWSTR lpszText, DWORD dwStyle, const RECT& rc, UINT nID)
{
    // rc is given as corners and converted to width and height, e.g. (10,10,300,60) becomes 290 by
    // 50.
    HWND h = ::CreateWindowExW(0, L"STATIC", lpszText, WS_CHILD | WS_VISIBLE | dwStyle, rc.left, rc.top,
                               rc.right - rc.left, rc.bottom - rc.top, m_wnd.m_hWnd, (HMENU)(UINT_PTR)nID, NULL, NULL);
    // On failure nothing is subclassed and the link object stays unattached.
    if (!h) return NULL;
    // Dialogs give their controls the dialog font.
    ::SendMessageW(h, WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), FALSE);
    // The font is set before subclassing, so the link finds it when it builds its normal and
    // underlined fonts. The BOOL result of SubclassWindow is not checked; callers only see the
    // HWND.
    link.SubclassWindow(h);
    return h;
}

CRect CLinkHost::ChildRect(const CWnd& child) const
{
    // GetWindowRect fills screen coordinates. MapWindowPoints then treats the CRect as two POINTs,
    // its two corners, and moves both into host client coordinates.
    CRect rc;
    ::GetWindowRect(child.m_hWnd, &rc);
    ::MapWindowPoints(NULL, m_wnd.m_hWnd, (LPPOINT)&rc, 2);
    return rc;
}

int CPainted::Count(COLORREF c) const
{
    int n = 0;
    // The comparison adds 1 for each exact match and 0 otherwise. Blended edge pixels never count.
    for (COLORREF p : px) n += p == c;
    return n;
}

int CPainted::LongestRun(COLORREF c) const
{
    int best = 0;
    for (int y = 0; y < h; y++) {
        // The run resets at each row start, so a run never continues from the end of one row into
        // the next.
        int run = 0;
        for (int x = 0; x < w; x++) {
            // For a row B B x B B B the run goes 1,2,0,1,2,3, so best becomes 3.
            run = At(x, y) == c ? run + 1 : 0;
            if (run > best) best = run;
        }
    }
    return best;
}

CPainted PaintControl(HWND hWnd)
{
    CPainted p;
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    p.w = rc.right;
    p.h = rc.bottom;
    // An empty client area returns w and h with no pixels at all.
    if (p.w <= 0 || p.h <= 0) return p;
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = p.w;
    // A negative height makes the DIB top-down, so row 0 of the bits is the top row and At(x, y)
    // indexes y * w + x directly.
    bi.bmiHeader.biHeight = -p.h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = NULL;
    HDC hdc = ::CreateCompatibleDC(NULL);
    HBITMAP hbm = ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    // The control draws into the DIB through this memory DC, never to the screen.
    HGDIOBJ old = ::SelectObject(hdc, hbm);
    // Magenta shows what nobody painted.
    HBRUSH hbr = ::CreateSolidBrush(RGB(255, 0, 255));
    ::FillRect(hdc, &rc, hbr);
    ::DeleteObject(hbr);
    ::SendMessageW(hWnd, WM_ERASEBKGND, (WPARAM)hdc, 0);
    ::SendMessageW(hWnd, WM_PAINT, (WPARAM)hdc, 0);
    ::GdiFlush();
    // Each 32-bit pixel holds blue in the low byte and red in bits 16 to 23. COLORREF stores red
    // in the low byte, so the bytes are swapped. For example, 0x00FF0000 becomes RGB(255,0,0).
    const DWORD* src = (const DWORD*)bits;
    // The size is computed in size_t, so w * h does not overflow int before the resize.
    p.px.resize((size_t)p.w * p.h);
    for (size_t i = 0; i < p.px.size(); i++) {
        DWORD v = src[i];
        p.px[i] = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    ::SelectObject(hdc, old);
    ::DeleteObject(hbm);
    ::DeleteDC(hdc);
    return p;
}

BOOL PointerTo(HWND hWndQueue, POINT ptScreen)
{
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    // The probe is posted after SetCursorPos, so the message carries the new position. Removing it
    // makes that position the one GetMessagePos returns.
    const UINT kProbe = WM_APP + 77;
    ::PostMessageW(hWndQueue, kProbe, 0, 0);
    MSG msg;
    // FALSE when the probe cannot be taken back from this window's queue.
    if (!::PeekMessageW(&msg, hWndQueue, kProbe, kProbe, PM_REMOVE)) return FALSE;
    DWORD pos = ::GetMessagePos();
    // The casts to short keep negative coordinates, such as those of a monitor left of the
    // primary, negative.
    return (short)LOWORD(pos) == ptScreen.x && (short)HIWORD(pos) == ptScreen.y;
}

LOGFONTW WindowFont(HWND hWnd)
{
    LOGFONTW lf;
    // The zero fill makes a window without a font report an all-zero LOGFONT, so lfUnderline reads
    // 0.
    ZeroMemory(&lf, sizeof(lf));
    HFONT h = (HFONT)::SendMessageW(hWnd, WM_GETFONT, 0, 0);
    if (h) ::GetObjectW(h, sizeof(lf), &lf);
    return lf;
}

std::vector<CUrlSeams::ShellCall> CUrlSeams::s_shell;
std::vector<CUrlSeams::RunCall> CUrlSeams::s_run;
INT_PTR CUrlSeams::s_shellResult = 0;
UINT CUrlSeams::s_runResult = 0;

namespace {
HINSTANCE FakeShellOpen(LPCWSTR lpszUrl, int nShowCmd)
{
    // Each call is logged in UTF-8 so the tests can compare against narrow literals.
    CUrlSeams::s_shell.push_back({U8(lpszUrl), nShowCmd});
    return (HINSTANCE)CUrlSeams::s_shellResult;
}

UINT FakeRunProgram(LPCWSTR lpszProgram, LPCWSTR lpszCommandLine, int nShowCmd)
{
    // The command line is stored both as UTF-8 for comparison and as the wide CString, which
    // SplitCommandLine takes.
    CUrlSeams::s_run.push_back({U8(lpszProgram), U8(lpszCommandLine), CString(lpszCommandLine), nShowCmd});
    return CUrlSeams::s_runResult;
}

// Lives under HKEY_CURRENT_USER, where the process can create and delete it.
const WCHAR kScratchKey[] = L"Software\\Mirelant tests\\ClassesRoot";
}  // namespace

CUrlSeams::CUrlSeams(INT_PTR shellResult, UINT runResult)
    : m_oldShell(CHyperLink::s_pfnShellOpen), m_oldRun(CHyperLink::s_pfnRunProgram)
{
    // Clearing here gives each seam object empty logs, even after an earlier test left entries.
    s_shell.clear();
    s_run.clear();
    s_shellResult = shellResult;
    s_runResult = runResult;
    CHyperLink::s_pfnShellOpen = FakeShellOpen;
    CHyperLink::s_pfnRunProgram = FakeRunProgram;
}

CUrlSeams::~CUrlSeams()
{
    CHyperLink::s_pfnShellOpen = m_oldShell;
    CHyperLink::s_pfnRunProgram = m_oldRun;
}

const WCHAR CTestClassesRoot::kHtmlClass[] = L"mirelant.testhtml";

CTestClassesRoot::CTestClassesRoot() : m_hKey(NULL)
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kScratchKey);
    ::RegCreateKeyExW(HKEY_CURRENT_USER, kScratchKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &m_hKey, NULL);
    ::RegOverridePredefKey(HKEY_CLASSES_ROOT, m_hKey);
}

CTestClassesRoot::~CTestClassesRoot()
{
    ::RegOverridePredefKey(HKEY_CLASSES_ROOT, NULL);
    // The override was already dropped, so HKEY_CLASSES_ROOT no longer maps to this key when it is
    // closed and its tree deleted.
    if (m_hKey) ::RegCloseKey(m_hKey);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kScratchKey);
}

BOOL CTestClassesRoot::SetValue(LPCWSTR lpszSubKey, DWORD dwType, const void* pData, DWORD cbData)
{
    HKEY hSub = NULL;
    // RegCreateKeyExW creates any missing intermediate keys, so a path such as
    // class\shell\open\command can be written in one call.
    if (::RegCreateKeyExW(m_hKey, lpszSubKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hSub, NULL) != ERROR_SUCCESS)
        return FALSE;
    // A NULL value name writes the key's default value, the one file associations read.
    LONG rc = ::RegSetValueExW(hSub, NULL, 0, dwType, (const BYTE*)pData, cbData);
    ::RegCloseKey(hSub);
    return rc == ERROR_SUCCESS;
}

BOOL CTestClassesRoot::SetText(LPCWSTR lpszSubKey, LPCWSTR lpszValue, DWORD dwType)
{
    // The byte count includes the terminator. For example, "abc" gives (3 + 1) * 2 = 8 bytes.
    return SetValue(lpszSubKey, dwType, lpszValue, (lstrlenW(lpszValue) + 1) * sizeof(WCHAR));
}

BOOL CTestClassesRoot::SetHtmlHandler(LPCWSTR lpszHandler, DWORD dwType)
{
    CString strKey = CString(kHtmlClass) + L"\\shell\\open\\command";
    // .htm gets the class name first, and && skips the command when that write fails.
    return SetText(L".htm", kHtmlClass) && SetText(strKey, lpszHandler, dwType);
}

std::vector<std::string> SplitCommandLine(LPCWSTR lpszCommandLine)
{
    std::vector<std::string> args;
    int n = 0;
    // On failure argv is NULL, and the loop and the free are both skipped, giving an empty vector.
    LPWSTR* argv = ::CommandLineToArgvW(lpszCommandLine, &n);
    for (int i = 0; argv && i < n; i++) args.push_back(U8(argv[i]));
    if (argv) ::LocalFree(argv);
    return args;
}

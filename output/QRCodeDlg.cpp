#ifndef NOMINMAX
#define NOMINMAX  // Winsock's headers pull in the min/max macros
#endif
#include <winsock2.h>
#include "QRCodeDlg.h"
#include "ximage.h"
#include <string.h>
#include "native_begin.h"
#include <qrencode.h>
#include "native_end.h"

IMPLEMENT_DYNAMIC(CQRCodeDlg, CDialog)

BEGIN_MESSAGE_MAP(CQRCodeDlg, CDialog)
    ON_BN_CLICKED(IDC_QR_GENERATE, OnGenerate)
    ON_MESSAGE(UM_SEND_PROGRESS, OnSendProgress)
    ON_MESSAGE(UM_SEND_LISTENING, OnSendListening)
    ON_MESSAGE(UM_SEND_FINISHED, OnSendFinished)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
const UINT_PTR kStartTimer = 1;
// Ends a transfer the user asked to close that has not ended by itself.
const UINT_PTR kEndTimer = 2;

// The four bytes a.b.c.d of a dotted address; FALSE when it is not one.
BOOL ParseIp(const char* pszIp, BYTE (&b)[4])
{
    if (!pszIp || !*pszIp) return FALSE;
    unsigned long v = inet_addr(pszIp);
    if (v == INADDR_NONE && strcmp(pszIp, "255.255.255.255") != 0) return FALSE;
    memcpy(b, &v, 4);  // network order: a first
    return TRUE;
}

// Where the hook below puts the wait box that this thread is opening.
thread_local HWND* t_phWaitBox = NULL;

LRESULT CALLBACK FindWaitBox(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && t_phWaitBox && !*t_phWaitBox) {
        WCHAR cls[16] = {0};
        ::GetClassNameW((HWND)wParam, cls, 16);
        if (lstrcmpW(cls, L"#32770") == 0) *t_phWaitBox = (HWND)wParam;
    }
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}
}

CQRCodeDlg::CQRCodeDlg(CWnd* pParent, CString strPath)
    : CDialog(IDD, pParent), m_nState(-1), m_strPath(strPath), m_nFileSize(0), m_nPort(8888), m_pQrImage(NULL),
      m_bWsa(FALSE), m_bEndAsked(FALSE), m_hWaitBox(NULL), m_bSent(FALSE)
{
    memset(m_szIp, 0, sizeof(m_szIp));
}

CQRCodeDlg::~CQRCodeDlg()
{
    m_sockThread.Stop();
    delete m_pQrImage;
    if (m_bWsa) WSACleanup();
}

void CQRCodeDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CQRCodeDlg::IsFontFile(LPCWSTR pszPath)
{
    CString ext = CString(pszPath).Right(4);
    ext.MakeLower();
    return ext == L".ttf" || ext == L".ttc" || ext == L".otf";
}

BOOL CQRCodeDlg::IsLanAddress(const char* pszIp)
{
    BYTE b[4];
    if (!ParseIp(pszIp, b)) return FALSE;
    return b[0] == 10 || (b[0] == 172 && b[1] >= 16 && b[1] <= 31) || (b[0] == 192 && b[1] == 168) ||
           (b[0] == 169 && b[1] == 254);
}

void CQRCodeDlg::BuildPayload(char (&out)[96], const char* pszIp, int nPort, LPCWSTR pszPath)
{
    memset(out, 0, sizeof(out));
    BYTE b[4] = {255, 255, 255, 255};
    ParseIp(pszIp, b);
    unsigned n = b[0] + 256u * b[1] + 65536u * b[2] + 16777216u * b[3];
    wsprintfA(out, "%10u%4u", n, (unsigned)nPort);
    int used = lstrlenA(out);
    if (!IsFontFile(pszPath)) {
        lstrcpynA(out + used, "00", sizeof(out) - used);
        return;
    }
    CString path(pszPath);
    int slash = path.ReverseFind(L'\\');
    int slash2 = path.ReverseFind(L'/');
    if (slash2 > slash) slash = slash2;
    CString name = path.Mid(slash + 1);
    CString::Utf8 utf8 = name.ToUtf8();
    const char* s = utf8;
    int room = (int)sizeof(out) - 1 - used;
    int len = lstrlenA(s);
    if (len > room) {
        // Cut before a UTF-8 continuation byte never: keep whole characters.
        len = room;
        while (len > 0 && ((BYTE)s[len] & 0xC0) == 0x80) len--;
    }
    memcpy(out + used, s, len);
    out[used + len] = 0;
}

CxImage* CQRCodeDlg::RenderQrImage(const char* pszText)
{
    QRcode* code = QRcode_encodeString(pszText, 0, QR_ECLEVEL_H, QR_MODE_8, 1);
    if (!code) return NULL;
    int w = code->width;
    CxImage* img = new CxImage;
    if (w <= 0 || !img->Create(8 * w, 8 * w, 24, CXIMAGE_FORMAT_BMP)) {
        delete img;
        QRcode_free(code);
        return NULL;
    }
    for (int y = 0; y < 8 * w; y++) {
        // rows of the kit run from the bottom; module row 0 is the top
        BYTE* row = img->GetBits(8 * w - 1 - y);
        memset(row, 0xFF, 24 * w);
        const unsigned char* modules = code->data + (y / 8) * w;
        for (int x = 0; x < w; x++)
            if (modules[x] & 1) memset(row + 24 * x, 0, 24);
    }
    QRcode_free(code);
    return img;
}

void CQRCodeDlg::MakeQrImage()
{
    char text[96];
    BuildPayload(text, m_szIp, m_nPort, m_strPath);
    CxImage* img = RenderQrImage(text);
    if (!img) return;  // no picture; the server keeps waiting
    delete m_pQrImage;
    m_pQrImage = img;
    if (m_hWnd) Invalidate(FALSE);
}

void CQRCodeDlg::GetOfferedAddresses(std::vector<std::string>& out)
{
    // Winsock's own gethostname: the headers give the C library's under Winelib.
    typedef int(WINAPI * GetHostNameFn)(char*, int);
    GetHostNameFn getHostName = (GetHostNameFn)GetProcAddress(GetModuleHandleW(L"ws2_32.dll"), "gethostname");
    char host[128];
    if (!getHostName || getHostName(host, sizeof(host)) != 0) return;
    hostent* he = gethostbyname(host);
    if (!he || he->h_addrtype != AF_INET) return;
    for (int i = 0; he->h_addr_list[i]; i++) {
        in_addr a;
        memcpy(&a, he->h_addr_list[i], sizeof(a));
        const char* dotted = inet_ntoa(a);
        if (dotted && IsLanAddress(dotted)) out.push_back(dotted);
    }
}

BOOL CQRCodeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    WSADATA wsa;
    m_bWsa = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
    CComboBox* list = (CComboBox*)GetDlgItem(IDC_QR_IPLIST);
    if (!m_bWsa) {
        GetDlgItem(IDC_QR_GENERATE)->EnableWindow(FALSE);
        return FALSE;
    }
    std::vector<std::string> addrs;
    GetOfferedAddresses(addrs);
    for (size_t i = 0; i < addrs.size(); i++) {
        CA2W wide(addrs[i].c_str(), CP_OEMCP);
        list->AddString(wide);
    }
    if (addrs.empty()) {
        // Nothing to offer the phone: say so instead of an empty choice.
        CString none;
        if (none.LoadString(IDS_QR_NO_ADDRESS)) SetDlgItemText(IDC_QR_IPLABEL, none);
        GetDlgItem(IDC_QR_IPLIST)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_QR_GENERATE)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_QR_GENERATE)->EnableWindow(FALSE);
        return FALSE;
    }
    list->SetCurSel(0);
    if (addrs.size() == 1) {
        GetDlgItem(IDC_QR_IPLIST)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_QR_IPLABEL)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_QR_GENERATE)->ShowWindow(SW_HIDE);
        SetTimer(kStartTimer, 100);
    }
    return TRUE;
}

void CQRCodeDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kStartTimer) {
        KillTimer(kStartTimer);
        OnGenerate();
        return;
    }
    if (nIDEvent == kEndTimer) {
        KillTimer(kEndTimer);
        if (m_nState == 0) {
            m_sockThread.Stop();  // posts nothing more
            OnSendFinished(0, 0);
        }
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CQRCodeDlg::OnGenerate()
{
    if (m_sockThread.IsRunning() || m_nState != -1) return;
    GetDlgItem(IDC_QR_GENERATE)->EnableWindow(FALSE);
    CString text;
    GetDlgItemText(IDC_QR_IPLIST, text);
    CW2A ip(text, CP_OEMCP);
    if (!((LPSTR)ip)[0]) return;
    m_nFileSize = GetFileLength(m_strPath);
    m_sockThread.SetNotifyWindow(m_hWnd);
    m_sockThread.SetTarget(m_strPath, ip);
    memset(m_szIp, 0, sizeof(m_szIp));
    lstrcpynA(m_szIp, ip, sizeof(m_szIp));
    if (!m_sockThread.Start()) PostMessage(UM_SEND_FINISHED, 0, 0);
}

LRESULT CQRCodeDlg::OnSendProgress(WPARAM, LPARAM lParam)
{
    if (m_nState == 1) return 0;
    unsigned sent = (unsigned)lParam;
    unsigned size = (unsigned)m_nFileSize;
    CString caption;
    caption.Format(L"正在传输文件。已发送 %u 字节, 剩余 %u 字节", sent, size > sent ? size - sent : 0u);
    SetWindowText(caption);
    m_nState = 0;
    return 0;
}

LRESULT CQRCodeDlg::OnSendListening(WPARAM, LPARAM lParam)
{
    m_nPort = (int)lParam;
    MakeQrImage();
    return 0;
}

LRESULT CQRCodeDlg::OnSendFinished(WPARAM, LPARAM lParam)
{
    if (m_nState == 1) return 0;
    m_nState = 1;
    m_bSent = lParam != 0;
    if (m_hWaitBox) {
        // The wait is over: the box goes first, and OnCancel shows the result once it has.
        ::EndDialog(m_hWaitBox, IDOK);
        return 0;
    }
    ShowResult();
    return 0;
}

void CQRCodeDlg::ShowResult()
{
    MessageBox(m_bSent ? L"文件传输成功" : L"文件传输异常", NULL, MB_OK);
    OnCancel();
}

void CQRCodeDlg::ShowWaitBox()
{
    HHOOK hook = ::SetWindowsHookExW(WH_CBT, FindWaitBox, NULL, ::GetCurrentThreadId());
    t_phWaitBox = &m_hWaitBox;
    MessageBox(L"正在传输文件，请稍候", NULL, MB_OK);
    t_phWaitBox = NULL;
    m_hWaitBox = NULL;
    if (hook) ::UnhookWindowsHookEx(hook);
}

void CQRCodeDlg::OnCancel()
{
    if (m_nState == 0) {
        // The dialog stays while the transfer runs, but no longer than the send time-out.
        if (!m_bEndAsked) SetTimer(kEndTimer, m_sockThread.m_nSendTimeoutMs);
        m_bEndAsked = TRUE;
        if (m_hWaitBox) return;
        ShowWaitBox();
        if (m_nState == 1) ShowResult();  // the transfer ended while the box was up
        return;
    }
    // The server's waits look at the stop request, so this returns at once, also before
    // the server has reported its port.
    m_sockThread.Stop();
    CDialog::OnCancel();
}

void CQRCodeDlg::OnDestroy()
{
    m_sockThread.Stop();
    CDialog::OnDestroy();
    delete m_pQrImage;
    m_pQrImage = NULL;
    if (m_bWsa) WSACleanup();
    m_bWsa = FALSE;
}

void CQRCodeDlg::OnPaint()
{
    CPaintDC dc(this);
    if (!m_pQrImage || !m_pQrImage->IsValid()) return;
    CRect rc;
    GetClientRect(&rc);
    int w = (int)m_pQrImage->GetWidth();
    int h = (int)m_pQrImage->GetHeight();
    int x = (rc.Width() - w) / 2;
    int y = (rc.Height() * 5 / 4 - h) / 2;
    // a picture taller than the room below the centre stays whole at the bottom
    if (y + h > rc.Height()) y = rc.Height() - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    m_pQrImage->Draw(dc.GetSafeHdc(), x, y, -1, -1, NULL, false);
}

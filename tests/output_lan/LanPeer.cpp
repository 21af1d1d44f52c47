#include "LanPeer.h"
#include "SockThread.h"
#include "Pump.h"

CReportWindow::CReportWindow()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"LanReportWindow";
    RegisterClassW(&wc);
    m_hWnd = CreateWindowW(L"LanReportWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
}

CReportWindow::~CReportWindow()
{
    DestroyWindow(m_hWnd);
}

LRESULT CALLBACK CReportWindow::Proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    CReportWindow* self = (CReportWindow*)GetWindowLongPtrW(h, GWLP_USERDATA);
    if (self && m >= UM_SEND_PROGRESS && m <= UM_SEND_FINISHED) {
        self->m_reports.push_back({m, l});
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

LPARAM CReportWindow::First(UINT msg) const
{
    for (const LanReport& r : m_reports)
        if (r.msg == msg) return r.value;
    return -1;
}

int CReportWindow::Count(UINT msg) const
{
    int n = 0;
    for (const LanReport& r : m_reports) n += r.msg == msg;
    return n;
}

bool CReportWindow::WaitFor(UINT msg, DWORD timeoutMs)
{
    return PumpUntil([&] { return Count(msg) > 0; }, timeoutMs);
}

SOCKET ConnectLoopback(int port, DWORD recvTimeoutMs)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return s;
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    a.sin_port = htons((u_short)port);
    DWORD t = recvTimeoutMs;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&t, sizeof(t));
    if (connect(s, (sockaddr*)&a, sizeof(a)) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

std::string ReadToClose(SOCKET s, bool* pbReset)
{
    std::string out;
    std::vector<char> buf(65536);
    if (pbReset) *pbReset = false;
    for (;;) {
        int n = recv(s, &buf[0], (int)buf.size(), 0);
        if (n > 0) {
            out.append(&buf[0], n);
            continue;
        }
        if (n < 0 && pbReset) *pbReset = true;
        break;
    }
    return out;
}

SOCKET OccupyPort(int port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    a.sin_port = htons((u_short)port);
    if (bind(s, (sockaddr*)&a, sizeof(a)) != 0 || listen(s, 1) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

std::string MakeBytes(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; i++) {
        x = x * 1103515245u + 12345u;
        s[i] = (char)(x >> 16);
    }
    return s;
}

bool WriteBytes(const wchar_t* path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD w = 0;
    BOOL ok = bytes.empty() || WriteFile(h, bytes.data(), (DWORD)bytes.size(), &w, NULL);
    CloseHandle(h);
    return ok && w == bytes.size();
}

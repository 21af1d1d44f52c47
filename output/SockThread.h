// The LAN file server: listens on one local address, serves one request with a file's bytes.
#pragma once
#include <windows.h>

#define UM_SEND_PROGRESS (WM_USER + 310)   // lParam: bytes sent so far (0: the phone connected)
#define UM_SEND_LISTENING (WM_USER + 311)  // lParam: the port listened on
#define UM_SEND_FINISHED (WM_USER + 312)   // lParam: 1 the file was sent whole, 0 failure

// The ports tried, in order.
#define LAN_FIRST_PORT 8881
#define LAN_LAST_PORT 8890

// Sockets appear as UINT_PTR here so that this header needs no Winsock header.
class CSockThread {
public:
    CSockThread();
    virtual ~CSockThread();

    void SetNotifyWindow(HWND hWnd) { m_hNotifyWnd = hWnd; }
    // The path is cut to fit; the address is dotted IPv4.
    void SetTarget(LPCWSTR pszPath, const char* pszIp);
    // Starts the server thread (stopping a previous one first); FALSE when it cannot start.
    BOOL Start();
    // Asks the thread to end, waits for it and closes its handle. Every wait of the thread is
    // cut into short slices that look at this request, so the thread ends promptly.
    void Stop();
    BOOL IsRunning() const { return m_hThread != NULL; }

    // The thread body: the server of one connection. 0 after a served request, -1 on failure.
    virtual int Run();

    HANDLE m_hThread;
    DWORD m_nThreadId;
    HWND m_hNotifyWnd;
    WCHAR m_szPath[260];
    char m_szIp[32];

    // A send that makes no progress for this long fails the transfer.
    DWORD m_nSendTimeoutMs;
    // How long the phone may take to send its request.
    DWORD m_nRecvTimeoutMs;
    // Least time between two progress messages.
    DWORD m_nProgressIntervalMs;

private:
    static unsigned __stdcall ThreadEntry(void* p);
    // TRUE once Stop asked the thread to end (also reads a posted WM_QUIT).
    BOOL StopRequested();
    // Waits until s is readable (bRead) or writable; 1 ready, 0 time-out, -1 error or stop.
    int WaitSocket(UINT_PTR s, BOOL bRead, DWORD nTimeoutMs);
    // Sends all n bytes; FALSE on an error, a stop or a stalled peer.
    BOOL SendAll(UINT_PTR s, const char* p, int n);
    // Sends the file's bytes; FALSE unless every byte was read and sent.
    BOOL SendFile(UINT_PTR s);
    void Post(UINT msg, LPARAM lParam);
    // Closes the connection once the peer has had the last bytes; FALSE when it reset it.
    BOOL CloseGracefully(UINT_PTR s);

    volatile LONG m_nStop;
};

// Size in bytes (low 32 bits) of the file, opened for reading; 0 when it cannot be opened.
int GetFileLength(LPCWSTR pszPath);

// The LAN file server: listens on one local address, serves one request with a file's bytes.
#pragma once
#include <windows.h>

#define UM_SEND_PROGRESS (WM_USER + 310)   // lParam: bytes sent so far (0: the phone connected)
#define UM_SEND_LISTENING (WM_USER + 311)  // lParam: the port listened on
#define UM_SEND_FINISHED (WM_USER + 312)   // lParam: 1 the file was sent whole, 0 failure

// The least speed of a phone on WiFi, in bytes a second: slower transfers are ended.
#define LAN_FLOOR_BYTES_PER_SEC (16 * 1024)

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

    // A transfer whose socket takes no byte for this long fails; so does one the user asked to
    // close that has not ended this long after (see CQRCodeDlg::OnCancel).
    DWORD m_nSendTimeoutMs;
    // A transfer that has averaged fewer than LAN_FLOOR_BYTES_PER_SEC since its start, judged
    // from this long after the start on, fails.
    DWORD m_nFloorWindowMs;
    // How long the phone may take to send its request.
    DWORD m_nRecvTimeoutMs;
    // Least time between two progress messages (0: one per send the socket takes bytes from).
    DWORD m_nProgressIntervalMs;

private:
    static unsigned __stdcall ThreadEntry(void* p);
    // TRUE once Stop asked the thread to end (also reads a posted WM_QUIT).
    BOOL StopRequested();
    enum { kReadable = 1, kWritable = 2 };
    // Waits until s is ready for one of the events (kReadable, kWritable; the phone's end
    // counts as readable); the ready ones, 0 on time-out, -1 on an error or a stop.
    int WaitSocket(UINT_PTR s, int nEvents, DWORD nTimeoutMs);
    // Takes what the phone sent, without waiting: 1 it closed its side, -1 it reset the
    // connection, 0 it is still there.
    int ReadPeer(UINT_PTR s);
    // Counts n bytes the socket took at tick now; past the first few megabytes the socket
    // gets a larger send buffer.
    void Taken(UINT_PTR s, int n, DWORD now);
    // Sends all n bytes, reporting progress as the socket takes them; FALSE on an error, a stop,
    // a stalled or too slow phone, or one that ended its side first.
    BOOL SendAll(UINT_PTR s, const char* p, int n);
    // Sends the file's bytes; FALSE unless every byte was read and sent.
    BOOL SendFile(UINT_PTR s);
    void Post(UINT msg, LPARAM lParam);
    // After the last byte: ends the sending side and waits for the phone to close, as long as
    // a phone at the floor may take to read what the buffers still hold. TRUE only when it closed after that: then it has every byte. Closes the
    // connection, with a reset when FALSE.
    BOOL AwaitPhoneClose(UINT_PTR s);
    // Closes the connection with a reset: the phone sees an error, not an end of file.
    void Abort(UINT_PTR s);

    volatile LONG m_nStop;
    // What the socket took while sending: the tick of the last byte, the tick of the start,
    // the bytes since the start; the tick and the bytes of the last progress message.
    DWORD m_nLastTaken;
    DWORD m_nSendStart;
    ULONGLONG m_nTaken;
    DWORD m_nLastPost;
    ULONGLONG m_nReported;
};

// Size in bytes (low 32 bits) of the file, opened for reading; 0 when it cannot be opened.
int GetFileLength(LPCWSTR pszPath);

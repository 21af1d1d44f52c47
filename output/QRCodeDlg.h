// Sends one file (a GIF or a font) to the phone over the local network: the PC serves the
// file, and a QR code tells the phone where to fetch it.
#pragma once
#include <afxwin.h>
#include <string>
#include <vector>
#include "SockThread.h"
#include "DialogFontScaler.h"
#include "resource.h"

class CxImage;

class CQRCodeDlg : public CDialog {
    DECLARE_DYNAMIC(CQRCodeDlg)
public:
    enum { IDD = IDD_QRCODE };
    CQRCodeDlg(CWnd* pParent, CString strPath);
    ~CQRCodeDlg() override;

    // The QR text: address as a number in 10 columns, port in 4, then the font file's name
    // in UTF-8 or "00"; at most 95 bytes, cut between characters.
    static void BuildPayload(char (&out)[96], const char* pszIp, int nPort, LPCWSTR pszPath);
    // A path ending (case-blind) in .ttf, .ttc or .otf.
    static BOOL IsFontFile(LPCWSTR pszPath);
    // A private (10/8, 172.16/12, 192.168/16) or link-local (169.254/16) IPv4 address.
    static BOOL IsLanAddress(const char* pszIp);
    // The QR code of the text, 8 x 8 black pixels a dark module on white, no quiet zone;
    // made in memory. NULL when the text cannot be encoded.
    static CxImage* RenderQrImage(const char* pszText);
    // The picture of the current address, port and file, shown in the dialog.
    void MakeQrImage();

    int m_nState;  // -1 not connected, 0 transferring, 1 finished
    CString m_strPath;
    int m_nFileSize;
    char m_szIp[32];
    int m_nPort;
    CSockThread m_sockThread;
    CxImage* m_pQrImage;
    CDialogFontScaler m_fontScaler;

protected:
    // The addresses offered in the list: the machine's IPv4 addresses that a phone on the
    // same network can reach, in the order the system gives them.
    virtual void GetOfferedAddresses(std::vector<std::string>& out);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnGenerate();
    afx_msg LRESULT OnSendProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSendListening(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSendFinished(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    BOOL m_bWsa;        // WSAStartup succeeded
    BOOL m_bEndAsked;   // the user asked to close during the transfer
    HWND m_hWaitBox;    // "please wait" while it is up
    BOOL m_bSent;       // the result of the ended transfer

private:
    // "Please wait" until the user dismisses it or the transfer ends, whichever comes first.
    void ShowWaitBox();
    // The transfer's result message, then the dialog closes.
    void ShowResult();
};

// The GIF preview: the animation in the web-browser control with its size below, and what
// can be done with the file (save a copy, copy the picture, send it to the phone, help pages,
// back to the editor). Modeless: created once, then NewTempName, the GIF written to m_strPath,
// ShowGif for each result.
#pragma once
#include <afxwin.h>
#include "ButtonST.h"
#include "DialogFontScaler.h"
#include "FontStatic.h"
#include "Gifexplorer.h"
#include "resource.h"

class CPreviewDlg : public CDialog {
    DECLARE_DYNAMIC(CPreviewDlg)
public:
    enum { IDD = IDD_PREVIEW_GIF };
    explicit CPreviewDlg(CWnd* pParent = NULL);
    ~CPreviewDlg() override;

    // A fresh temporary GIF path in m_strPath for the next file to show, its file made new
    // (empty); FALSE, with m_strPath empty, when none could be made. The previous temporary
    // file of this dialog (never the recording window's result) is deleted.
    BOOL NewTempName();
    // The size text, then (when hidden) the dialog sized for a w x h picture and shown.
    void ShowResult(int w, int h, float kb);
    // Loads the file at m_strPath into the browser, then ShowResult with its size.
    void ShowGif(int w, int h);
    // The commands of the Save menu.
    void SaveCopy();
    void CopyToClipboard();
    void Upload();
    void RunSaveCommand(UINT nCmd);
    void RunHelpCommand(UINT nCmd);
    // TRUE when m_strPath is the temporary file this dialog named, the only file it deletes.
    BOOL OwnsFile() const;
    // Deletes that file, if it is one; it is not the dialog's any more.
    void DeleteOwnFile();

    CString m_strPath;
    CFontStatic m_stSize;
    CGifexplorer m_browser;
    CButtonST m_btnSave;
    CButtonST m_btnHelp;
    CButtonST m_btnEdit;
    CDialogFontScaler m_fontScaler;

protected:
    // Seams of the actions that leave the program: the save dialog, opening a page or a tool.
    virtual BOOL ChooseSavePath(CString& strPath);
    virtual void OpenShell(LPCWSTR pszFile, LPCWSTR pszParams, int nShow);
    virtual void RunEditor();
    virtual void RunQrCode();
    // The recording window's rectangle, its capture area's height and whether it is minimised.
    virtual void GetRecordingPlace(CRect& rcWindow, int& nCaptureHeight, BOOL& bIconic);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSaveMenu();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnClose();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnDestroy();
    afx_msg void OnHelpMenu();
    afx_msg void OnEdit();
    void Layout();
    // The menu's first popup tracked upward from the button's top-left corner; the command.
    UINT TrackMenuAt(UINT nMenu, CWnd& button);

    CString m_strTempFile;  // the file NewTempName made, while it is the dialog's
    BOOL m_bOwnerHid = FALSE;  // hidden with its minimised owner, shown again with it
    DECLARE_MESSAGE_MAP()
};

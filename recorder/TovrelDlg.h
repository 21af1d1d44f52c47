// The recording window: the frame around the capture area, and the program's command centre.
#pragma once
#include <afxwin.h>
#include "GifThread.h"
#include "ButtonST.h"
#include "MyBitmapButton.h"
#include "DialogFontScaler.h"
#include "UIScale.h"
#include "resource.h"
#include <functional>

#define UM_LAYOUT_BORDERS (WM_USER + 101)  // wParam new capture-area height, 0 to keep
#define UM_FRAME_ON_TOP (WM_USER + 102)    // posted when a click or an activation may have covered the frame

// The More menu's frame-rate command that carries the radio mark for a rate (20 for any other).
UINT RateCommand(int nRate);
// An imported frame's delay in hundredths of a second: below 1 becomes 5.
int ImportDelay(int nHundredths);
class CProgressWnd;

// A BGRA canvas (rows from the top) into a 24-bit image of its size (rows from the bottom);
// FALSE when the image is not that. With a progress window, a large canvas keeps the windows
// painted while it is copied.
BOOL CopyBgraToImage(const BYTE* pBgra, UINT nWidth, UINT nHeight, CxImage* pImage, CProgressWnd* pProgress = NULL);

class CBottomDialog;
class CPreviewWebpDlg;
class CPreviewDlg;
class CLeftDialog;
class CRightDialog;

class CTovrelDlg : public CDialog {
    DECLARE_DYNAMIC(CTovrelDlg)
public:
    enum { IDD = IDD_TOVREL_DIALOG };
    explicit CTovrelDlg(CWnd* pParent = NULL);

    HICON m_hIcon;
    CDialogFontScaler m_fontScaler;
    BYTE m_bWin10;
    float m_fDisplayScale;
    CRect m_rcCaptureArea;
    CPoint m_ptDragAnchor;
    BYTE m_bSizeLeft;
    BYTE m_bSizeRight;
    BYTE m_bSizeTop;
    BYTE m_bSizeTopLeft;
    BYTE m_bSizeTopRight;
    BYTE m_bBlink;
    CGifThread m_gifThread;
    CPreviewWebpDlg* m_pPreviewDlg;
    CPreviewDlg* m_pGifPreviewDlg;  // shows the GIF results
    CBottomDialog* m_pBottomDlg;
    CRightDialog* m_pRightDlg;
    CLeftDialog* m_pLeftDlg;
    int m_nState;  // 0 empty, 1 recording, 2 has frames, 3 encoding
    int m_nFrameCount;
    int m_nFramesLength;  // while recording: the hundredths recorded so far, as the capture thread reports
    // Hundredths of a second the panel shows: the recording's running figure while it records,
    // else what the frames in the store play.
    int FramesLength() const { return m_nState == 1 ? m_nFramesLength : m_gifThread.PlayLength(); }
    CString m_strResultFile;
    CMyBitmapButton m_btnOpen;
    CMyBitmapButton m_btnClose;
    CMyBitmapButton m_btnMinimize;
    CMyBitmapButton m_btnA;
    CButtonST m_btnStart;
    CButtonST m_btnEdit;
    CButtonST m_btnGenerate;
    CButtonST m_btnMore;

    // Places the three panels around the capture area (also called directly by the panels).
    LRESULT OnLayoutBorders(WPARAM wParam, LPARAM lParam);
    // Names a new result file, hands the output settings to the capture thread and starts encoding.
    void GenerateWebP();
    // The same for an animated GIF in the GIF preview's temporary file; the preview shows it.
    void GenerateGif();
    // TRUE when the output would differ from the plain frames: a caption on an included frame,
    // a filter, or a watermark switched on.
    BOOL NeedsCompositing() const;
    // TRUE when the road's output at the chosen output scale fits the memory budget, composited
    // or not (always for a GIF); otherwise says what it needs and what is free.
    BOOL OutputFits(int nRoad, BOOL bComposite);
    // The application's main window as the recording window, or NULL (e.g. in a sub-process).
    static CTovrelDlg* GetRecordingWindow();
    // TRUE while a recording, an encode or an import has the frames: the editor does not open
    // on them and no output starts. Every road that edits the frames or encodes asks this.
    BOOL IsBusy() const { return m_nState == 1 || m_nState == 3 || m_bImporting; }
    // The recording window's IsBusy; FALSE when there is none.
    static BOOL FramesBusy();
    // TRUE while a modal dialog or menu of the recording window is open: the editor (also the
    // one the GIF preview opens), the size dialog, the file dialogs, the message boxes. The
    // roads from outside it (drops, the open button, the More menu's imports and Generate GIF,
    // Start, Edit, Generate, the GIF preview's Edit, closing) do nothing then; the dialog's own
    // commands work as they do.
    BOOL ModalOpen() const;
    // The recording window's ModalOpen; FALSE when there is none.
    static BOOL FramesInModal();
    // Held while a modal dialog or menu of the recording window runs (pDlg may be NULL).
    class CModalScope {
    public:
        explicit CModalScope(CTovrelDlg* pDlg);
        ~CModalScope();
    private:
        CModalScope(const CModalScope&) = delete;
        CModalScope& operator=(const CModalScope&) = delete;
        CTovrelDlg* m_pDlg;
    };
    // Its frame store, or NULL when there is no recording window.
    static CGifThread* GetFrameStore();
    // The rectangle handed to the capture thread for the current capture area.
    CRect GetThreadCaptureRect() const;
    // The narrowest top bar that holds every toolbar button.
    int ToolbarWidth() const;
    // The top bar's buttons: the caption buttons (close, frame, minimize, open) from the right,
    // then the text buttons (start, edit, generate, more) from the left.
    enum { TOOLBAR_CAPTION_BUTTONS = 4, TOOLBAR_BUTTONS = 8 };
    void ToolbarButtons(CWnd* (&buttons)[TOOLBAR_BUTTONS]) const;
    // Where they go in a top bar cw wide, as OnSize places them.
    void ToolbarRects(int cw, CRect (&rects)[TOOLBAR_BUTTONS]) const;

    // The More menu (menu 140) with its marks set from the settings; the caller destroys it.
    static HMENU LoadMoreMenu();
    // Carries out one command the More menu returned (also those no item of it carries).
    void OnMoreCommand(UINT nCmd);
    // Importers: TRUE when the file's frames replaced the frame store. A refused or broken file
    // changes nothing; m_nImportFault tells which.
    BOOL ImportWebp(LPCTSTR pszPath);
    BOOL ImportGif(LPCTSTR pszPath);
    // The same through the GIF frame reader; no command uses it.
    BOOL ImportGifPictureEx(LPCTSTR pszPath);
    BOOL ImportStill(LPCTSTR pszPath);
    enum { IMPORT_OK, IMPORT_REFUSED, IMPORT_REPORTED };
    int m_nImportFault;  // IMPORT_REPORTED: a message was shown

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnStartStop();
    afx_msg void OnMore();
    afx_msg void OnMinimize();
    afx_msg void OnGenerate();
    afx_msg void OnEdit();
    afx_msg void OnOpenWebp();
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg LRESULT OnFrameCaptured(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCaptureStopped(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEncodeProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEncodeDone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLayoutBordersMsg(WPARAM wParam, LPARAM lParam) { return OnLayoutBorders(wParam, lParam); }
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // While the frame is topmost, or it or a window it owns is active: the top bar, its three
    // panels and then its other windows (previews, dialogs) put back on top of the display
    // without taking the activation. Without a window manager the display raises only the
    // window that is clicked or activated, whatever the topmost band says; Wine puts a window
    // the topmost frame owns, when it shows or is activated, right over the top bar, under the
    // panels.
    afx_msg LRESULT OnFrameOnTop(WPARAM wParam, LPARAM lParam);
    void PostFrameOnTop();
    // TRUE when the active window of the display is this window or one it owns (at any depth).
    BOOL OwnsForeground() const;

    // Zone of the top bar under a client point: 0 none, else one of the Zone values.
    int HitZone(CPoint point) const;
    void RepaintPanels();
    void SetTopmost(BOOL bTopmost);
    void StartRecording();
    void StopRecording();
    // The start button and the z-order of a window that does not record.
    void ShowStartButton();
    // Generate's command for a road: from a recording once it has stopped, then ContinueGenerate.
    void GenerateCommand(int nRoad);
    // Size dialog, then encoding; runs once the capture thread has confirmed a stop.
    void ContinueGenerate();
    // Hands the output settings to the capture thread and starts the road: the plain frames'
    // encoder for a WebP without bComposite (NeedsCompositing, as OutputFits was given), the
    // compositor and a writer otherwise. FALSE when the capture thread could not be asked.
    BOOL StartOutput(LPCWSTR pszPath, int nRoad, BOOL bComposite);
    // UM_ENCODE_DONE of a GIF: the GIF preview shows it, or the failure is reported.
    void OnGifDone(BOOL bWritten);

    // The editor on the frame store, out of the topmost band.
    virtual void RunEditor();
    // Imports are refused while recording, encoding or importing, and while a modal dialog is open.
    BOOL CanImport() const;
    // After an import attempt: the state follows the store; the editor opens after a success.
    // TRUE when the editor ran.
    BOOL FinishImport(BOOL bImported);
    // Replaces captions, frames, output scale and filter by the staged frames of w x h.
    void CommitImport(CxFrameArray& staged, int w, int h);
    // The import commands with their file dialogs, and the clipboard's GIF.
    void ImportFromFileDialog(UINT nCmd);
    void ImportGifFromClipboard();
    // Reads a GIF's n frames into the staged ones (and the size, when it knows better); returns
    // why when it stages none (CXLOAD_*), with the need for CXLOAD_NO_MEMORY.
    typedef std::function<int(long n, CProgressWnd&, CxFrameArray& staged, int& w, int& h, uint64_t& need)>
        GifFrameReader;
    // A GIF import: the judgement every GIF road gives the file (GifJudge.h), a progress window of
    // the frame count + nExtraSteps, read() filling the staged frames from the screen's size, then
    // the commit or the report.
    BOOL ImportGifFrames(LPCTSTR pszPath, int nExtraSteps, const GifFrameReader& read);
    // Message 151 for a broken file; the import counts as reported.
    void ReportBrokenFile();
    // After an import that refused the file as it is (IMPORT_REFUSED, nothing said): message nID,
    // that it is no animation of the kind asked for; the import counts as reported.
    void ReportNotAnimation(UINT nID = IDS_IMPORT_NOT_GIF);
    // The message for a refused file by its CXLOAD_* fault: the memory it needs, not a picture,
    // or 151 for a cut or damaged one.
    void ReportImportFault(int nFault, unsigned long long nNeededBytes);
    // TRUE, after saying so, for a picture with a side no frame can have; the import counts as
    // reported.
    BOOL RefuseTooLarge(unsigned nWidth, unsigned nHeight);

    BOOL m_bGeneratePending;  // Generate waits for the capture thread's stop report
    int m_nPendingRoad;       // the road Generate then takes
    int m_nRoad;              // the road of the running or last encode
    BOOL m_bImporting;
    BOOL m_bOnTopPosted;      // UM_FRAME_ON_TOP is on its way
    int m_nModal;             // modal dialogs and menus open (CModalScope)
    DECLARE_MESSAGE_MAP()
};

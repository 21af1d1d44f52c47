/*
 * Shows each generated GIF in a modeless dialog. The caller gets a new temporary path from
 * NewTempName, writes the GIF there, then calls ShowGif; ShowGif navigates the browser and passes
 * the size to ShowResult, which sizes and places the window only while it is hidden. The dialog
 * deletes only a file it named itself, which m_strTempFile tracks and which is checked against the
 * recording window's result file on close, on destroy and on each new name. The Save and Help
 * buttons open popup menus, and the command returned is dispatched by RunSaveCommand or
 * RunHelpCommand.
 */
#include "PreviewDlg.h"
#include "AddTextDlg.h"
#include "FileCopy.h"
#include "FrameFit.h"
#include "QRCodeDlg.h"
#include "TempResultFile.h"
#include "TovrelDlg.h"
#include "TovrelUtil.h"
#include "htmlcontrolrange.h"
#include <afxdlgs.h>
#include <mshtml.h>
#include <shellapi.h>

IMPLEMENT_DYNAMIC(CPreviewDlg, CDialog)

BEGIN_MESSAGE_MAP(CPreviewDlg, CDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_PREVIEWGIF_SAVE, OnSaveMenu)
    ON_WM_GETMINMAXINFO()
    ON_WM_CLOSE()
    ON_WM_SHOWWINDOW()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_PREVIEWGIF_HELP, OnHelpMenu)
    ON_BN_CLICKED(IDC_PREVIEWGIF_EDIT, OnEdit)
END_MESSAGE_MAP()

namespace {
// With no recording window this is empty, and OwnsFile's comparison against it then cannot match a
// non-empty path.
CString ResultFile()
{
    CTovrelDlg* rec = CTovrelDlg::GetRecordingWindow();
    return rec ? rec->m_strResultFile : CString();
}

// Null pointers are skipped and each pointer is cleared, so CopyToClipboard can release everything
// unconditionally after a failure at any step.
template <class T> void SafeRelease(T*& p)
{
    if (p) p->Release();
    p = NULL;
}

// The frame editor already open on this thread, if any.
BOOL CALLBACK FindEditor(HWND hWnd, LPARAM lParam)
{
    // FromHandlePermanent finds only windows that have an MFC object attached; returning FALSE
    // stops the enumeration at the first visible editor.
    CWnd* w = CWnd::FromHandlePermanent(hWnd);
    if (w && w->IsKindOf(RUNTIME_CLASS(CAddTextDlg)) && ::IsWindowVisible(hWnd)) {
        *(HWND*)lParam = hWnd;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

CPreviewDlg::CPreviewDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CPreviewDlg::~CPreviewDlg() {}

void CPreviewDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PREVIEWGIF_BROWSER, m_browser);
    DDX_Control(pDX, IDC_PREVIEWGIF_SIZE, m_stSize);
    DDX_Control(pDX, IDC_PREVIEWGIF_SAVE, m_btnSave);
    DDX_Control(pDX, IDC_PREVIEWGIF_HELP, m_btnHelp);
    DDX_Control(pDX, IDC_PREVIEWGIF_EDIT, m_btnEdit);
}

BOOL CPreviewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_btnEdit.SetIcon(IDI_PREVIEWGIF_EDIT);
    m_btnSave.SetIcon(IDI_PREVIEWGIF_SAVE);
    m_btnHelp.SetIcon(IDI_PREVIEWGIF_HELP);
    CButtonST* buttons[] = {&m_btnEdit, &m_btnSave, &m_btnHelp};
    for (CButtonST* b : buttons) {
        b->SetColor(CButtonST::BTNST_COLOR_BK_IN, RGB(65, 111, 181));
        b->SetColor(CButtonST::BTNST_COLOR_BK_OUT, RGB(65, 111, 181));
        b->SetColor(CButtonST::BTNST_COLOR_BK_FOCUS, RGB(65, 111, 181));
        b->SetColor(CButtonST::BTNST_COLOR_FG_IN, RGB(255, 255, 255));
        b->SetColor(CButtonST::BTNST_COLOR_FG_OUT, RGB(255, 255, 255));
        b->SetColor(CButtonST::BTNST_COLOR_FG_FOCUS, RGB(255, 255, 255));
    }
    m_stSize.SetFontStyle(CFontStatic::FS_BOLD);
    // The path starts as the recording window's result, which OwnsFile rejects, so it is never
    // deleted until NewTempName replaces it.
    m_strPath = ResultFile();
    return TRUE;
}

BOOL CPreviewDlg::OwnsFile() const
{
    // All three conditions are needed: the path must be set, must be the name NewTempName made,
    // and must not be the current result file, compared without regard to case.
    return !m_strPath.IsEmpty() && m_strPath == m_strTempFile && m_strPath.CompareNoCase(ResultFile()) != 0;
}

void CPreviewDlg::DeleteOwnFile()
{
    if (!OwnsFile()) return;
    ::DeleteFileW(m_strPath);
    // The name is free now and may be another copy's next: never deleted again.
    m_strTempFile.Empty();
}

BOOL CPreviewDlg::NewTempName()
{
    // The old file is deleted before its name is replaced; if CreateGifResultFile returns empty,
    // m_strTempFile is empty too and nothing is owned.
    DeleteOwnFile();
    m_strPath = CreateGifResultFile();
    m_strTempFile = m_strPath;
    return !m_strPath.IsEmpty();
}

void CPreviewDlg::ShowGif(int w, int h)
{
    m_browser.Navigate(m_strPath, NULL, NULL, NULL, NULL);
    // The size is read after navigation, so the caller must have finished writing the file before
    // ShowGif.
    ShowResult(w, h, GetFileSizeKB(m_strPath));
}

void CPreviewDlg::ShowResult(int w, int h, float kb)
{
    CString s;
    s.Format(L"%.1fK", kb);
    m_stSize.SetWindowText(s);
    m_stSize.Invalidate();
    m_btnSave.Invalidate();
    m_btnHelp.Invalidate();
    m_btnEdit.Invalidate();
    // An already visible dialog keeps the size and place the user gave it; only the label and
    // buttons are redrawn.
    if (IsWindowVisible()) return;
    CRect rcRec(0, 0, 0, 0);
    int captureH = 0;
    BOOL bIconic = FALSE;
    GetRecordingPlace(rcRec, captureH, bIconic);
    int x = rcRec.right, y = rcRec.top;
    // Starts at the recording window's top-right corner. A corner outside 0..1000 by 0..700 falls
    // back to 100, 100; with no recording window, rcRec stays empty and the start is 0, 0.
    if (x < 0 || y < 0 || x > 1000 || y > 700) x = y = 100;
    // The dialog fits the work area of the monitor it opens on: a picture larger than the room
    // there is shown scaled down (its aspect kept), and the buttons stay on the screen.
    const CRect work = GetWorkAreaAt(CPoint(x, y));
    // This leaves room for the frame, the size label and the button row; with a 23-pixel caption,
    // extraH is 92.
    const int extraW = 60, extraH = 4 * ::GetSystemMetrics(SM_CYCAPTION);
    const FitPlacement fit = FitInto(w, h, work.Width() - extraW, work.Height() - extraH);
    int width = fit.width + extraW;
    if (width < 300) width = 300;
    int height = fit.height + extraH;
    if (height < 150) height = 150;
    // The dialog is at least three times the recording window's height plus its capture area: for
    // example 120 and 300 give 660.
    int floor = 3 * rcRec.Height() + captureH;
    if (height < floor) height = floor;
    const CRect place = PlaceInsideWorkArea(x, y, width, height, work);
    MoveWindow(place.left, place.top, place.Width(), place.Height());
    Layout();
    // If the recording window is minimised, the dialog is sized but stays hidden.
    if (!bIconic) ShowWindow(SW_SHOWNORMAL);
}

void CPreviewDlg::GetRecordingPlace(CRect& rcWindow, int& nCaptureHeight, BOOL& bIconic)
{
    CTovrelDlg* rec = CTovrelDlg::GetRecordingWindow();
    // The outputs are left untouched here, so ShowResult's zeros remain.
    if (!rec || !rec->m_hWnd) return;
    rec->GetWindowRect(&rcWindow);
    nCaptureHeight = rec->m_rcCaptureArea.Height();
    bIconic = rec->IsIconic();
}

void CPreviewDlg::Layout()
{
    // WM_SIZE can arrive before DoDataExchange has attached the controls; nothing is laid out
    // until then.
    if (!m_btnSave.m_hWnd) return;
    CRect client, rcEdit, rcSave, rcHelp;
    GetClientRect(&client);
    m_btnEdit.GetClientRect(&rcEdit);
    m_btnSave.GetClientRect(&rcSave);
    m_btnHelp.GetClientRect(&rcHelp);
    int W = client.Width(), H = client.Height();
    // b is one button height plus a pixel. Example: a 500x400 client with 30-pixel buttons gives a
    // browser 338 high, the label at 338 and the buttons at 369.
    int b = rcEdit.Height() + 1;
    m_browser.MoveWindow(0, 0, W, H - 2 * b);
    m_stSize.MoveWindow(5, H - 2 * b, W, b);
    // The buttons sit side by side from the left with one-pixel gaps: at 1, at edit width + 2, and
    // at edit + save width + 3.
    m_btnEdit.MoveWindow(1, H - b, rcEdit.Width(), rcEdit.Height());
    m_btnSave.MoveWindow(rcEdit.Width() + 2, H - b, rcSave.Width(), rcSave.Height());
    m_btnHelp.MoveWindow(rcEdit.Width() + rcSave.Width() + 3, H - b, rcHelp.Width(), rcHelp.Height());
    Invalidate();
}

void CPreviewDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    Layout();
}

void CPreviewDlg::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    lpMMI->ptMinTrackSize.x = 200;
    lpMMI->ptMinTrackSize.y = 150;
    CDialog::OnGetMinMaxInfo(lpMMI);
}

void CPreviewDlg::OnClose()
{
    // Only a file of our own: the result file stays for the WebP preview that shows it.
    DeleteOwnFile();
    CDialog::OnClose();
}

void CPreviewDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // SW_PARENTCLOSING marks a hide caused by the owner being minimised, which keeps the picture
    // loaded; any real show clears the flag.
    if (nStatus == SW_PARENTCLOSING) m_bOwnerHid = TRUE;
    else if (bShow) m_bOwnerHid = FALSE;
}

void CPreviewDlg::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CDialog::OnWindowPosChanged(lpwndpos);
    // Hidden (the close box, Esc, the recording window's commands; not with its minimised
    // owner): the picture goes, and with it the memory of its playing. The next GIF is loaded
    // before the dialog shows again.
    if ((lpwndpos->flags & SWP_HIDEWINDOW) && !m_bOwnerHid && m_browser.m_hWnd)
        m_browser.Navigate(L"about:blank", NULL, NULL, NULL, NULL);
}

void CPreviewDlg::OnDestroy()
{
    // After OnClose has deleted the file, m_strTempFile is empty, so this does not try to delete
    // it again.
    DeleteOwnFile();
    CDialog::OnDestroy();
}

void CPreviewDlg::RunEditor()
{
    // The editor that made this GIF is still open: back to it.
    HWND hEditor = NULL;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindEditor, (LPARAM)&hEditor);
    if (hEditor) {
        ::SetForegroundWindow(hEditor);
        return;
    }
    CTovrelDlg* rec = CTovrelDlg::GetRecordingWindow();
    // The recording window loses its topmost state so it does not cover the modal editor.
    if (rec && rec->m_hWnd) SetWindowTopmost(rec->m_hWnd, FALSE);
    CTovrelDlg::CModalScope modal(rec);
    CAddTextDlg dlg(NULL, 1);
    dlg.DoModal();
}

void CPreviewDlg::OnEdit()
{
    // Not while the frames are being recorded, encoded or replaced, nor from under a dialog of
    // the recording window that shows them.
    if (CTovrelDlg::FramesBusy() || CTovrelDlg::FramesInModal()) return;
    // Hiding first also swaps the browser to about:blank through OnWindowPosChanged.
    ShowWindow(SW_HIDE);
    RunEditor();
}

UINT CPreviewDlg::TrackMenuAt(UINT nMenu, CWnd& button)
{
    CMenu menu;
    // 0 stands for no command; neither dispatcher acts on it, so a failed load or a dismissed menu
    // does nothing.
    if (!menu.LoadMenu(nMenu)) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return 0;
    CRect rc;
    button.GetWindowRect(&rc);
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND, and TPM_BOTTOMALIGN puts
    // the menu's bottom at the button's top, so the menu opens above the button.
    return (UINT)popup->TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL | TPM_BOTTOMALIGN, rc.left,
                                       rc.top, this);
}

void CPreviewDlg::OpenShell(LPCWSTR pszFile, LPCWSTR pszParams, int nShow)
{
    ::ShellExecuteW(NULL, L"open", pszFile, pszParams, NULL, nShow);
}

void CPreviewDlg::RunHelpCommand(UINT nCmd)
{
    // An unknown command maps to 0, and a string that does not load opens nothing either.
    UINT id = nCmd == ID_PREVIEWGIF_WHYBLANK ? IDS_HELP_BLANK_URL
              : nCmd == ID_PREVIEWGIF_REDUCE ? IDS_PREVIEWGIF_REDUCE_URL
              : nCmd == ID_PREVIEWGIF_SPEED  ? IDS_PREVIEWGIF_SPEED_URL
                                             : 0;
    CString url;
    if (id && url.LoadString(id)) OpenShell(url, NULL, SW_SHOWMAXIMIZED);
}

void CPreviewDlg::OnHelpMenu() { RunHelpCommand(TrackMenuAt(IDR_PREVIEWGIF_HELP, m_btnHelp)); }

void CPreviewDlg::RunQrCode()
{
    CQRCodeDlg dlg(NULL, m_strPath);
    dlg.DoModal();
}

void CPreviewDlg::RunSaveCommand(UINT nCmd)
{
    switch (nCmd) {
    case ID_PREVIEWGIF_FACE: {
        CString url;
        if (url.LoadString(IDS_PREVIEWGIF_FACE_URL)) OpenShell(url, NULL, SW_SHOWMAXIMIZED);
        break;
    }
    case ID_PREVIEWGIF_CLIPBOARD: CopyToClipboard(); break;
    case ID_PREVIEWGIF_PHONE: RunQrCode(); break;
    case ID_PREVIEWGIF_SAVECOPY: SaveCopy(); break;
    case ID_PREVIEWGIF_UPLOAD: Upload(); break;
    default: break;
    }
}

void CPreviewDlg::OnSaveMenu() { RunSaveCommand(TrackMenuAt(IDR_PREVIEWGIF_SAVE, m_btnSave)); }

BOOL CPreviewDlg::ChooseSavePath(CString& strPath)
{
    CFileDialog dlg(FALSE, L"*.gif", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"动画GIF文件(*.gif)|*.gif||", this);
    if (dlg.DoModal() != IDOK) return FALSE;
    strPath = dlg.GetPathName();
    return TRUE;
}

void CPreviewDlg::SaveCopy()
{
    CString dest;
    // Nothing is copied when the save dialog is cancelled.
    if (ChooseSavePath(dest)) SaveFileCopy(m_strPath, dest);
}

void CPreviewDlg::CopyToClipboard()
{
    // Without a browser window every step is skipped and the release calls below find only nulls.
    IDispatch* disp = m_browser.m_hWnd ? m_browser.GetDocument() : NULL;
    IHTMLDocument2* doc = NULL;
    IHTMLElementCollection* images = NULL;
    IDispatch* imgDisp = NULL;
    IHTMLElement* body = NULL;
    IHTMLElement2* body2 = NULL;
    IDispatch* rangeDisp = NULL;
    IHTMLControlRange* range = NULL;
    IHTMLControlElement* control = NULL;
    // Each step runs only when the one before it succeeded and returned a pointer; any failure
    // goes straight to the releases.
    if (disp && SUCCEEDED(disp->QueryInterface(IID_IHTMLDocument2, (void**)&doc)) && doc &&
        SUCCEEDED(doc->get_images(&images)) && images) {
        VARIANT name, index;
        VariantInit(&name);
        VariantInit(&index);
        V_VT(&name) = VT_I4;
        // A VT_I4 name selects the image by position, here the document's first one.
        V_I4(&name) = 0;
        // The image is put into a control range of the body, so the browser's Copy command acts on
        // that image.
        if (SUCCEEDED(images->item(name, index, &imgDisp)) && imgDisp && SUCCEEDED(doc->get_body(&body)) && body &&
            SUCCEEDED(body->QueryInterface(IID_IHTMLElement2, (void**)&body2)) && body2 &&
            SUCCEEDED(body2->createControlRange(&rangeDisp)) && rangeDisp &&
            SUCCEEDED(rangeDisp->QueryInterface(IID_IHTMLControlRange, (void**)&range)) && range &&
            SUCCEEDED(imgDisp->QueryInterface(IID_IHTMLControlElement, (void**)&control)) && control &&
            SUCCEEDED(range->add(control))) {
            BSTR cmd = ::SysAllocString(L"Copy");
            VARIANT value;
            VariantInit(&value);
            VARIANT_BOOL ok = VARIANT_FALSE;
            // The result in ok is not checked; the menu gives no feedback.
            range->execCommand(cmd, VARIANT_FALSE, value, &ok);
            ::SysFreeString(cmd);
        }
    }
    // Released in reverse order of acquisition; SafeRelease skips any pointer that was never
    // obtained.
    SafeRelease(control);
    SafeRelease(range);
    SafeRelease(rangeDisp);
    SafeRelease(body2);
    SafeRelease(body);
    SafeRelease(imgDisp);
    SafeRelease(images);
    SafeRelease(doc);
    SafeRelease(disp);
}

void CPreviewDlg::Upload()
{
    // Files over 2048 KB get a message and no upload.
    if (GetFileSizeKB(m_strPath) > 2048.0f) {
        CString msg;
        msg.LoadString(IDS_PREVIEWGIF_TOO_BIG);
        MessageBox(msg, NULL, MB_OK);
        return;
    }
    WCHAR exe[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(NULL, exe, MAX_PATH);
    // A return of MAX_PATH means the path was cut off, so nothing is started.
    if (n == 0 || n >= MAX_PATH) return;
    CString tool(exe);
    // The helper is looked up in the folder of the running executable: the part before the last
    // backslash, followed by its file name.
    tool = tool.Left(tool.ReverseFind(L'\\')) + L"\\Gantrelo.exe";
    // One argument, quoted, so a path with spaces arrives whole.
    CString arg = L"\"" + m_strPath + L"\"";
    OpenShell(tool, arg, SW_SHOWNORMAL);
}

#include "TovrelDlg.h"
#include "BorderPanels.h"
#include "Caption.h"
#include "TovrelApp.h"
#include "TovrelUtil.h"
#include "SizeDlg.h"
#include "PreviewWebpDlg.h"
#include "PreviewDlg.h"
#include "AddTextDlg.h"
#include "TempResultFile.h"

namespace {

const COLORREF kGreenTop = 0x0087A22B;
const COLORREF kGreen = 0x00687E21;
const COLORREF kGold = 0x0000D7FF;
const UINT_PTR kOnTopTimer = 1;
const UINT kOnTopDelayMs = 200;
// The top bar's button rows: insets from its edges and the gap between buttons.
const int kCaptionInset = 3, kTextLeft = 5, kRightStrip = 5, kButtonGap = 1;

enum Zone { ZoneNone, ZoneTopLeft, ZoneTopRight, ZoneLeft, ZoneRight, ZoneTop };

LPCWSTR ZoneCursor(int zone)
{
    switch (zone) {
    case ZoneTopLeft: return IDC_SIZENWSE;
    case ZoneTopRight: return IDC_SIZENESW;
    case ZoneLeft: case ZoneRight: return IDC_SIZEWE;
    case ZoneTop: return IDC_SIZENS;
    default: return IDC_ARROW;
    }
}

typedef HRESULT(WINAPI* DwmEnableCompositionFn)(UINT);

void EnableComposition(UINT on)
{
    HMODULE dwm = ::LoadLibraryW(L"dwmapi.dll");
    if (!dwm) return;
    if (DwmEnableCompositionFn fn = (DwmEnableCompositionFn)::GetProcAddress(dwm, "DwmEnableComposition")) fn(on);
    ::FreeLibrary(dwm);
}

}  // namespace

IMPLEMENT_DYNAMIC(CTovrelDlg, CDialog)

BEGIN_MESSAGE_MAP(CTovrelDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_DESTROY()
    ON_COMMAND(IDC_BTN_START, OnStartStop)
    ON_MESSAGE(UM_LAYOUT_BORDERS, OnLayoutBordersMsg)
    ON_MESSAGE(UM_FRAME_ON_TOP, OnFrameOnTop)
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_TIMER()
    ON_MESSAGE(UM_FRAME_CAPTURED, OnFrameCaptured)
    ON_MESSAGE(UM_CAPTURE_STOPPED, OnCaptureStopped)
    ON_MESSAGE(UM_ENCODE_PROGRESS, OnEncodeProgress)
    ON_MESSAGE(UM_ENCODE_DONE, OnEncodeDone)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SIZE()
    ON_COMMAND(IDC_BTN_MORE, OnMore)
    ON_COMMAND(IDC_BTN_MINIMIZE, OnMinimize)
    ON_COMMAND(IDC_BTN_GENERATE, OnGenerate)
    ON_COMMAND(IDC_BTN_EDIT, OnEdit)
    ON_WM_DROPFILES()
    ON_WM_SYSCOMMAND()
    ON_COMMAND(IDC_BTN_OPEN, OnOpenWebp)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CTovrelDlg::CTovrelDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_bWin10(0), m_fDisplayScale(1.0f), m_rcCaptureArea(0, 0, 310, 250),
      m_bSizeLeft(0), m_bSizeRight(0), m_bSizeTop(0), m_bSizeTopLeft(0), m_bSizeTopRight(0), m_bBlink(0),
      m_pPreviewDlg(NULL), m_pGifPreviewDlg(NULL), m_pBottomDlg(NULL), m_pRightDlg(NULL), m_pLeftDlg(NULL), m_nState(0), m_nFrameCount(0), m_nFramesLength(0),
      m_nImportFault(IMPORT_OK), m_bGeneratePending(FALSE), m_nPendingRoad(OUTPUT_WEBP), m_nRoad(OUTPUT_WEBP), m_bImporting(FALSE),
      m_bOnTopPosted(FALSE), m_nModal(0)
{
    m_hIcon = theApp.LoadIcon(IDR_MAINFRAME);
    theUIScale = 1.0f;
}

void CTovrelDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BTN_OPEN, m_btnOpen);
    DDX_Control(pDX, IDC_BTN_CLOSE, m_btnClose);
    DDX_Control(pDX, IDC_BTN_MINIMIZE, m_btnMinimize);
    DDX_Control(pDX, IDC_BTN_A, m_btnA);
    DDX_Control(pDX, IDC_BTN_START, m_btnStart);
    DDX_Control(pDX, IDC_BTN_EDIT, m_btnEdit);
    DDX_Control(pDX, IDC_BTN_GENERATE, m_btnGenerate);
    DDX_Control(pDX, IDC_BTN_MORE, m_btnMore);
}

BOOL CTovrelDlg::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_KEYDOWN:
        // Esc closes menus and dialogs; here it would close the program and lose the frames.
        // The close box, Alt+F4 and the system menu's close still close it.
        if (pMsg->wParam == VK_ESCAPE && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) return TRUE;
        break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN:
        // A press on the top bar, its buttons or a panel (whose owner this window is).
        if (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd) || ::GetWindow(pMsg->hwnd, GW_OWNER) == m_hWnd)
            PostFrameOnTop();
        break;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CTovrelDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CDialog::OnActivate(nState, pWndOther, bMinimized);
    PostFrameOnTop();
}

void CTovrelDlg::OnActivateApp(BOOL bActive, DWORD dwThreadID)
{
    CDialog::OnActivateApp(bActive, dwThreadID);
    PostFrameOnTop();
    // Another program's window may be raised on the display only after this window has been
    // told it lost the activation: the frame is put back once more a moment later.
    if (!bActive) SetTimer(kOnTopTimer, kOnTopDelayMs, NULL);
}

void CTovrelDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kOnTopTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kOnTopTimer);
    OnFrameOnTop(0, 0);
}

void CTovrelDlg::PostFrameOnTop()
{
    // Acted on once the click or activation is done, when the display has raised its window.
    if (m_bOnTopPosted || !m_hWnd) return;
    m_bOnTopPosted = PostMessage(UM_FRAME_ON_TOP);
}

LRESULT CTovrelDlg::OnFrameOnTop(WPARAM, LPARAM)
{
    m_bOnTopPosted = FALSE;
    if (!IsWindowVisible() || IsIconic()) return 0;
    // A topmost frame (the setting, or a recording) goes back over whatever covered it; one that
    // is not, only while it or a window it owns is active, when it is on top anyway. Either way
    // its panels lie right over it and its previews and dialogs over them.
    if (!(GetExStyle() & WS_EX_TOPMOST) && !OwnsForeground()) return 0;
    RestackWithOwned(m_hWnd);
    return 0;
}

BOOL CTovrelDlg::OwnsForeground() const
{
    for (HWND h = ::GetForegroundWindow(); h; h = ::GetWindow(h, GW_OWNER))
        if (h == m_hWnd) return TRUE;
    return FALSE;
}

BOOL CTovrelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    theApp.LoadSettings();
    theUIScale = theApp.m_nExpandFont / 2.0f + 0.5f;
    m_bWin10 = IsWindows10() ? 1 : 0;
    if (m_bWin10) m_fDisplayScale = GetDisplayScale();

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    ModifyStyle(0, WS_SYSMENU | WS_MINIMIZEBOX);
    CString title;
    title.LoadString(IDS_APP_TITLE);
    SetWindowText(title);
    // Files dropped on the frame are imported.
    DragAcceptFiles(TRUE);

    if (!theApp.m_bAero && GetWindowsVersion() == 7) EnableComposition(0);

    m_pPreviewDlg = new CPreviewWebpDlg;
    m_pPreviewDlg->Create(CPreviewWebpDlg::IDD, NULL);
    m_pPreviewDlg->CenterWindow();
    m_pGifPreviewDlg = new CPreviewDlg;
    m_pGifPreviewDlg->Create(CPreviewDlg::IDD, NULL);  // hidden until a GIF is made
    m_pBottomDlg = new CBottomDialog;
    m_pBottomDlg->Create(CBottomDialog::IDD, NULL);
    m_pLeftDlg = new CLeftDialog;
    m_pLeftDlg->Create(CLeftDialog::IDD, NULL);
    m_pRightDlg = new CRightDialog;
    m_pRightDlg->Create(CRightDialog::IDD, NULL);
    // The panels lie right over the top bar; the previews and dialogs it owns over them.
    for (CDialog* p : {(CDialog*)m_pBottomDlg, (CDialog*)m_pLeftDlg, (CDialog*)m_pRightDlg})
        if (p->m_hWnd) MarkFramePart(p->m_hWnd);

    m_btnOpen.LoadBitmaps(theUIScale, IDB_OPEN, IDB_OPEN_HOVER, 0, 0, 0, 0);
    m_btnClose.LoadBitmaps(theUIScale, IDB_CLOSE, IDB_CLOSE_HOVER, 0, 0, 0, 0);
    m_btnMinimize.LoadBitmaps(theUIScale, IDB_MINIMIZE, IDB_MINIMIZE_HOVER, 0, 0, 0, 0);
    m_btnA.LoadBitmaps(theUIScale, IDB_FRAME, IDB_FRAME, 0, 0, 0, 0);

    struct { CButtonST* btn; UINT icon; } text[] = {
        {&m_btnStart, IDI_START}, {&m_btnEdit, IDI_EDIT}, {&m_btnGenerate, IDI_GENERATE}, {&m_btnMore, IDI_MORE}};
    for (auto& t : text) {
        t.btn->SetIcon(t.icon, 0);
        t.btn->DrawTransparent(FALSE);
    }

    int x = theApp.m_nWndPosLeft, y = theApp.m_nWndPosTop;
    if (x < 0 || x > 1000 || y < 0 || y > 700) x = y = 100;
    // A restored frame shows every toolbar button (a drag may still make it narrower).
    FitStoredFrame(x, y, theApp.m_nWndEmptyWidth, theApp.m_nWndEmptyHeight, ToolbarWidth() - 10,
                   (int)(60 * theUIScale), (int)(40 * theUIScale), GetVirtualScreenRect(), GetPrimaryScreenRect());
    m_rcCaptureArea.right = m_rcCaptureArea.left + theApp.m_nWndEmptyWidth + 10;
    m_rcCaptureArea.bottom = m_rcCaptureArea.top + theApp.m_nWndEmptyHeight;
    MoveWindow(x, y, m_rcCaptureArea.Width(), (int)(60 * theUIScale));

    PostMessage(WM_SIZE, 0, 0);
    PostMessage(UM_LAYOUT_BORDERS, 0, 0);
    if (theApp.m_bTopWnd) SetTopmost(TRUE);

    m_gifThread.SetNotifyWnd(m_hWnd);
    m_gifThread.Start();
    return TRUE;
}

void CTovrelDlg::SetTopmost(BOOL bTopmost) { SetWindowTopmost(m_hWnd, bTopmost); }

LRESULT CTovrelDlg::OnLayoutBorders(WPARAM wParam, LPARAM)
{
    if (wParam) m_rcCaptureArea.bottom = m_rcCaptureArea.top + (int)wParam;
    int h = m_rcCaptureArea.Height();
    CRect W;
    GetWindowRect(&W);
    if (m_pLeftDlg && m_pLeftDlg->m_hWnd) {
        m_pLeftDlg->MoveWindow(W.left, W.bottom, 5, h);
        m_pLeftDlg->ShowWindow(SW_SHOWNORMAL);
    }
    if (m_pRightDlg && m_pRightDlg->m_hWnd) {
        m_pRightDlg->MoveWindow(W.right - 5, W.bottom, 5, h);
        m_pRightDlg->ShowWindow(SW_SHOWNORMAL);
    }
    if (m_pBottomDlg && m_pBottomDlg->m_hWnd) {
        m_pBottomDlg->MoveWindow(W.left, W.bottom + h, W.Width(), (int)(40 * theUIScale));
        m_pBottomDlg->ShowWindow(SW_SHOWNORMAL);
    }
    m_rcCaptureArea = CRect(W.left + 5, W.bottom, W.right - 5, W.bottom + h);
    return 0;
}

CTovrelDlg* CTovrelDlg::GetRecordingWindow()
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain && pMain->IsKindOf(RUNTIME_CLASS(CTovrelDlg)) ? static_cast<CTovrelDlg*>(pMain) : NULL;
}

BOOL CTovrelDlg::FramesBusy()
{
    CTovrelDlg* dlg = GetRecordingWindow();
    return dlg && dlg->IsBusy();
}

CGifThread* CTovrelDlg::GetFrameStore()
{
    CTovrelDlg* dlg = GetRecordingWindow();
    return dlg ? &dlg->m_gifThread : NULL;
}

CRect CTovrelDlg::GetThreadCaptureRect() const
{
    return ScaleCaptureRect(m_rcCaptureArea, m_bWin10, m_fDisplayScale);
}

void CTovrelDlg::ToolbarButtons(CWnd* (&buttons)[TOOLBAR_BUTTONS]) const
{
    CTovrelDlg* self = const_cast<CTovrelDlg*>(this);
    CWnd* all[TOOLBAR_BUTTONS] = {&self->m_btnClose, &self->m_btnA, &self->m_btnMinimize, &self->m_btnOpen,
                                  &self->m_btnStart, &self->m_btnEdit, &self->m_btnGenerate, &self->m_btnMore};
    for (int i = 0; i < TOOLBAR_BUTTONS; i++) buttons[i] = all[i];
}

void CTovrelDlg::ToolbarRects(int cw, CRect (&rects)[TOOLBAR_BUTTONS]) const
{
    CWnd* buttons[TOOLBAR_BUTTONS];
    ToolbarButtons(buttons);
    // The caption buttons from the right edge, 3 pixels in; the text buttons from x = 5 on the
    // second row; one pixel apart.
    int right = cw - kCaptionInset;
    int left = kTextLeft;
    for (int i = 0; i < TOOLBAR_BUTTONS; i++) {
        CRect r;
        buttons[i]->GetClientRect(&r);
        if (i < TOOLBAR_CAPTION_BUTTONS) {
            rects[i] = CRect(CPoint(right - r.Width(), 0), r.Size());
            right = rects[i].left - kButtonGap;
        } else {
            rects[i] = CRect(CPoint(left, (int)(28 * theUIScale)), r.Size());
            left = rects[i].right + kButtonGap;
        }
    }
}

int CTovrelDlg::ToolbarWidth() const
{
    // Laid out in a bar of no width: the caption buttons reach left of 0 by what they need, the
    // text buttons end where the right strip may begin.
    CRect rects[TOOLBAR_BUTTONS];
    ToolbarRects(0, rects);
    const int caption = -rects[TOOLBAR_CAPTION_BUTTONS - 1].left;
    const int text = rects[TOOLBAR_BUTTONS - 1].right + kRightStrip;
    return text > caption ? text : caption;
}

void CTovrelDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_btnClose.m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    CWnd* buttons[TOOLBAR_BUTTONS];
    ToolbarButtons(buttons);
    CRect rects[TOOLBAR_BUTTONS];
    ToolbarRects(client.Width(), rects);
    for (int i = 0; i < TOOLBAR_BUTTONS; i++) {
        buttons[i]->MoveWindow(&rects[i]);
        buttons[i]->Invalidate();
    }
    Invalidate();
}

void CTovrelDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);
        CRect rc;
        GetClientRect(&rc);
        int x = (rc.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
        int y = (rc.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
        return;
    }
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    int cw = rc.Width(), ch = rc.Height();
    int b = (int)(25 * theUIScale);
    FillGradientV(&dc, CRect(0, 0, cw, b), kGreenTop, kGreen);
    FillGradientV(&dc, CRect(0, b, cw, ch), 0x00FFFFFF, 0x00E3E3E3);
    dc.FillSolidRect(0, b, 5, ch - b, kGreen);
    dc.FillSolidRect(cw - 5, b, 5, ch - b, kGreen);
    CButtonST* text[] = {&m_btnStart, &m_btnEdit, &m_btnGenerate, &m_btnMore};
    for (CButtonST* t : text) t->DrawTransparent(FALSE);

    CFont font;
    font.CreateFont((int)(14 * theUIScale), 0, 0, 0, 700, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0x00FFFFFF);
    CString title;
    title.LoadString(IDS_APP_TITLE);
    CRect rcTitle(8, 0, 300, b);
    dc.DrawText(title, &rcTitle, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    dc.SelectObject(old);

    if (m_nState == 1 && m_bBlink) {
        dc.FillSolidRect(0, ch - 5, 25, 5, kGold);
        dc.FillSolidRect(cw - 25, ch - 5, 25, 5, kGold);
    }
}

HCURSOR CTovrelDlg::OnQueryDragIcon() { return (HCURSOR)m_hIcon; }

int CTovrelDlg::HitZone(CPoint p) const
{
    CRect rc;
    GetClientRect(&rc);
    int cw = rc.Width(), ch = rc.Height();
    if (CRect(0, 0, 3, 3).PtInRect(p)) return ZoneTopLeft;
    if (CRect(cw - 3, 0, cw, 3).PtInRect(p)) return ZoneTopRight;
    if (CRect(0, 0, 3, ch).PtInRect(p)) return ZoneLeft;
    if (CRect(cw - 3, 0, cw, ch).PtInRect(p)) return ZoneRight;
    if (CRect(0, 0, cw, 3).PtInRect(p)) return ZoneTop;
    return ZoneNone;
}

void CTovrelDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    int zone = HitZone(point);
    if (zone == ZoneNone) {
        m_ptDragAnchor = point;
    } else {
        SetCapture();
        ::SetCursor(::LoadCursorW(NULL, ZoneCursor(zone)));
        m_bSizeTopLeft = zone == ZoneTopLeft;
        m_bSizeTopRight = zone == ZoneTopRight;
        m_bSizeLeft = zone == ZoneLeft;
        m_bSizeRight = zone == ZoneRight;
        m_bSizeTop = zone == ZoneTop;
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CTovrelDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bSizeLeft = m_bSizeRight = m_bSizeTop = m_bSizeTopLeft = m_bSizeTopRight = 0;
    ::ReleaseCapture();
    ::SetCursor(::LoadCursorW(NULL, IDC_ARROW));
    CDialog::OnLButtonUp(nFlags, point);
}

void CTovrelDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_nState == 1) { CDialog::OnMouseMove(nFlags, point); return; }
    if (!(nFlags & MK_LBUTTON)) {
        int zone = HitZone(point);
        if (zone != ZoneNone) ::SetCursor(::LoadCursorW(NULL, ZoneCursor(zone)));
        return;
    }
    CPoint P;
    ::GetCursorPos(&P);
    CRect W;
    GetWindowRect(&W);
    CRect& C = m_rcCaptureArea;
    const int wh = W.Height();
    if (m_bSizeTopLeft) {
        if (W.right - P.x >= 60 && C.bottom - wh - P.y >= 60) {
            MoveWindow(P.x, P.y, W.right - P.x, wh);
            C.top = P.y + wh;
            OnLayoutBorders(0, 0);
            m_pBottomDlg->Invalidate();
        }
    } else if (m_bSizeTopRight) {
        if (P.x - W.left >= 60 && C.bottom - wh - P.y >= 60) {
            MoveWindow(W.left, P.y, P.x - W.left, wh);
            C.top = P.y + wh;
            OnLayoutBorders(0, 0);
            m_pBottomDlg->Invalidate();
        }
    } else if (m_bSizeLeft) {
        if (W.right - P.x >= 60) {
            MoveWindow(P.x, W.top, W.right - P.x, wh);
            OnLayoutBorders(0, 0);
        }
    } else if (m_bSizeRight) {
        if (P.x - W.left >= 60) {
            MoveWindow(W.left, W.top, P.x - W.left, wh);
            OnLayoutBorders(0, 0);
        }
    } else if (m_bSizeTop) {
        if (C.bottom - wh - P.y >= 60) {
            MoveWindow(W.left, P.y, W.Width(), wh);
            C.top = P.y + wh;
            OnLayoutBorders(0, 0);
            m_pBottomDlg->Invalidate();
        }
    } else {
        MoveWindow(P.x - m_ptDragAnchor.x, P.y - m_ptDragAnchor.y, W.Width(), wh);
        OnLayoutBorders(0, 0);
    }
}

void CTovrelDlg::RepaintPanels()
{
    if (m_pBottomDlg) m_pBottomDlg->Invalidate();
    if (m_pLeftDlg) m_pLeftDlg->Invalidate();
    if (m_pRightDlg) m_pRightDlg->Invalidate();
    Invalidate();
}

void CTovrelDlg::StartRecording()
{
    theApp.m_nFilterIndex = 0;
    CRect rc = GetThreadCaptureRect();
    m_gifThread.SetCaptureRect(rc.left, rc.top, rc.right, rc.bottom, theApp.m_nMouse);
    // The recording stops at the budget while Generate at this size still fits.
    m_gifThread.m_fRecordScale = theApp.m_fOutputScale;
    if (!m_gifThread.PostCommand(UM_CAPTURE_START, theApp.m_bLast10, 1000 / theApp.m_nRate1)) return;
    m_nState = 1;
    m_btnStart.SetIcon(IDI_STOP, 0);
    CString s;
    s.LoadString(IDS_STOP);
    m_btnStart.SetWindowText(s);
    SetTopmost(TRUE);
}

void CTovrelDlg::StopRecording()
{
    m_gifThread.PostCommand(UM_CAPTURE_STOP);
    ShowStartButton();
}

void CTovrelDlg::ShowStartButton()
{
    m_btnStart.SetIcon(IDI_START, 0);
    CString s;
    s.LoadString(IDS_START);
    m_btnStart.SetWindowText(s);
    SetTopmost(theApp.m_bTopWnd);
}

void CTovrelDlg::OnStartStop()
{
    // A start drops the frames: not from under a dialog that shows them.
    if (m_nState == 3 || (m_nState != 1 && ModalOpen())) return;
    // Neither preview stays where a recording may catch it.
    if (m_pPreviewDlg) m_pPreviewDlg->ShowWindow(SW_HIDE);
    if (m_pGifPreviewDlg) m_pGifPreviewDlg->ShowWindow(SW_HIDE);
    if (m_nState == 1) StopRecording();
    else StartRecording();
}

void CTovrelDlg::OnGenerate() { GenerateCommand(OUTPUT_WEBP); }

void CTovrelDlg::GenerateCommand(int nRoad)
{
    // A recording is stopped first (below); an encode, an import or an open dialog refuses.
    if (m_nState == 0 || ModalOpen() || (m_nState != 1 && IsBusy())) return;
    m_nPendingRoad = nRoad;
    if (m_nState == 1) {
        // The frames are read only once the capture thread has confirmed the stop.
        m_bGeneratePending = TRUE;
        StopRecording();
        return;
    }
    ContinueGenerate();
}

void CTovrelDlg::ContinueGenerate()
{
    // Nothing to encode without frames: the size dialog needs frame 1.
    if (!m_gifThread.GetFrameImage(1)) return;
    CRect rc;
    m_btnEdit.GetWindowRect(&rc);
    CModalScope modal(this);
    CSizeDlg dlg(NULL, rc.right, rc.bottom);
    if (dlg.DoModal() != IDOK) return;
    if (m_nPendingRoad == OUTPUT_GIF)
        GenerateGif();
    else
        GenerateWebP();
}

void CTovrelDlg::GenerateWebP()
{
    if (IsBusy()) return;  // the running encode keeps its file and settings
    // Decided once: it reads the watermark picture.
    const BOOL bComposite = NeedsCompositing();
    // Refused before anything changes: the frames and the last result stay.
    if (!OutputFits(OUTPUT_WEBP, bComposite)) return;
    if (!m_strResultFile.IsEmpty()) ::DeleteFileW(m_strResultFile);
    if (m_pPreviewDlg) m_pPreviewDlg->ShowWindow(SW_HIDE);
    m_strResultFile = CreateWebpResultFile();
    if (m_strResultFile.IsEmpty()) {
        AfxMessageBox(IDS_ENCODE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    StartOutput(m_strResultFile, OUTPUT_WEBP, bComposite);
}

void CTovrelDlg::OnEdit()
{
    if (m_nState != 2 || ModalOpen() || !m_gifThread.GetFrameImage(1)) return;
    RunEditor();
}

void CTovrelDlg::RunEditor()
{
    CModalScope modal(this);
    SetTopmost(FALSE);
    CAddTextDlg dlg(NULL, m_nFrameCount);
    dlg.DoModal();
    // The editor may have removed, added or re-timed frames.
    m_nFrameCount = m_gifThread.GetFrameCount();
    RepaintPanels();
}

void CTovrelDlg::OnMinimize() { PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }

void CTovrelDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if (nID == SC_RESTORE && m_nState == 2 && m_pPreviewDlg && !m_strResultFile.IsEmpty() &&
        ::GetFileAttributesW(m_strResultFile) != INVALID_FILE_ATTRIBUTES) {
        m_pPreviewDlg->ShowWindow(SW_SHOWNORMAL);
        PostFrameOnTop();
    }
    CDialog::OnSysCommand(nID, lParam);
}

LRESULT CTovrelDlg::OnFrameCaptured(WPARAM wParam, LPARAM lParam)
{
    m_nFrameCount = (int)lParam;
    m_nFramesLength = (int)wParam;
    const BYTE blink = ((lParam * 1000 / theApp.m_nRate1) % 600) < 300;
    // Each frame changes the bottom panel's counts; the frame itself only when the blink turns
    // (a repaint of every window at every frame takes the display from the capture).
    if (blink != m_bBlink) {
        m_bBlink = blink;
        RepaintPanels();
    } else if (m_pBottomDlg) {
        m_pBottomDlg->InvalidateTexts();
    }
    return 0;
}

LRESULT CTovrelDlg::OnCaptureStopped(WPARAM, LPARAM lParam)
{
    // One report ends a recording; any other (a stop that crossed the thread's own) is stale.
    if (m_nState != 1) return 0;
    // The capture thread stopped by itself when the frames reached the memory budget: as if
    // Stop had been pressed, and the user is told why.
    const BOOL bBudget = lParam == CAPTURE_STOPPED_BUDGET;
    if (bBudget) ShowStartButton();
    m_nState = 2;
    m_bBlink = 0;
    // Taken before any message box, whose loop may run other messages.
    const BOOL bGenerate = m_bGeneratePending;
    m_bGeneratePending = FALSE;
    // The frames kept ("keep the last 10 seconds" drops the older ones).
    m_nFrameCount = m_gifThread.GetFrameCount();
    RepaintPanels();
    // A new recording discards the captions of the previous one.
    EmptyCaptionList();
    if (bBudget && !m_gifThread.GetFrameCount()) {
        // Not even one frame fitted: nothing is kept to edit or generate.
        AfxMessageBox(IDS_RECORD_MEMORY_NONE, MB_OK | MB_ICONEXCLAMATION);
    } else if (bBudget) {
        CString format;
        format.LoadString(IDS_RECORD_MEMORY_STOP);
        WCHAR text[256];
        ::wsprintfW(text, format, m_gifThread.GetFrameCount());
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    }
    if (bGenerate) ContinueGenerate();
    return 0;
}

LRESULT CTovrelDlg::OnEncodeProgress(WPARAM, LPARAM lParam)
{
    m_bBlink = 0;
    m_nState = 3;
    if (m_pBottomDlg) {
        m_pBottomDlg->m_nPercent = (int)lParam;
        m_pBottomDlg->Invalidate();
    }
    return 0;
}

LRESULT CTovrelDlg::OnEncodeDone(WPARAM, LPARAM lParam)
{
    m_nState = 2;
    m_bBlink = 0;
    if (m_pBottomDlg) m_pBottomDlg->Invalidate();
    if (m_nRoad == OUTPUT_GIF) {
        OnGifDone(lParam != 0);
        return 0;
    }
    if (!lParam) {
        // The encoder wrote nothing usable; the frames are untouched and Generate can be tried again.
        if (!m_strResultFile.IsEmpty()) ::DeleteFileW(m_strResultFile);
        m_strResultFile.Empty();
        AfxMessageBox(IDS_ENCODE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (m_pPreviewDlg) {
        m_pPreviewDlg->LoadResult(m_strResultFile);
        if (!IsIconic()) {
            m_pPreviewDlg->ShowWindow(SW_SHOWNORMAL);
            PostFrameOnTop();  // over the panels, whichever window the display activates
        }
    }
    return 0;
}

void CTovrelDlg::OnCancel()
{
    // The frames a dialog shows are freed by the close: it waits until the dialog is done.
    if (ModalOpen()) return;
    if (m_nState == 3) {
        AfxMessageBox(IDS_ENCODING_WAIT, MB_OK);
        return;
    }
    if (m_nState == 1) OnStartStop();
    CRect W;
    GetWindowRect(&W);
    theApp.m_nWndPosLeft = W.left;
    theApp.m_nWndPosTop = W.top;
    theApp.m_nWndEmptyWidth = m_rcCaptureArea.Width();
    theApp.m_nWndEmptyHeight = m_rcCaptureArea.Height();
    // The frame goes at once; the settings are written behind it.
    CDialog* panels[] = {m_pBottomDlg, m_pLeftDlg, m_pRightDlg};
    for (CDialog* p : panels)
        if (p && p->m_hWnd) p->ShowWindow(SW_HIDE);
    ShowWindow(SW_HIDE);
    theApp.SaveSettings();
    if (!m_strResultFile.IsEmpty()) ::DeleteFileW(m_strResultFile);
    m_gifThread.Stop();
    CDialog::OnCancel();
}

void CTovrelDlg::OnClose()
{
    // The browser library is not shut down here: the close may still be refused (while
    // encoding), and the preview needs it until its browser is closed when the windows go.
    CDialog::OnClose();
}

void CTovrelDlg::OnDestroy()
{
    CDialog::OnDestroy();
    CDialog* panels[] = {m_pBottomDlg, m_pLeftDlg, m_pRightDlg, m_pPreviewDlg, m_pGifPreviewDlg};
    for (CDialog* p : panels) {
        if (!p) continue;
        p->DestroyWindow();
        delete p;
    }
    m_pBottomDlg = NULL;
    m_pLeftDlg = NULL;
    m_pRightDlg = NULL;
    m_pPreviewDlg = NULL;
    m_pGifPreviewDlg = NULL;
    if (!theApp.m_bAero && GetWindowsVersion() == 7) EnableComposition(1);
}

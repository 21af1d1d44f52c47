/*
 * The caption and frame editor dialog: a frame strip view fills the left edge, and the preview
 * sits to its right between a tool row and a caption row, whose list shows the shared captions.
 * OnInitDialog fills the controls from the application's stored defaults, then records every
 * control's position with LayoutControls(TRUE) before laying them out; OnSize replays those
 * records, so the store pass must come first. PlaceStripAndPreview derives m_rcPreview, which the
 * crop, the frame jumps and the cinemagraph window placement use. Cancel, and every confirmed
 * generate, writes the caption defaults back to the application before the dialog ends.
 */
#include "AddTextDlg.h"
#include "CinemagraphDlg.h"
#include "TovrelUtil.h"
#include <afxview.h>
#include "SizeDlg.h"
#include "TovrelApp.h"
#include "TovrelDlg.h"
#include "XListView.h"

IMPLEMENT_DYNAMIC(CAddTextDlg, CDialog)

BEGIN_MESSAGE_MAP(CAddTextDlg, CDialog)
    ON_BN_CLICKED(IDOK, OnBnClickedOk)
    ON_BN_CLICKED(IDCANCEL, OnBnClickedCancel)
    ON_CBN_SELCHANGE(IDC_ED_FACE, OnCaptionFace)
    ON_CBN_SELCHANGE(IDC_ED_SIZE, OnCaptionSize)
    ON_CBN_SELCHANGE(IDC_ED_BK_STYLE, OnCaptionBkStyle)
    ON_BN_CLICKED(IDC_ED_TEXT_COLOR, OnCaptionTextColor)
    ON_BN_CLICKED(IDC_ED_BACK_COLOR, OnCaptionBackColor)
    ON_BN_CLICKED(IDC_ED_BOLD, OnCaptionBold)
    ON_BN_CLICKED(IDC_ED_ITALIC, OnCaptionItalic)
    ON_BN_CLICKED(IDC_ED_VERTICAL, OnCaptionVertical)
    ON_BN_CLICKED(IDC_ED_ADD_CAPTION, OnAddCaption)
    ON_BN_CLICKED(IDC_ED_DELETE_CAPTION, OnDeleteCaption)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ED_CAPTIONS, OnCaptionListChanged)
    ON_NOTIFY(NM_CLICK, IDC_ED_CAPTIONS, OnCaptionListClick)
    ON_NOTIFY(NM_RCLICK, IDC_ED_CAPTIONS, OnCaptionListClick)
    ON_BN_CLICKED(IDC_ED_DELETE_FRAMES, OnBnClickedDeleteFrames)
    ON_BN_CLICKED(IDC_ED_INSERT_FRAMES, OnBnClickedInsertFrames)
    ON_BN_CLICKED(IDC_ED_REVERSE, OnBnClickedReverse)
    ON_BN_CLICKED(IDC_ED_SPEED, OnBnClickedSpeed)
    ON_BN_CLICKED(IDC_ED_CROP, OnBnClickedCrop)
    ON_WM_SETCURSOR()
    ON_BN_CLICKED(IDC_ED_CINEMAGRAPH, OnBnClickedCinemagraph)
    ON_BN_CLICKED(IDC_ED_FILTER, OnBnClickedFilter)
    ON_MESSAGE(UM_FILTER_CHANGED, OnFilterChanged)
    ON_BN_CLICKED(IDC_ED_SLOW_PLAY, OnBnClickedSlowPlay)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_ED_GENERATE, OnBnClickedGenerate)
    ON_BN_CLICKED(IDC_ED_GENERATE_GIF, OnBnClickedGenerateGif)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_GETMINMAXINFO()
    ON_WM_HSCROLL()
    ON_MESSAGE(UM_GOTO_FRAME, OnGotoFrame)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {
// Controls moved by LayoutControls, in order: the tool row keeps its top, the caption row its
// distance from the bottom, the caption list also its distance from the right.
const int kTopRow[] = {IDC_ED_CINEMAGRAPH, IDC_ED_CROP, IDC_ED_SPEED, IDC_ED_REVERSE, IDC_ED_FILTER,
                       IDC_ED_GENERATE, IDC_ED_GENERATE_GIF, IDC_ED_WIDTH_KNOB, IDC_ED_DELETE_FRAMES, IDC_ED_INSERT_FRAMES,
                       IDC_ED_SLOW_PLAY};
// Each control takes the next m_layout slot in the running order kTopRow, kBottomRow, then the
// caption list, in the store pass and the apply pass alike; the slot is found only by that order,
// not by nID.
const int kBottomRow[] = {IDC_ED_ADD_CAPTION, IDC_ED_DELETE_CAPTION, IDC_ED_SEP1, IDC_ED_SEP2, IDC_ED_FACE,
                          IDC_ED_SIZE, IDC_ED_BK_STYLE, IDC_ED_BK_LABEL, IDC_ED_VERTICAL, IDC_ED_BOLD,
                          IDC_ED_ITALIC, IDC_ED_TEXT_COLOR, IDC_ED_BACK_COLOR};
// EnableControls switches all of these at once. The crop turns them off, then re-enables
// IDC_ED_CROP alone so its toggle stays clickable.
const int kEnabled[] = {IDC_ED_SPEED, IDC_ED_FILTER, IDC_ED_REVERSE, IDC_ED_GENERATE, IDC_ED_GENERATE_GIF, IDC_ED_DELETE_FRAMES,
                        IDC_ED_INSERT_FRAMES, IDC_ED_ADD_CAPTION, IDC_ED_DELETE_CAPTION, IDC_ED_FACE,
                        IDC_ED_SIZE, IDC_ED_BK_STYLE, IDC_ED_BOLD, IDC_ED_ITALIC, IDC_ED_VERTICAL,
                        IDC_ED_TEXT_COLOR, IDC_ED_BACK_COLOR, IDC_ED_CAPTIONS, IDC_ED_WIDTH_KNOB, IDC_ED_CROP,
                        IDC_ED_SLOW_PLAY, IDC_ED_CINEMAGRAPH};
// SelectPrefix picks the default size by prefix among these: a default of 1 selects "10", while
// one of 7 matches nothing and falls back to "6".
const WCHAR* const kFontSizes[] = {L"6", L"8", L"10", L"11", L"12", L"14", L"16", L"18",
                                   L"20", L"22", L"24", L"26", L"28", L"36", L"48", L"72"};
// OnSizing keeps a drag from making the window smaller than this.
const int kMinTrackWidth = 900;
const int kMinTrackHeight = 602;

// CB_SELECTSTRING from item 0, item 0 when nothing begins with the text.
void SelectPrefix(CComboBox& combo, LPCWSTR text)
{
    if (combo.SelectString(0, text) == CB_ERR) combo.SetCurSel(0);
}
// Leading white space, an optional sign and the digits that follow, as _wtol reads them.
int ReadDecimal(LPCWSTR s)
{
    while (*s == L' ' || *s == L'\t') s++;
    const bool neg = *s == L'-';
    if (*s == L'-' || *s == L'+') s++;
    long long v = 0;
    // The loop stops once the value reaches 2^31, so the long long cannot overflow on a long run
    // of digits; " 24pt" reads 24, "-6" reads -6, and text without digits reads 0.
    for (; *s >= L'0' && *s <= L'9' && v < 0x80000000LL; s++) v = v * 10 + (*s - L'0');
    return (int)(neg ? -v : v);
}
}  // namespace

// Returning 1 keeps the enumeration going. Non-TrueType faces and the '@' vertical variants are
// skipped, repeats are dropped, and a binary search puts each new face in case-insensitive order.
// For example, with Arial and Verdana listed, Tahoma compares below Verdana and above Arial, so it
// is inserted at 1.
int CALLBACK EnumFontFaceProc(const LOGFONTW* lplf, const TEXTMETRICW*, DWORD dwType, LPARAM lParam)
{
    if (dwType != TRUETYPE_FONTTYPE || lplf->lfFaceName[0] == L'@') return 1;
    // The enumeration reports a family once per script and style: keep one entry, in order.
    CComboBox* pCombo = (CComboBox*)lParam;
    LPCWSTR face = lplf->lfFaceName;
    if (pCombo->FindStringExact(-1, face) != CB_ERR) return 1;
    int lo = 0, hi = pCombo->GetCount();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        CString s;
        pCombo->GetLBText(mid, s);
        if (lstrcmpiW(s, face) <= 0) lo = mid + 1;
        else hi = mid;
    }
    pCombo->InsertString(lo, face);
    return 1;
}

// The unnamed int argument is ignored. m_nBrushSize starts positive, which MaskStroke reads as the
// brush, while a negative size draws in the unpainted colour.
CAddTextDlg::CAddTextDlg(CWnd* pParent, int)
    : CDialog(IDD, pParent), m_ptDragOffset(0, 0), m_rcImage(0, 0, 0, 0), m_fScale(1.0f), m_nCurFrame(1),
      m_bPlaying(0), m_pFilterTable(NULL), m_pFrameStrip(NULL), m_pTracker(NULL), m_nKnobBeforeCrop(0), m_pMaskBitmap(NULL),
      m_pMaskDC(NULL), m_ptLast(0, 0), m_pCinemagraphDlg(NULL), m_nBrushSize(40)
{
    m_brHatch.CreateHatchBrush(HS_DIAGCROSS, RGB(0xBF, 0xBF, 0xBF));
    // m_layout holds zeros until LayoutControls(TRUE) records the controls in OnInitDialog.
    memset(m_layout, 0, sizeof(m_layout));
}

// DropCinemagraph also runs here, so the palette and the mask DC and bitmap are freed even when
// the dialog ends without Cancel.
CAddTextDlg::~CAddTextDlg()
{
    DropCinemagraph();
    delete m_pFilterTable;
}

CGifThread* CAddTextDlg::FrameStore() { return CTovrelDlg::GetFrameStore(); }

void CAddTextDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ED_FACE, m_comboFace);
    DDX_Control(pDX, IDC_ED_TEXT_COLOR, m_pickerText);
    DDX_Control(pDX, IDC_ED_CAPTIONS, m_listCaptions);
    DDX_Control(pDX, IDC_ED_CELL_EDIT, m_editCell);
    DDX_Control(pDX, IDC_ED_ADD_CAPTION, m_btnAddCaption);
    DDX_Control(pDX, IDC_ED_DELETE_CAPTION, m_btnDeleteCaption);
    DDX_Control(pDX, IDC_ED_BACK_COLOR, m_pickerBack);
    DDX_Control(pDX, IDC_ED_DELETE_FRAMES, m_btnDeleteFrames);
    DDX_Control(pDX, IDC_ED_GENERATE, m_btnGenerate);
    DDX_Control(pDX, IDC_ED_GENERATE_GIF, m_btnGenerateGif);
    DDX_Control(pDX, IDC_ED_INSERT_FRAMES, m_btnInsertFrames);
    DDX_Control(pDX, IDC_ED_SLOW_PLAY, m_btnSlowPlay);
    DDX_Control(pDX, IDC_ED_REVERSE, m_btnReverse);
    DDX_Control(pDX, IDC_ED_SPEED, m_btnSpeed);
    DDX_Control(pDX, IDC_ED_WIDTH_KNOB, m_knobWidth);
    DDX_Control(pDX, IDC_ED_CROP, m_btnCrop);
    DDX_Control(pDX, IDC_ED_FILTER, m_btnFilter);
    DDX_Control(pDX, IDC_ED_CINEMAGRAPH, m_btnCinemagraph);
}

BOOL CAddTextDlg::PreTranslateMessage(MSG* pMsg)
{
    // A click or key that moves the focus inside the editor (into the frame strip, out of a delay
    // edit) may raise it on the display over the open palette: the palette goes back on top once
    // the message is handled (not on a right button's release, which opens the strip's menu).
    const UINT m = pMsg->message;
    const bool input = m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_RBUTTONDOWN || m == WM_KEYUP;
    // IsChild also matches controls nested inside the frame strip, not only the dialog's direct
    // children.
    if (m_pCinemagraphDlg && input && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        m_pCinemagraphDlg->KeepOnTop();
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CAddTextDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CGifThread* pStore = FrameStore();
    CxImage* pFirst = pStore ? pStore->GetFrameImage(1) : NULL;
    // Without a first frame the width is 0, giving the knob a range of 50 to 0.
    const int w1 = pFirst ? (int)pFirst->GetWidth() : 0;

    m_knobWidth.SetRange(50, w1, FALSE);
    // The knob shows the output width: a 480-pixel first frame at output scale 0.5 gives 240.5,
    // which truncates to 240.
    m_knobWidth.SetPos((int)(w1 * theApp.m_fOutputScale + 0.5f));
    m_knobWidth.SetZero(90);
    m_knobWidth.SetInverted(TRUE);
    m_knobWidth.SetKnobColor(RGB(255, 0, 0));

    // A zero nOut gives a button a single icon; only the slow-play button has a second one.
    struct { CButtonST* pButton; UINT nIn, nOut; } icons[] = {
        {&m_btnDeleteFrames, IDI_DELETE_FRAMES, 0}, {&m_btnInsertFrames, IDI_INSERT_FRAMES, 0},
        {&m_btnGenerate, IDI_EDITOR_GENERATE, 0},   {&m_btnGenerateGif, IDI_EDITOR_GENERATE, 0},
        {&m_btnSlowPlay, IDI_SLOW_PAUSE, IDI_SLOW_PLAY},
        {&m_btnCrop, IDI_CROP, 0},                  {&m_btnCinemagraph, IDI_CINEMAGRAPH, 0},
        {&m_btnReverse, IDI_REVERSE, 0},            {&m_btnFilter, IDI_FILTER, 0},
        {&m_btnSpeed, IDI_SPEED, 0}};
    for (auto& icon : icons) {
        icon.pButton->SetIcon(icon.nIn, icon.nOut);
        icon.pButton->OffsetColor(CButtonST::BTNST_COLOR_BK_IN, 30, TRUE);
    }

    CRuntimeClass* pClass = RUNTIME_CLASS(XListView);
    m_pFrameStrip = (XListView*)pClass->CreateObject();
    CCreateContext* pContext = new CCreateContext;
    pContext->m_pNewViewClass = pClass;
    if (!m_pFrameStrip->Create(NULL, NULL, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, 0, pContext)) {
        delete m_pFrameStrip;  // a failed Create leaves no window to delete it
        m_pFrameStrip = NULL;
    }
    delete pContext;
    if (m_pFrameStrip) {
        // The strip is placed before its slides are added and Initialize runs, so it already has
        // its size.
        PlaceStripAndPreview(FALSE);
        const int n = pStore ? pStore->GetFrameCount() : 0;
        for (int i = 1; i <= n; i++) m_pFrameStrip->AddSlide(pStore->GetFrame(i));
        m_pFrameStrip->Initialize();
    }

    m_btnAddCaption.SetIcon(IDI_ADD_CAPTION);
    m_btnAddCaption.OffsetColor(CButtonST::BTNST_COLOR_BK_IN, 30, TRUE);
    m_btnAddCaption.SetTooltipText(IDS_ED_ADD_CAPTION_TIP, TRUE);
    m_btnDeleteCaption.SetIcon(IDI_DELETE_CAPTION);
    m_btnDeleteCaption.OffsetColor(CButtonST::BTNST_COLOR_BK_IN, 30, TRUE);
    m_btnDeleteCaption.SetTooltipText(IDS_ED_DELETE_CAPTION_TIP, TRUE);

    if (CDC* pDC = GetDC()) {
        ::EnumFontFamiliesW(pDC->GetSafeHdc(), NULL, (FONTENUMPROCW)EnumFontFaceProc, (LPARAM)&m_comboFace);
        ReleaseDC(pDC);
    }
    // Falls back to the first listed face when no face begins with the stored name.
    SelectPrefix(m_comboFace, theApp.m_szDefFontName);

    CComboBox* pSize = (CComboBox*)GetDlgItem(IDC_ED_SIZE);
    for (LPCWSTR s : kFontSizes) pSize->AddString(s);
    CString size;
    size.Format(L"%d", theApp.m_nDefFontSize);
    SelectPrefix(*pSize, size);

    CheckDlgButton(IDC_ED_BOLD, theApp.m_bDefFontBold ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ED_ITALIC, theApp.m_bDefFontItalic ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ED_VERTICAL, theApp.m_bDefFontVertical ? BST_CHECKED : BST_UNCHECKED);
    m_pickerText.SetColor(theApp.m_clrDefFont, TRUE);
    m_pickerBack.SetColor(theApp.m_clrDefBk, TRUE);

    CComboBox* pStyle = (CComboBox*)GetDlgItem(IDC_ED_BK_STYLE);
    for (UINT id : {IDS_ED_BK_NONE, IDS_ED_BK_BOX, IDS_ED_BK_THIN, IDS_ED_BK_THICK}) {
        CString s;
        s.LoadString(id);
        pStyle->AddString(s);
    }
    // The stored style is used directly as an index, so the strings above must stay in this order.
    pStyle->SetCurSel(theApp.m_nDefBkStyle);

    m_listCaptions.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_listCaptions.SetDefaultEditor(OnCaptionEditBegin, OnCaptionEditEnd, &m_editCell);
    const struct { UINT id; int width; } columns[] = {
        {IDS_ED_COL_START, 70}, {IDS_ED_COL_END, 70}, {IDS_ED_COL_TEXT, 430}, {IDS_ED_COL_X, 80}, {IDS_ED_COL_Y, 80}};
    for (int i = 0; i < 5; i++) {
        CString s;
        s.LoadString(columns[i].id);
        m_listCaptions.InsertColumn(i, s, LVCFMT_LEFT, columns[i].width);
    }
    FillCaptionList();

    ShowTools();
    PlaceStripAndPreview(FALSE);
    LoadFilterTable(theApp.m_nFilterIndex);
    // The store pass records each control's template position and its gaps to the client edges.
    // The apply pass right after uses them, and OnSize repeats only the apply pass.
    LayoutControls(TRUE);
    LayoutControls(FALSE);
    return TRUE;
}

// Each caption is inserted at row 0, so the list shows theCaptionList in reverse order. Item data
// holds the CAPTION pointer itself, and a vertical caption's line breaks are removed so it reads
// on one row.
void CAddTextDlg::FillCaptionList()
{
    for (POSITION pos = theCaptionList.GetHeadPosition(); pos;) {
        CAPTION* c = (CAPTION*)theCaptionList.GetNext(pos);
        CString s;
        s.Format(L"%d", c->nStartFrame);
        m_listCaptions.InsertItem(0, s);
        m_listCaptions.SetItemData(0, (DWORD_PTR)c);
        s.Format(L"%d", c->nEndFrame);
        m_listCaptions.SetItemText(0, 1, s);
        CString text(c->textInfo.text);
        if (c->bVertical) text.Remove(L'\n');
        m_listCaptions.SetItemText(0, 2, text);
        s.Format(L"%d", c->x);
        m_listCaptions.SetItemText(0, 3, s);
        s.Format(L"%d", c->y);
        m_listCaptions.SetItemText(0, 4, s);
    }
}

// The strip spans the full client height, from the left edge to 2 pixels short of the add-caption
// button. The preview starts 5 pixels left of that button and 2 below the delete-frames button.
void CAddTextDlg::PlaceStripAndPreview(BOOL bRecalc)
{
    CRect client, b5, b7;
    GetClientRect(&client);
    GetDlgItem(IDC_ED_ADD_CAPTION)->GetWindowRect(&b5);
    ScreenToClient(&b5);
    GetDlgItem(IDC_ED_DELETE_FRAMES)->GetWindowRect(&b7);
    ScreenToClient(&b7);
    if (m_pFrameStrip) {
        m_pFrameStrip->MoveWindow(client.left, client.top, b5.left - client.left - 2, client.Height(), TRUE);
        if (bRecalc) m_pFrameStrip->RecalcLayout();
    }
    m_rcPreview = client;
    m_rcPreview.left = b5.left - 5;
    m_rcPreview.top = b7.bottom + 2;
    // A shown caption row takes the bottom of the area.
    if (GetDlgItem(IDC_ED_ADD_CAPTION)->GetStyle() & WS_VISIBLE) m_rcPreview.bottom = b5.top - 2;
}

// Rule 0 keeps the stored top and rule 1 the stored gap to the bottom; rule 2 also stretches the
// width to keep the gap to the right. With a client 700 high, a control stored 24 high with a
// bottom gap of 10 goes to top 666.
void CAddTextDlg::LayoutControls(BOOL bStore)
{
    CRect client;
    GetClientRect(&client);
    int k = 0;
    auto each = [&](int nID, int rule) {
        LayoutItem& it = m_layout[k++];
        CWnd* pCtrl = GetDlgItem(nID);
        // A missing control has still used up its slot through k++, so the controls after it keep
        // theirs.
        if (!pCtrl) return;
        if (bStore) {
            CRect rc;
            pCtrl->GetWindowRect(&rc);
            ScreenToClient(&rc);
            it.nID = nID;
            it.left = rc.left;
            it.width = rc.Width();
            it.height = rc.Height();
            it.top = rc.top;
            it.bottomGap = client.bottom - rc.bottom;
            it.rightGap = client.right - rc.right;
            return;
        }
        int top = rule == 0 ? it.top : client.bottom - it.bottomGap - it.height;
        int width = rule == 2 ? client.right - it.rightGap - it.left : it.width;
        pCtrl->SetWindowPos(NULL, it.left, top, width, it.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    };
    for (int id : kTopRow) each(id, 0);
    for (int id : kBottomRow) each(id, 1);
    each(IDC_ED_CAPTIONS, 2);
    if (!bStore)  // the controls were moved without repaint: they are drawn again too
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CAddTextDlg::EnableControls(BOOL bEnable)
{
    for (int id : kEnabled)
        if (CWnd* pCtrl = GetDlgItem(id)) pCtrl->EnableWindow(bEnable);
}

// Before the dialog has child windows there is nothing to move. A live tracker is dropped on any
// resize, since its rectangle is in preview coordinates that just moved; DeleteTracker puts the
// knob back and the crop box is unchecked.
void CAddTextDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (GetWindow(GW_CHILD)) LayoutControls(FALSE);
    if (m_pFrameStrip) PlaceStripAndPreview(TRUE);
    if (nType == SIZE_MAXIMIZED)
        InvalidateRect(&m_rcPreview, TRUE);
    else if (nType == SIZE_RESTORED)
        InvalidateRect(NULL, TRUE);
    if (m_pTracker) {
        DeleteTracker();
        EnableControls(TRUE);
        m_btnCrop.SetCheck(0, TRUE);
    }
}

void CAddTextDlg::OnSizing(UINT fwSide, LPRECT pRect)
{
    CDialog::OnSizing(fwSide, pRect);
    // The edge being dragged is the one moved: dragging the left edge down to 800 wide sets left
    // to right minus 900, while any other side sets right instead.
    if (pRect->right - pRect->left < kMinTrackWidth) {
        if (fwSide == WMSZ_LEFT || fwSide == WMSZ_TOPLEFT || fwSide == WMSZ_BOTTOMLEFT)
            pRect->left = pRect->right - kMinTrackWidth;
        else
            pRect->right = pRect->left + kMinTrackWidth;
    }
    if (pRect->bottom - pRect->top < kMinTrackHeight) {
        if (fwSide == WMSZ_TOP || fwSide == WMSZ_TOPLEFT || fwSide == WMSZ_TOPRIGHT)
            pRect->top = pRect->bottom - kMinTrackHeight;
        else
            pRect->bottom = pRect->top + kMinTrackHeight;
    }
}

void CAddTextDlg::OnGetMinMaxInfo(MINMAXINFO* lpMMI) { CDialog::OnGetMinMaxInfo(lpMMI); }

void CAddTextDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

// lParam is the frame number to show. Playback is stopped first through the slow-play handler, and
// its button is unchecked to match.
LRESULT CAddTextDlg::OnGotoFrame(WPARAM, LPARAM lParam)
{
    if (m_bPlaying) {
        OnBnClickedSlowPlay();
        m_btnSlowPlay.SetCheck(0, TRUE);
    }
    m_nCurFrame = (int)lParam;
    InvalidateRect(&m_rcPreview, TRUE);
    return 0;
}

void CAddTextDlg::OnClose() { CDialog::OnClose(); }

// The cinemagraph and any tracker are closed and the slides released before the controls are read
// back into the application defaults. The face is cut to 31 characters, the size is read from the
// combo's text with ReadDecimal, and the background style is stored as the current selection
// index.
void CAddTextDlg::OnBnClickedCancel()
{
    CloseCinemagraph();
    if (m_pTracker) DeleteTracker();
    SetFocus();
    if (m_pFrameStrip) m_pFrameStrip->DeleteAllSlides();

    CString face;
    m_comboFace.GetWindowText(face);
    lstrcpynW(theApp.m_szDefFontName, face, 32);
    CString size;
    GetDlgItemText(IDC_ED_SIZE, size);
    theApp.m_nDefFontSize = ReadDecimal(size);
    theApp.m_bDefFontBold = IsDlgButtonChecked(IDC_ED_BOLD) == BST_CHECKED;
    theApp.m_bDefFontItalic = IsDlgButtonChecked(IDC_ED_ITALIC) == BST_CHECKED;
    theApp.m_bDefFontVertical = IsDlgButtonChecked(IDC_ED_VERTICAL) == BST_CHECKED;
    theApp.m_clrDefFont = m_pickerText.GetColor();
    theApp.m_clrDefBk = m_pickerBack.GetColor();
    theApp.m_nDefBkStyle = (int)SendDlgItemMessage(IDC_ED_BK_STYLE, CB_GETCURSEL);

    // The main window's topmost state is set back from the application setting.
    if (CWnd* pMain = AfxGetMainWnd())
        if (pMain->GetSafeHwnd())
            SetWindowTopmost(pMain->m_hWnd, theApp.m_bTopWnd);
    CDialog::OnCancel();
}

void CAddTextDlg::OnBnClickedGenerate() { GenerateOutput(FALSE); }

void CAddTextDlg::OnBnClickedGenerateGif() { GenerateOutput(TRUE); }

// Nothing happens when there are no frames, while CTovrelDlg reports them busy, or when the size
// dialog is not confirmed; that dialog is placed at the slow-play button's lower right corner. A
// confirmed size closes the editor through the cancel path, saving the defaults, before the
// recording window generates the GIF or WebP.
void CAddTextDlg::GenerateOutput(BOOL bGif)
{
    CGifThread* pStore = FrameStore();
    if (!pStore || pStore->GetFrameCount() == 0 || CTovrelDlg::FramesBusy()) return;
    CRect rc;
    m_btnSlowPlay.GetWindowRect(&rc);
    CSizeDlg dlg(NULL, rc.right, rc.bottom);
    if (dlg.DoModal() != IDOK) return;
    OnBnClickedCancel();
    if (CTovrelDlg* pMain = CTovrelDlg::GetRecordingWindow()) {
        if (bGif)
            pMain->GenerateGif();
        else
            pMain->GenerateWebP();
    }
}

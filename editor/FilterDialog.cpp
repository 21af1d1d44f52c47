/*
 * Builds the filter panel: one frame as it is and through each filter table, shown in a
 * FilterListView down a fixed-width dialog. The dialog owns the sixteen thumbnails and hands the
 * list bare pointers. A click on a slide's apply area comes back as UM_FILTER_CLICKED, is stored
 * in the application and forwarded to the editor.
 */
#include "FilterDialog.h"
#include "AddTextDlg.h"
#include "FilterListView.h"
#include "FilterTable.h"
#include "TovrelApp.h"

namespace {
// Shown for an entry whose frame or table is missing: grey with a dark cross.
CxImage* MakePlaceholder()
{
    const long w = 120, h = 90;
    CxImage* p = new CxImage;
    // On a failed Create the empty image is still returned, so the entry gets an image object
    // either way.
    if (!p->Create(w, h, 24)) return p;
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++) {
            // Pixels near either diagonal are dark. On row 45 the first diagonal crosses x 60, and
            // |90x − 5400| < 240 holds for x 58 to 62.
            const long d1 = x * h - y * w, d2 = x * h - (h - 1 - y) * w;
            const bool line = (d1 < 0 ? -d1 : d1) < w * 2 || (d2 < 0 ? -d2 : d2) < w * 2;
            p->SetPixelColor(x, y, line ? RGB(96, 96, 96) : RGB(192, 192, 192));
        }
    return p;
}
}  // namespace

BEGIN_MESSAGE_MAP(CFilterDialog, CDialog)
    ON_MESSAGE(UM_FILTER_CLICKED, OnFilterClicked)
    ON_WM_SIZING()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CFilterDialog::CFilterDialog(CWnd* pParent, CAddTextDlg* pEditor, int nFrame, int x, int y)
    : CDialog(IDD, pParent), m_pEditor(pEditor), m_nFrame(nFrame), m_nPosX(x), m_nPosY(y), m_pList(NULL)
{
    for (int i = 0; i < kEntries; i++) m_thumbs[i] = NULL;
}

CFilterDialog::~CFilterDialog()
{
    for (int i = 0; i < kEntries; i++) delete m_thumbs[i];
}

BOOL CFilterDialog::MakeThumbnail(int nIndex)
{
    if (nIndex < 0 || nIndex >= kEntries) return FALSE;
    delete m_thumbs[nIndex];
    m_thumbs[nIndex] = NULL;
    CGifThread* pStore = CAddTextDlg::FrameStore();
    CxImage* pFrame = pStore ? pStore->GetFrameImage(m_nFrame) : NULL;
    // No table is loaded for entry 0 or when there is no frame. The loaded table is deleted below;
    // the frame is not.
    CxImage* pTable = nIndex > 0 && pFrame ? LoadFilterTableImage(nIndex) : NULL;
    if (!pFrame || !pFrame->IsValid() || (nIndex > 0 && !pTable)) {
        m_thumbs[nIndex] = MakePlaceholder();
        return FALSE;
    }
    m_thumbs[nIndex] = new CxImage(*pFrame, true, true, true);
    ApplyFilterTable(m_thumbs[nIndex], pTable);
    delete pTable;
    return TRUE;
}

BOOL CFilterDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    MoveWindow(m_nPosX, m_nPosY, kWidth, kHeight);
    CRuntimeClass* pClass = RUNTIME_CLASS(FilterListView);
    m_pList = (FilterListView*)pClass->CreateObject();
    CRect rc;
    GetClientRect(&rc);
    if (!m_pList->Create(NULL, NULL, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, 0, NULL)) {
        delete m_pList;  // a failed Create leaves no window to delete it
        m_pList = NULL;
    } else {
        m_pList->MoveWindow(rc.left, rc.top, kListWidth, rc.Height());
    }
    for (int i = 0; i < kEntries; i++) {
        MakeThumbnail(i);
        // MakeThumbnail leaves every entry with an image, copy or placeholder, so all sixteen
        // slides are added in index order.
        if (m_pList) m_pList->AddSlide(m_thumbs[i]);
    }
    // Lays the list out now that its slides are in.
    if (m_pList) m_pList->Initialize();
    return TRUE;
}

LRESULT CFilterDialog::OnFilterClicked(WPARAM, LPARAM lParam)
{
    // lParam is the slide's 0-based index, 0 for the unfiltered frame.
    theApp.m_nFilterIndex = (int)lParam;
    if (m_pEditor && m_pEditor->GetSafeHwnd())
        m_pEditor->SendMessage(UM_FILTER_CHANGED, 0, theApp.m_nFilterIndex);
    return 0;
}

void CFilterDialog::OnSizing(UINT fwSide, LPRECT pRect)
{
    // Only the width is held at kWidth, while the height stays free. Dragging a left edge moves
    // the left side: a drag to 200 wide sets left to right − 160.
    if (pRect->right - pRect->left != kWidth) {
        if (fwSide == WMSZ_LEFT || fwSide == WMSZ_TOPLEFT || fwSide == WMSZ_BOTTOMLEFT)
            pRect->left = pRect->right - kWidth;
        else if (fwSide == WMSZ_RIGHT || fwSide == WMSZ_TOPRIGHT || fwSide == WMSZ_BOTTOMRIGHT)
            pRect->right = pRect->left + kWidth;
    }
    CDialog::OnSizing(fwSide, pRect);
}

void CFilterDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_pList || !m_pList->GetSafeHwnd()) return;
    CRect rc;
    GetClientRect(&rc);
    m_pList->MoveWindow(rc.left, rc.top, kListWidth, rc.Height());
    m_pList->RecalcLayout();
}

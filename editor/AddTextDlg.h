// The frame editor: frame strip, preview of the current frame, tool buttons and the caption row.
#pragma once
#include <afxwin.h>
#include <afxcmn.h>
#include "ButtonST.h"
#include "ColorPicker.h"
#include "ListCtrlEx.h"
#include "RoundSliderCtrl.h"
#include "GifThread.h"
#include "Caption.h"
#include "DialogFontScaler.h"
#include "resource.h"
#include <functional>

#ifndef UM_FILTER_CHANGED
#define UM_FILTER_CHANGED (WM_USER + 112)  // from the filter panel; lParam filter index
#endif

class XListView;
class CMyRectTracker;
class CCinemagraphDlg;
class CTovrelDlg;

// Adds TrueType faces (not the "@" vertical variants) to the combo box in lParam, each family
// once and in order (lstrcmpiW); always 1.
int CALLBACK EnumFontFaceProc(const LOGFONTW* lplf, const TEXTMETRICW* lptm, DWORD dwType, LPARAM lParam);

class CAddTextDlg : public CDialog {
    DECLARE_DYNAMIC(CAddTextDlg)
public:
    enum { IDD = IDD_ADDTEXT_DIALOG };
    // nFrameCount is not used: the frames come from the recording window.
    CAddTextDlg(CWnd* pParent, int nFrameCount);
    ~CAddTextDlg() override;

    CPoint m_ptDragOffset;
    CBrush m_brHatch;
    CRect m_rcPreview;
    CRect m_rcImage;
    float m_fScale;
    int m_nCurFrame;
    BYTE m_bPlaying;
    CxImage* m_pFilterTable;
    XListView* m_pFrameStrip;
    CComboBox m_comboFace;
    CColorPicker m_pickerText;
    CColorPicker m_pickerBack;
    CListCtrlEx m_listCaptions;
    CEdit m_editCell;
    CButtonST m_btnAddCaption;
    CButtonST m_btnDeleteCaption;
    CButtonST m_btnDeleteFrames;
    CButtonST m_btnGenerate;
    CButtonST m_btnGenerateGif;
    CButtonST m_btnInsertFrames;
    CButtonST m_btnSlowPlay;
    CButtonST m_btnReverse;
    CButtonST m_btnSpeed;
    CButtonST m_btnCrop;
    CButtonST m_btnFilter;
    CButtonST m_btnCinemagraph;
    CRoundSliderCtrl m_knobWidth;
    CMyRectTracker* m_pTracker;
    int m_nKnobBeforeCrop;
    CBitmap* m_pMaskBitmap;
    CDC* m_pMaskDC;
    CPoint m_ptLast;
    CCinemagraphDlg* m_pCinemagraphDlg;
    int m_nBrushSize;
    CDialogFontScaler m_fontScaler;

    int GetCurFrame() const { return m_nCurFrame; }
    void LayoutControls(BOOL bStore);
    void EnableControls(BOOL bEnable);
    // Shows the tool row, the width knob and the caption row that the template creates hidden.
    void ShowTools();
    // Draws the current frame (filtered, with its captions) fitted into the preview's memory DC.
    void DrawFrame(CDC* pDC);
    // One caption onto a DC holding the frame at its own size; measures it.
    void DrawCaption(CDC* pDC, CAPTION* pCaption);

    // The recording window's frame store, or NULL.
    static CGifThread* FrameStore();
    // Fit of a W x H frame into a Wp x Hp preview: never below 1.
    static float FitScale(int w, int h, int wp, int hp);

    // Tools of the later parts; they act when their commands arrive.
    // Loads the table of filter nIndex (0 none) and names it on the filter button; FALSE and
    // the filter reset to 0 when the table is missing or unusable.
    BOOL LoadFilterTable(int nIndex);
    void ApplyFilterTable(CxImage* pImage);
    // Cinemagraph: the palette and the mask painted over the preview; the apply copies the still
    // frame (1-based) into every frame wherever the mask stayed white.
    void OpenCinemagraph();
    void CloseCinemagraph();
    void ApplyCinemagraph(int nStillFrame);
    void TrackCrop(CPoint point);
    void DrawTracker(CDC* pDC);
    // A stroke over the preview (client points) onto the mask.
    void MaskStroke(CPoint from, CPoint to);
    // The mask's size (0 x 0 when closed), and where a client point falls on it: the mask
    // stays at the shown size of its opening and the shown image maps onto it.
    CSize MaskSize() const;
    CPoint ToMask(CPoint point) const;
    // Captions: the selected one covering the current frame, or NULL; style shown in the row;
    // selection on the preview and in the list.
    CAPTION* GetSelectedCaption();
    void ShowCaptionStyle(CAPTION* pCaption);
    void SelectCaption(CAPTION* pCaption);
    void SelectCaptionRow(CAPTION* pCaption);
    void HitTestCaption(CPoint ptFrame);
    // The caption's x and y in its list row.
    void ShowCaptionPlace(CAPTION* pCaption);
    // Every caption moved by the crop's origin (frame pixels) and kept on the cropped frame.
    void CropCaptions(const CRect& rcCrop, CSize frame);
    // Every caption carried with the picture by a turn, flip or mirror (the reverse menu's
    // command) of frames that were of size before, and kept on the new frame.
    void TurnCaptions(UINT nCmd, CSize before);
    // Every caption's box (measured now) at move(left, top, box size), then kept on a frame of
    // the size given: inside it where it fits, else its top-left corner on the frame's.
    void MoveCaptions(CSize frame, const std::function<void(long long& left, long long& top, CSize box)>& move);
    void DragCaption(CPoint ptFrame);
    // Vertical pixels per logical inch of the editor's DC.
    int GetPixelsPerInchY();
    static int OnCaptionEditBegin(CWnd** ppEditor, int nRow, int nColumn, CString* pText, DWORD_PTR dwUserData,
                                  CListCtrlEx* pList, BOOL bBegin);
    static int OnCaptionEditEnd(CWnd** ppEditor, int nRow, int nColumn, CString* pText, DWORD_PTR dwUserData,
                                CListCtrlEx* pList, int nUpdate);

    // Frame operations of the reverse menu on the whole frame list; FALSE when nothing changed.
    BOOL OnFrameOperation(UINT nCmd);
    BOOL ReverseFrames();
    BOOL RotateFrames(BOOL bLeft);
    BOOL FlipFrames(BOOL bMirror);

    afx_msg void OnBnClickedSlowPlay();
    afx_msg void OnBnClickedGenerate();
    afx_msg void OnBnClickedGenerateGif();
    // The size dialog, then the editor closes and the recording window makes the file.
    void GenerateOutput(BOOL bGif);
    afx_msg void OnBnClickedCancel();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;

    // The strip beside the preview, and the preview rectangle, for the client area now.
    void PlaceStripAndPreview(BOOL bRecalc);
    void FillCaptionList();
    // Ends the crop mode; without a crop the knob shows what it showed before the mode.
    void DeleteTracker(BOOL bCropped = FALSE);
    // Lets go of the palette and frees the mask, without touching the editor's window.
    void DropCinemagraph();
    // The second crop command: menu 196, then the crop when confirmed.
    void EndCrop();
    // Every frame cut to rcFrame (frame pixels) with its include mark kept; output scale 1,
    // capture rectangle and knob follow the new size. FALSE, and nothing changed, when the
    // rectangle leaves nothing of a frame or no frame could be cut.
    BOOL CropFrames(const CRect& rcFrame);
    // Frame pixel of a client point inside m_rcImage.
    CPoint ToFrame(CPoint point) const;

    afx_msg void OnBnClickedOk() {}
    afx_msg void OnBnClickedDeleteFrames();
    afx_msg void OnBnClickedInsertFrames();
    afx_msg void OnBnClickedReverse();
    afx_msg void OnBnClickedSpeed();
    afx_msg void OnBnClickedCrop();
    afx_msg void OnBnClickedCinemagraph();
    afx_msg void OnBnClickedFilter();
    afx_msg LRESULT OnFilterChanged(WPARAM wParam, LPARAM lParam);
public:
    afx_msg void OnAddCaption();
    afx_msg void OnDeleteCaption();
    afx_msg void OnCaptionFace();
    afx_msg void OnCaptionSize();
    afx_msg void OnCaptionBkStyle();
    afx_msg void OnCaptionTextColor();
    afx_msg void OnCaptionBackColor();
    afx_msg void OnCaptionBold();
    afx_msg void OnCaptionItalic();
    afx_msg void OnCaptionVertical();
    afx_msg void OnCaptionListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCaptionListChanged(NMHDR* pNMHDR, LRESULT* pResult);
protected:
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg LRESULT OnGotoFrame(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();

    // Stored layout: left, width, height, and top or distance to the client bottom; right distance.
    struct LayoutItem {
        int nID;
        int left, width, height, top, bottomGap, rightGap;
    };
    static const int kLayoutCount = 25;
    LayoutItem m_layout[kLayoutCount];
    DECLARE_MESSAGE_MAP()
};

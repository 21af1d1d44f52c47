// Owner-drawn button that shows one of six bitmaps by its state, optionally loaded scaled.
#pragma once
#include <afxwin.h>

class CxImage;

class CMyBitmapButton : public CButton {
    DECLARE_DYNAMIC(CMyBitmapButton)
public:
    CMyBitmapButton();
    ~CMyBitmapButton() override;

    // Bitmap resource ids; 0 = none for all but the normal one. TRUE when every requested one loaded.
    BOOL LoadBitmaps(UINT nIDNormal, UINT nIDHover, UINT nIDChecked, UINT nIDDisabled, UINT nIDCheckedHover,
                     UINT nIDMouseDown);
    // The same, each bitmap resampled by fScale (1.0 loads them as stored). FALSE when the
    // normal bitmap or a requested one is missing or cannot be decoded; that state has none.
    BOOL LoadBitmaps(float fScale, UINT nIDNormal, UINT nIDHover, UINT nIDChecked, UINT nIDDisabled,
                     UINT nIDCheckedHover, UINT nIDMouseDown);
    void SizeToBitmap();
    void CancelHover();
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    // A screen bitmap of the bitmap resource nID of this module, resampled by fScale; NULL
    // when there is no such resource or it cannot be decoded.
    static HBITMAP LoadScaledBitmap(float fScale, UINT nID);
    // A device bitmap compatible with pDC holding the image, top row first.
    static HBITMAP BitmapFromImage(CDC* pDC, CxImage* pImage);

protected:
    // The bitmap DrawItem shows for the given item state; NULL when none.
    CBitmap* ChooseBitmap(UINT nItemState);
    void DeleteBitmaps();

    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    BYTE m_bChecked;    // selects the checked bitmaps; nothing sets it
    BYTE m_bHover;      // the pointer is over the button
    BYTE m_bMouseDown;  // the left button went down on the button
    CBitmap m_bmpNormal;
    CBitmap m_bmpDisabled;
    CBitmap m_bmpChecked;
    CBitmap m_bmpHover;
    CBitmap m_bmpCheckedHover;
    CBitmap m_bmpMouseDown;

    DECLARE_MESSAGE_MAP()
};

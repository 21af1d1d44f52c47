// Settings of the image watermark: on/off, the picture file, its corner and its width, with a
// preview of the watermark over a hatched frame.
#pragma once
#include <afxwin.h>
#include <afxcmn.h>
#include "DialogFontScaler.h"
#include "LogoSettings.h"
#include "resource.h"

class CxImage;

class CLogoSettingDlg : public CDialog {
    DECLARE_DYNAMIC(CLogoSettingDlg)
public:
    enum { IDD = IDD_IMG_LOGO };
    explicit CLogoSettingDlg(CWnd* pParent = NULL);
    ~CLogoSettingDlg() override;

    // The file as the preview's logo, when the kit can load it; otherwise message 151 and
    // the previous logo and file stay.
    BOOL UseLogoFile(LPCWSTR pszPath);
    // The logo, when switched on and loaded, in its corner of a W x H preview DC.
    void DrawPreview(CDC* pDC, int W, int H);

    CxImage* m_pLogo;
    CBrush m_brHatch;
    CSliderCtrl m_sliderWidth;
    CDialogFontScaler m_fontScaler;

protected:
    // The file the user picks; FALSE when the dialog was cancelled.
    virtual BOOL ChooseFile(CString& strPath);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    // Esc: every setting back as the dialog found it.
    void OnCancel() override;
    afx_msg void OnEnable();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnPosition();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnBrowse();
    void EnableSettings(BOOL bOn);
    DECLARE_MESSAGE_MAP()

    CImageLogoSettings m_opened;  // the settings as the dialog opened
};

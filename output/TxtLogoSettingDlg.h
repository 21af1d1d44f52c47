// Settings of the text watermark: on/off, text, corner, font face, size, colours, background,
// bold and italic, with a preview of the text over a hatched frame.
#pragma once
#include <afxwin.h>
#include <afxctrl.h>
#include "ColorPicker.h"
#include "DialogFontScaler.h"
#include "LogoSettings.h"
#include "resource.h"

class CTxtLogoSettingDlg : public CDialog {
    DECLARE_DYNAMIC(CTxtLogoSettingDlg)
public:
    enum { IDD = IDD_TXT_LOGO };
    explicit CTxtLogoSettingDlg(CWnd* pParent = NULL);
    ~CTxtLogoSettingDlg() override;

    // The text, when switched on and not empty, in its corner of a W x H preview DC.
    void DrawPreview(CDC* pDC, int W, int H);
    // The edit's text without surrounding white space, at most 30 characters.
    static CString TrimLogoText(const CString& text);

    CColorPicker m_btnTextColor;
    CColorPicker m_btnBkColor;
    CBrush m_brHatch;
    CComboBox m_cbFont;
    CDialogFontScaler m_fontScaler;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    afx_msg void OnEnable();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnPosition();
    afx_msg void OnTextColor();
    afx_msg void OnBkColor();
    afx_msg void ApplyText();
    afx_msg void OnFontSize();
    afx_msg void OnBackground();
    afx_msg void OnBold();
    afx_msg void OnItalic();
    afx_msg void OnFontFace();
    void EnableSettings(BOOL bOn);
    void RepaintPreview();
    BYTE Checked(int nID) const { return IsDlgButtonChecked(nID) == BST_CHECKED ? 1 : 0; }
    DECLARE_MESSAGE_MAP()

    BOOL m_bCancelling;  // Esc: the focus loss on the way out stores nothing
    CTextLogoSettings m_opened;  // the settings as the dialog opened
};

// Dialog data exchange between member variables and dialog controls.
#include "afximpl.h"
#include <stdlib.h>
#include <stdio.h>

// Records nIDC as the last control touched, so Fail and DDV_MaxChars act on it; each DDV call must
// therefore come right after the DDX call for its control.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_idLastControl = nIDC;
    return h;
}

void CDataExchange::Fail()
{
    // Puts focus on the control from the last DDX call and selects all its text, then throws to
    // abort the whole exchange.
    if (HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl)) {
        ::SetFocus(h);
        ::SendMessageW(h, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // A wrapper that already has a window is left alone, so repeated UpdateData calls subclass the
    // control only once.
    if (rControl.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h) rControl.SubclassWindow(h);
}

static CString ItemText(HWND h)
{
    CString s;
    int n = ::GetWindowTextLengthW(h);
    // The buffer holds n characters plus the terminator, which is why GetWindowTextW is given n +
    // 1.
    LPWSTR p = s.GetBufferSetLength(n);
    ::GetWindowTextW(h, p, n + 1);
    s.ReleaseBuffer();
    return s;
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    // When saving, the control's text goes into the variable; when loading, the variable is
    // written into the control.
    if (pDX->m_bSaveAndValidate) value = ItemText(h);
    else ::SetWindowTextW(h, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LPWSTR value, int nMaxLen)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    // nMaxLen includes the terminator, so at most nMaxLen - 1 characters are copied into value.
    if (pDX->m_bSaveAndValidate) ::GetWindowTextW(h, value, nMaxLen);
    else ::SetWindowTextW(h, value);
}

static bool ParseLong(const CString& s, long long& v)
{
    CString t(s);
    t.Trim();
    // After whitespace is trimmed, an empty field counts as invalid rather than as zero.
    if (t.IsEmpty()) return false;
    CStringW::Utf8 u(t);
    char* end = NULL;
    v = strtoll(u, &end, 10);
    // The parse succeeds only if the whole string was consumed: "12" passes, while "12a" stops at
    // 'a' and fails.
    return end && *end == 0;
}

static bool ParseDouble(const CString& s, double& v)
{
    CString t(s);
    t.Trim();
    if (t.IsEmpty()) return false;
    CStringW::Utf8 u(t);
    char* end = NULL;
    v = strtod(u, &end);
    return end && *end == 0;
}

template <class T>
static void DDXInteger(CDataExchange* pDX, int nIDC, T& value, bool bSigned)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        long long v;
        // For unsigned targets a negative number is also rejected; for example, "-5" typed into a
        // UINT field fails.
        if (!ParseLong(ItemText(h), v) || (!bSigned && v < 0)) {
            AfxMessageBox(L"Please enter an integer.", MB_ICONEXCLAMATION, AFX_IDP_PARSE_INT);
            pDX->Fail();
        }
        // Fail throws, so this assignment runs only after a good parse.
        value = (T)v;
    } else {
        CString s;
        if (bSigned) s.Format(L"%d", (int)value);
        else s.Format(L"%u", (unsigned)value);
        ::SetWindowTextW(h, s);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) { DDXInteger(pDX, nIDC, value, true); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { DDXInteger(pDX, nIDC, value, false); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { DDXInteger(pDX, nIDC, value, false); }

template <class T>
static void DDXReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        double v;
        if (!ParseDouble(ItemText(h), v)) {
            AfxMessageBox(L"Please enter a number.", MB_ICONEXCLAMATION, AFX_IDP_PARSE_REAL);
            pDX->Fail();
        }
        value = (T)v;
    } else {
        CString s;
        // digits is 6 for float and 15 for double, so 0.1f is shown as "0.1" and not as its full
        // double expansion.
        s.Format(L"%.*g", digits, (double)value);
        ::SetWindowTextW(h, s);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value) { DDXReal(pDX, nIDC, value, 6); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value) { DDXReal(pDX, nIDC, value, 15); }

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    // BM_GETCHECK gives 0 for unchecked, 1 for checked and 2 for indeterminate, and the value is
    // stored as is.
    if (pDX->m_bSaveAndValidate) value = (int)::SendMessageW(h, BM_GETCHECK, 0, 0);
    else ::SendMessageW(h, BM_SETCHECK, (WPARAM)value, 0);
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    // The value stays -1 if no button in the group is checked.
    if (pDX->m_bSaveAndValidate) value = -1;
    // i counts only radio buttons, so other controls inside the group do not shift the indices.
    int i = 0;
    // walk the group that starts at nIDC
    do {
        // The first control's own WS_GROUP style is never tested, because the test happens after
        // each step. For example, with three radios where the second is checked, value becomes 1.
        if (::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageW(h, BM_GETCHECK, 0, 0)) value = i;
            } else {
                ::SendMessageW(h, BM_SETCHECK, i == value, 0);
            }
            i++;
        }
        // The walk goes through siblings in z-order and stops at the next WS_GROUP control or when
        // there are no more windows.
        h = ::GetWindow(h, GW_HWNDNEXT);
    } while (h && !(::GetWindowLongW(h, GWL_STYLE) & WS_GROUP));
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    // CB_GETCURSEL returns CB_ERR (-1) when nothing is selected, and that value is stored as is.
    if (pDX->m_bSaveAndValidate) index = (int)::SendMessageW(h, CB_GETCURSEL, 0, 0);
    else ::SendMessageW(h, CB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        // Saving reads the combo's edit text, not the selected list item.
        value = ItemText(h);
    } else {
        // With -1 the whole list is searched for an item that begins with value; if none matches,
        // the text is placed in the edit field instead.
        if (::SendMessageW(h, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCWSTR)value) == CB_ERR)
            ::SetWindowTextW(h, value);
    }
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) index = (int)::SendMessageW(h, LB_GETCURSEL, 0, 0);
    else ::SendMessageW(h, LB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    // TRUE in wParam makes the slider redraw at the new position.
    if (pDX->m_bSaveAndValidate) value = (int)::SendMessageW(h, TBM_GETPOS, 0, 0);
    else ::SendMessageW(h, TBM_SETPOS, TRUE, (LPARAM)value);
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // The range is checked only when saving; when loading, this does nothing.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString s;
    s.Format(L"Please enter an integer between %d and %d.", minVal, maxVal);
    AfxMessageBox(s, MB_ICONEXCLAMATION, AFX_IDP_PARSE_INT_RANGE);
    pDX->Fail();
}

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    // When loading, the length limit is applied to the control from the preceding DDX call, found
    // through m_idLastControl.
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            CString s;
            s.Format(L"Enter no more than %d characters.", nChars);
            AfxMessageBox(s, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
            pDX->Fail();
        }
    } else if (HWND h = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl)) {
        ::SendMessageW(h, EM_LIMITTEXT, nChars, 0);
    }
}

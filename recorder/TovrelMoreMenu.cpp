// The recording window's More menu: settings switches, the import commands, the toolbar's open
// button and files dropped on the window.
#include "TovrelDlg.h"
#include "TovrelApp.h"
#include "TovrelUtil.h"
#include "DsDlgAbout.h"
#include "FontSizeDlg.h"
#include "UpdateDlg.h"
#include "LogoSettingDlg.h"
#include "QRCodeDlg.h"
#include "TxtLogoSettingDlg.h"
#include <afxdlgs.h>
#include <shellapi.h>

namespace {

// Pairs each rate command with the frame rate it stands for. RateCommand maps rate to command for
// the check mark, and OnMoreCommand maps command to rate when one is picked.
const struct {
    UINT nCmd;
    int nRate;
} kRates[] = {{ID_RATE_25, 25}, {ID_RATE_20, 20}, {ID_RATE_15, 15}, {ID_RATE_10, 10},
              {ID_RATE_5, 5},   {ID_RATE_3, 3},   {ID_RATE_1, 1}};

// Pairs each scale command with its output factor. Picking one stores the factor in
// theApp.m_fOutputScale, which StartOutput hands to the encoder.
const struct {
    UINT nCmd;
    float fScale;
} kScales[] = {{ID_SCALE_100, 1.0f}, {ID_SCALE_90, 0.9f}, {ID_SCALE_80, 0.8f}, {ID_SCALE_70, 0.7f},
               {ID_SCALE_60, 0.6f},  {ID_SCALE_50, 0.5f}, {ID_SCALE_40, 0.4f}, {ID_SCALE_30, 0.3f},
               {ID_SCALE_20, 0.2f},  {ID_SCALE_10, 0.1f}};

// theApp.m_nMouse holds a position in this array, so ID_MOUSE_CYAN is stored as 3. Reordering
// changes which mode an existing value selects.
const UINT kMouseModes[] = {ID_MOUSE_NONE, ID_MOUSE_CURSOR, ID_MOUSE_MAGENTA, ID_MOUSE_CYAN, ID_MOUSE_YELLOW};

// MF_BYCOMMAND also finds the command inside popups, so this works on the whole More menu.
void Check(HMENU hMenu, UINT nCmd, BOOL bChecked)
{
    ::CheckMenuItem(hMenu, nCmd, MF_BYCOMMAND | (bChecked ? MF_CHECKED : MF_UNCHECKED));
}

// The popup of hMenu that holds command nCmd, or NULL.
HMENU SubMenuWith(HMENU hMenu, UINT nCmd)
{
    // Only the direct popups of hMenu are tried. GetMenuState returns (UINT)-1 when a popup lacks
    // nCmd.
    for (int i = 0, n = ::GetMenuItemCount(hMenu); i < n; i++) {
        HMENU hSub = ::GetSubMenu(hMenu, i);
        if (hSub && ::GetMenuState(hSub, nCmd, MF_BYCOMMAND) != (UINT)-1) return hSub;
    }
    return NULL;
}

}  // namespace

// A rate missing from the table, such as 12, falls back to ID_RATE_20, so one rate item is still
// checked.
UINT RateCommand(int nRate)
{
    for (const auto& r : kRates)
        if (r.nRate == nRate) return r.nCmd;
    return ID_RATE_20;
}

HMENU CTovrelDlg::LoadMoreMenu()
{
    HMENU hBar = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MORE_MENU));
    if (!hBar) return NULL;
    // The More menu is the bar's first popup; it lives on once the bar is gone.
    HMENU hMore = ::GetSubMenu(hBar, 0);
    // Detaching the popup first keeps DestroyMenu on the bar from destroying it too. If detaching
    // fails, both are destroyed and the caller gets NULL.
    if (!hMore || !::RemoveMenu(hBar, 0, MF_BYPOSITION)) {
        ::DestroyMenu(hBar);
        return NULL;
    }
    ::DestroyMenu(hBar);
    // The rate popup is found by position 0, and the cursor popup by one of its commands.
    if (HMENU hRate = ::GetSubMenu(hMore, 0))
        ::CheckMenuRadioItem(hRate, ID_RATE_25, ID_RATE_1, RateCommand(theApp.m_nRate1), MF_BYCOMMAND);
    const int nModes = (int)(sizeof(kMouseModes) / sizeof(kMouseModes[0]));
    // An m_nMouse outside the array leaves every cursor item unchecked instead of reading past
    // kMouseModes.
    if (HMENU hMouse = SubMenuWith(hMore, ID_MOUSE_NONE))
        if (theApp.m_nMouse >= 0 && theApp.m_nMouse < nModes)
            ::CheckMenuRadioItem(hMouse, ID_MOUSE_NONE, ID_MOUSE_YELLOW, kMouseModes[theApp.m_nMouse], MF_BYCOMMAND);
    Check(hMore, ID_TOPMOST, theApp.m_bTopWnd);
    Check(hMore, ID_LOSSLESS, theApp.m_bLossless);
    // The item means Aero off, so it is checked when the flag is false.
    Check(hMore, ID_AERO_OFF, !theApp.m_bAero);
    Check(hMore, ID_LAST10, theApp.m_bLast10);
    // No item carries these two; their marks are kept for menus that may.
    Check(hMore, ID_WHITE_BK, theApp.m_bWhiteBk);
    // Any positive option value counts as on.
    Check(hMore, ID_OUTPUT_OPTION, theApp.m_nOutputOption > 0);
    // The caller owns the returned popup and must destroy it.
    return hMore;
}

void CTovrelDlg::OnMore()
{
    CRect rc;
    // The menu drops from the button's lower-left corner, in screen coordinates.
    m_btnMore.GetWindowRect(&rc);
    HMENU hMenu = LoadMoreMenu();
    if (!hMenu) return;
    UINT nCmd = 0;
    {
        // The menu's loop runs the messages of the other windows.
        CModalScope modal(this);
        // TPM_RETURNCMD with TPM_NONOTIFY returns the chosen command, or 0 when the menu is
        // dismissed, instead of posting WM_COMMAND. The command then runs after the menu is
        // destroyed and the modal count has dropped again.
        nCmd = (UINT)::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL | TPM_LEFTALIGN | TPM_TOPALIGN,
                                      rc.left, rc.bottom, 0, m_hWnd, NULL);
    }
    ::DestroyMenu(hMenu);
    if (nCmd) OnMoreCommand(nCmd);
}

void CTovrelDlg::OnMoreCommand(UINT nCmd)
{
    // Frame rate, output scale and cursor mode are one chain of alternatives.
    BOOL bSetting = FALSE;
    // This first loop needs no bSetting test. The later loops skip once a command has matched.
    for (const auto& r : kRates)
        if (r.nCmd == nCmd) {
            theApp.m_nRate1 = r.nRate;
            bSetting = TRUE;
        }
    for (const auto& s : kScales)
        if (!bSetting && s.nCmd == nCmd) {
            theApp.m_fOutputScale = s.fScale;
            bSetting = TRUE;
        }
    for (int i = 0; i < (int)(sizeof(kMouseModes) / sizeof(kMouseModes[0])); i++)
        if (!bSetting && kMouseModes[i] == nCmd) {
            theApp.m_nMouse = i;
            bSetting = TRUE;
        }
    // A setting command ends here and never reaches the switch.
    if (bSetting) return;

    switch (nCmd) {
    case ID_TOPMOST:
        theApp.m_bTopWnd = !theApp.m_bTopWnd;
        // The flag is flipped before SetTopmost so the window and the setting agree.
        SetTopmost(theApp.m_bTopWnd);
        break;
    case ID_LAST10: theApp.m_bLast10 = !theApp.m_bLast10; break;
    case ID_AERO_OFF: theApp.m_bAero = !theApp.m_bAero; break;  // used at the next start
    case ID_LOSSLESS: theApp.m_bLossless = !theApp.m_bLossless; break;
    case ID_WHITE_BK: theApp.m_bWhiteBk = !theApp.m_bWhiteBk; break;
    // Toggles between 0 and 1; a stored 2 becomes 0.
    case ID_OUTPUT_OPTION: theApp.m_nOutputOption = theApp.m_nOutputOption == 0 ? 1 : 0; break;
    case ID_GENERATE_GIF: GenerateCommand(OUTPUT_GIF); break;
    case ID_IMPORT_STILL:
    case ID_IMPORT_WEBP:
    case ID_GIF_FROM_FILE:
        // Each import command first passes CanImport. ImportFromFileDialog chooses the filter and
        // the importer from nCmd.
        if (CanImport()) ImportFromFileDialog(nCmd);
        break;
    case ID_GIF_FROM_CLIPBOARD:
        if (CanImport()) ImportGifFromClipboard();
        break;
    case ID_HELP_BLANK: {
        CString url;
        // The help address comes from the string table. Nothing opens if the string is missing.
        if (url.LoadString(IDS_HELP_BLANK_URL))
            ::ShellExecuteW(NULL, L"open", url, NULL, NULL, SW_SHOWMAXIMIZED);
        break;
    }
    case ID_ABOUT: {
        // Each dialog below holds a CModalScope through its DoModal, so ModalOpen reports it even
        // though the dialog has no parent.
        CModalScope modal(this);
        CDsDlgAbout dlg(NULL);
        dlg.DoModal();
        break;
    }
    case ID_VERSION_PAGE: {
        CModalScope modal(this);
        CUpdateDlg dlg(NULL);
        dlg.DoModal();
        break;
    }
    case ID_TEXT_SIZE: {
        CModalScope modal(this);
        CFontSizeDlg dlg(NULL);
        dlg.DoModal();
        break;
    }
    case ID_LAN_TRANSFER: {
        CModalScope modal(this);
        CFileDialog dlg(TRUE, L"*.*", NULL, 0, L"字体文件(*.ttf)|*.ttf||");
        // A cancelled file dialog opens no QR code dialog.
        if (dlg.DoModal() == IDOK) {
            CQRCodeDlg qr(NULL, dlg.GetPathName());
            qr.DoModal();
        }
        break;
    }
    case ID_IMAGE_WATERMARK: {
        CModalScope modal(this);
        CLogoSettingDlg dlg(NULL);
        dlg.DoModal();
        break;
    }
    case ID_TEXT_WATERMARK: {
        CModalScope modal(this);
        CTxtLogoSettingDlg dlg(NULL);
        dlg.DoModal();
        break;
    }
    default:
        break;
    }
}

void CTovrelDlg::ImportFromFileDialog(UINT nCmd)
{
    // ID_IMPORT_STILL gets still-picture formats, ID_IMPORT_WEBP gets WebP, and any other command
    // gets GIF.
    LPCWSTR filter = nCmd == ID_IMPORT_STILL
                         ? L"All Formats|*.JPG;*.JPEG;*.BMP;*.PNG|Bitmap Files (*.BMP)|*.BMP|JPEG (*.JPG;*.JPEG)|"
                           L"*.JPG;*.JPEG|PNG (*.PNG)|*.PNG||"
                         : nCmd == ID_IMPORT_WEBP ? L"动图WebP文件(*.webp)|*.webp||" : L"动画GIF文件(*.gif)|*.gif||";
    // The scope covers both the file dialog and the import that follows.
    CModalScope modal(this);
    CFileDialog dlg(TRUE, L"*.*", NULL, 0, filter, NULL);
    if (dlg.DoModal() != IDOK) return;
    CString path = dlg.GetPathName();
    // The importer is chosen by the same three-way test as the filter.
    BOOL bOk = nCmd == ID_IMPORT_STILL ? ImportStill(path) : nCmd == ID_IMPORT_WEBP ? ImportWebp(path) : ImportGif(path);
    // A file the user picked is never refused in silence (a drop of another type still is).
    if (!bOk && nCmd != ID_IMPORT_STILL) ReportNotAnimation(nCmd == ID_IMPORT_WEBP ? IDS_IMPORT_NOT_WEBP : IDS_IMPORT_NOT_GIF);
    // FinishImport runs on success and on failure alike.
    FinishImport(bOk);
}

void CTovrelDlg::ImportGifFromClipboard()
{
    WCHAR name[260] = {0};
    BOOL bNamed = FALSE;
    // Only the first file of a copied file list is used.
    if (::IsClipboardFormatAvailable(CF_HDROP) && ::OpenClipboard(NULL)) {
        HDROP hDrop = (HDROP)::GetClipboardData(CF_HDROP);
        bNamed = hDrop && ::DragQueryFileW(hDrop, 0, name, 260) > 0;
        // Closed before the import: the editor that follows may run for long.
        ::CloseClipboard();
    }
    // The fault is reset before the import, so the test below sees only what this import set.
    m_nImportFault = IMPORT_REFUSED;
    if (!bNamed) {
        // Text or a picture copied from a program: there is no file to read.
        m_nImportFault = IMPORT_REPORTED;
        AfxMessageBox(IDS_CLIPBOARD_NO_FILE, MB_OK);
        return;
    }
    // The message shows only when the import failed and nothing has set IMPORT_REPORTED, so the
    // user never gets two messages.
    if (!FinishImport(ImportGif(name)) && m_nImportFault != IMPORT_REPORTED) {
        // A file the GIF importer takes as it is (one frame, another kind of picture).
        m_nImportFault = IMPORT_REPORTED;
        AfxMessageBox(IDS_IMPORT_NOT_GIF, MB_OK);
    }
}

void CTovrelDlg::OnOpenWebp()
{
    if (!CanImport()) return;
    ImportFromFileDialog(ID_IMPORT_WEBP);
}

void CTovrelDlg::OnDropFiles(HDROP hDropInfo)
{
    // An index of 0xFFFFFFFF returns the file count. A drop of several files, or a drop while
    // importing is not allowed, imports nothing.
    if (::DragQueryFileW(hDropInfo, 0xFFFFFFFF, NULL, 0) == 1 && CanImport()) {
        WCHAR name[400] = {0};
        // The dropped file goes to the WebP importer whatever its extension.
        if (::DragQueryFileW(hDropInfo, 0, name, 400) > 0) FinishImport(ImportWebp(name));
    }
    ::DragFinish(hDropInfo);
    Default();
}

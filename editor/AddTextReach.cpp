// The editor's tools beyond the four basic buttons: the tool row, the width knob and the caption row.
#include "AddTextDlg.h"

namespace {
// Created hidden by the template; shown once the editor is set up. The in-place cell editor (1008)
// stays hidden: the caption list shows it while a cell is edited.
const int kTools[] = {IDC_ED_WIDTH_KNOB, IDC_ED_FILTER, IDC_ED_CINEMAGRAPH, IDC_ED_CROP, IDC_ED_REVERSE,
                      IDC_ED_SPEED, IDC_ED_ADD_CAPTION, IDC_ED_DELETE_CAPTION, IDC_ED_SEP1, IDC_ED_VERTICAL,
                      IDC_ED_FACE, IDC_ED_SIZE, IDC_ED_BOLD, IDC_ED_ITALIC, IDC_ED_TEXT_COLOR, IDC_ED_SEP2,
                      IDC_ED_BK_LABEL, IDC_ED_BK_STYLE, IDC_ED_BACK_COLOR, IDC_ED_CAPTIONS};
}  // namespace

void CAddTextDlg::ShowTools()
{
    // The preview is painted over the whole area right of the strip; the caption row lies in it.
    ModifyStyle(0, WS_CLIPCHILDREN);
    for (int id : kTools)
        if (CWnd* pCtrl = GetDlgItem(id)) pCtrl->ShowWindow(SW_SHOWNA);
}

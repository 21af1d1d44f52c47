// Helpers of the caption tests: the editor's caption controls and a watch on freed blocks.
#pragma once
#include "editor_fixture.h"
#include "Caption.h"
#include "FreeWatch.h"

// A caption appended to the list: frames first..last at (x, y), measured size cx x cy.
CAPTION* PutCaption(int first, int last, int x = 10, int y = 40, int cx = 0, int cy = 0, const WCHAR* text = L"AB");
// The editor's caption controls and the ways their commands arrive.
void PostCommand(CWnd* pDlg, int nID, int nCode);
void SelectCombo(CWnd* pDlg, int nID, int nIndex);  // and sends CBN_SELCHANGE
CString ComboSelection(CWnd* pDlg, int nID);

/*
 * Exercises the list's custom-draw handling. Most cases build an NMLVCUSTOMDRAW, send it to the
 * host as if it came from the list, and check the returned flags, the colours written back and
 * whether the host also saw the notification. The last test prints the client area into a memory
 * bitmap and samples pixels, so it checks what the control really paints from those answers.
 */
#include "list_fixture.h"

namespace {

// Marks a colour as not set at that level.
const COLORREF U = CListCtrlEx::CLR_UNSET;
// Both colours are set to this before each notification; if it is still there afterwards, the list
// left that colour alone.
const COLORREF kSentinel = RGB(11, 22, 33);
const COLORREF RED = RGB(255, 0, 0), GREEN = RGB(0, 160, 0), BLUE = RGB(0, 0, 255), CYAN = RGB(0, 200, 200),
               TEAL = RGB(0, 80, 80), YELLOW = RGB(250, 240, 0), BROWN = RGB(120, 60, 0), WHITE = RGB(255, 255, 255),
               BLACK = RGB(1, 1, 1);

struct Pair { COLORREF bk, fg; };

// Sub-item pre-paint of cell (0, 1): cell over row over column over the list's own colours,
// and a level that sets one colour supplies both.
TEST_F(ListTest, SubItemColoursFollowTheirPrecedence)
{
    // For each case: which of cell, row and column carry records and with what colours, the list's
    // defaults, then the expected return value and colours.
    struct Case {
        const char* name;
        bool cell; Pair cellColors;
        bool row; Pair rowColors;
        bool column; Pair columnColors;
        Pair defaults;
        LRESULT result; Pair drawn;
    } cases[] = {
        {"nothing set", false, {}, false, {}, false, {}, {U, U}, CDRF_DODEFAULT, {kSentinel, kSentinel}},
        {"list defaults", false, {}, false, {}, false, {}, {WHITE, BLACK}, CDRF_NEWFONT, {WHITE, BLACK}},
        {"row background, cell text", true, {U, BLUE}, true, {RED, U}, false, {}, {WHITE, BLACK}, CDRF_NEWFONT, {WHITE, BLUE}},
        {"row only", false, {}, true, {RED, GREEN}, false, {}, {WHITE, BLACK}, CDRF_NEWFONT, {RED, GREEN}},
        {"column only", false, {}, false, {}, true, {CYAN, TEAL}, {WHITE, BLACK}, CDRF_NEWFONT, {CYAN, TEAL}},
        {"row background over column", false, {}, true, {RED, U}, true, {CYAN, TEAL}, {WHITE, BLACK}, CDRF_NEWFONT, {RED, BLACK}},
        {"cell over all", true, {YELLOW, BROWN}, true, {RED, GREEN}, true, {CYAN, TEAL}, {WHITE, BLACK}, CDRF_NEWFONT, {YELLOW, BROWN}},
        {"empty cell record", true, {U, U}, true, {RED, GREEN}, true, {CYAN, TEAL}, {U, U}, CDRF_NEWFONT, {RED, GREEN}},
        {"empty row record", false, {}, true, {U, U}, true, {CYAN, U}, {U, U}, CDRF_NEWFONT, {CYAN, kSentinel}},
        {"text only, no defaults", false, {}, true, {U, GREEN}, false, {}, {U, U}, CDRF_NEWFONT, {kSentinel, GREEN}},
    };
    // Taken from the table: a row {RED, U} over a column {CYAN, TEAL} gives {RED, BLACK}, because
    // a row that sets one colour supplies both, and its unset text falls to the list default
    // BLACK, not the column's TEAL. A level with both colours unset is passed over, and with no
    // default an unset colour keeps kSentinel.
    for (const Case& c : cases) {
        // Each case starts from an emptied list, so rows and cell records from the last case don't
        // leak in.
        m_list.Reset();
        Fill(1, 2);
        m_list.DeleteColumnInfo(1);  // column records outlive Reset
        if (c.cell) {
            m_list.SetCellData(0, 1, 1);  // the record exists even with no colour
            m_list.SetCellColors(0, 1, c.cellColors.bk, c.cellColors.fg);
        }
        if (c.row) m_list.SetRowColors(0, c.rowColors.bk, c.rowColors.fg);
        if (c.column) m_list.SetColumnColors(1, c.columnColors.bk, c.columnColors.fg);
        // The list's own colours are set directly on the members, where U means no default.
        m_list.m_clrDefBk = c.defaults.bk;
        m_list.m_clrDefText = c.defaults.fg;
        // Cleared here so the count below covers only this notification.
        m_host.m_notifyCodes.clear();

        NMLVCUSTOMDRAW cd;
        ZeroMemory(&cd, sizeof(cd));
        // Sub-item pre-paint of item 0, column 1, the stage at which cell, row and column colours
        // are looked up.
        cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
        cd.nmcd.dwItemSpec = 0;
        cd.iSubItem = 1;
        cd.clrText = cd.clrTextBk = kSentinel;
        // The host reflects the notification to the list and records its code only when the list
        // did not take it.
        LRESULT r = Notify(&cd.nmcd.hdr, NM_CUSTOMDRAW);
        EXPECT_EQ(c.result, r) << c.name;
        EXPECT_EQ(c.drawn.bk, cd.clrTextBk) << c.name;
        EXPECT_EQ(c.drawn.fg, cd.clrText) << c.name;
        // The parent hears of it only when nothing was coloured.
        EXPECT_EQ(c.result == CDRF_DODEFAULT ? 1u : 0u, m_host.m_notifyCodes.size()) << c.name;
    }
}

// Whole-list pre-paint asks for item notifications and item pre-paint asks for sub-item ones. The
// post-paint stages return the default and also reach the parent.
TEST_F(ListTest, DrawStagesAskForItemsThenSubItems)
{
    Fill(1, 2);
    // Both defaults are unset, so the list adds no colour of its own at any stage.
    m_list.m_clrDefBk = m_list.m_clrDefText = U;
    struct Case { DWORD stage; LRESULT result; bool parentToo; } cases[] = {
        {CDDS_PREPAINT, CDRF_NOTIFYITEMDRAW, false},
        {CDDS_ITEMPREPAINT, CDRF_NOTIFYSUBITEMDRAW, false},
        {CDDS_ITEMPOSTPAINT, CDRF_DODEFAULT, true},
        {CDDS_POSTPAINT, CDRF_DODEFAULT, true},
    };
    for (const Case& c : cases) {
        m_host.m_notifyCodes.clear();
        NMLVCUSTOMDRAW cd;
        ZeroMemory(&cd, sizeof(cd));
        cd.nmcd.dwDrawStage = c.stage;
        EXPECT_EQ(c.result, Notify(&cd.nmcd.hdr, NM_CUSTOMDRAW)) << c.stage;
        EXPECT_EQ(c.parentToo ? 1u : 0u, m_host.m_notifyCodes.size()) << c.stage;
    }
}

// The list paints what custom draw asks for: a red row whose cell sets only a text colour
// shows the list's own background in that cell.
TEST_F(ListTest, PaintedCellsShowTheirBackgrounds)
{
    Fill(2, 2);
    // The control background, the text background and the list default are all white, so a white
    // sample means the cell got no colour of its own.
    m_list.SetTextBkColor(WHITE);
    m_list.SetBkColor(WHITE);
    m_list.m_clrDefBk = WHITE;
    m_list.SetRowColors(0, RED, U);
    m_list.SetCellColors(0, 1, U, BLUE);
    m_list.SetCellColors(1, 0, GREEN, U);

    CRect client;
    m_list.GetClientRect(&client);
    HDC hScreen = ::GetDC(NULL);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, client.Width(), client.Height());
    HGDIOBJ old = ::SelectObject(hMem, hBmp);
    ::PatBlt(hMem, 0, 0, client.Width(), client.Height(), BLACKNESS);
    // WM_PRINTCLIENT paints the client area, custom draw included, into the memory bitmap, so no
    // screen capture is needed.
    m_list.SendMessage(WM_PRINTCLIENT, (WPARAM)hMem, PRF_CLIENT | PRF_ERASEBKGND);

    auto CellPixel = [&](int r, int c) {
        CRect cell;
        m_list.GetSubItemRect(r, c, LVIR_LABEL, cell);
        return ::GetPixel(hMem, cell.right - 3, (cell.top + cell.bottom) / 2);  // right of the text
    };
    EXPECT_EQ(RED, CellPixel(0, 0));
    // The row's red does not reach this cell: the cell's record sets a text colour, so it supplies
    // both colours, and its unset background becomes the list's white.
    EXPECT_EQ(WHITE, CellPixel(0, 1));
    // Row 1 has no colours, so the cell's own green shows.
    EXPECT_EQ(GREEN, CellPixel(1, 0));
    EXPECT_EQ(WHITE, CellPixel(1, 1));

    ::SelectObject(hMem, old);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
    ::ReleaseDC(NULL, hScreen);
}

}  // namespace

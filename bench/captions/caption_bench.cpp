// Repaints the editor's preview once per drag move over a 1280x720 frame: with five thick-outline
// captions (one of them dragged), and the same repaint with no captions, in alternating rounds.
// Prints the time per repaint of each (medians) and the ratio of each round with its median and
// range.
//   caption_bench.exe [moves] [--rounds N]
#include "AddTextDlg.h"
#include "bench_measure.h"
#include "TovrelApp.h"
#include "TovrelDlg.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

CTovrelApp theApp;

namespace {
const int W = 1280, H = 720;

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// A frame with some detail, so the scaling has work like a real one.
CxFrame* MakeFrame()
{
    CxFrame* f = new CxFrame;
    f->image = new CxImage;
    f->image->Create(W, H, 24);
    for (int y = 0; y < H; y++) {
        BYTE* row = f->image->GetBits(y);
        for (int x = 0; x < W; x++) {
            row[x * 3] = (BYTE)(x * 7 + y);
            row[x * 3 + 1] = (BYTE)(y * 3);
            row[x * 3 + 2] = (BYTE)((x ^ y) & 0xFF);
        }
    }
    f->image->SetFlags(1, false);
    f->delay = 10;
    return f;
}

CAPTION* MakeCaption(int i)
{
    CAPTION* c = new CAPTION;
    c->nStartFrame = 1;
    c->nEndFrame = 1;
    c->x = 40 + i * 60;
    c->y = 120 + i * 120;
    c->SetText(L"字幕 Caption text");
    c->SetFont(L"Tahoma", CaptionFontHeight(28, 96), TRUE, FALSE);
    c->SetBkStyle(3);
    c->textInfo.fcolor = RGB(255, 255, 255);
    c->textInfo.bcolor = RGB(0, 0, 0);
    return c;
}

// Milliseconds per drag move: a move inside the preview with the left button down, then the
// repaint it asks for.
double Run(CAddTextDlg& dlg, int moves)
{
    const CRect img = dlg.m_rcImage;
    const CPoint start(img.left + 30, img.top + 60);
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
    dlg.UpdateWindow();
    const double t0 = NowMs();
    for (int i = 0; i < moves; i++) {
        const CPoint p(start.x + (i % 40), start.y + (i % 25));
        dlg.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        if (theCaptionList.IsEmpty()) dlg.InvalidateRect(&dlg.m_rcImage, FALSE);  // what a move asks for
        dlg.UpdateWindow();
    }
    const double t = (NowMs() - t0) / moves;
    dlg.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(start.x, start.y));
    return t;
}
}  // namespace

int main(int argc, char** argv)
{
    int moves = 200, rounds = 5;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = atoi(argv[++i]);
        else if (atoi(argv[i]) > 0) moves = atoi(argv[i]);
    }
    if (rounds < 5) rounds = 5;
    theUIScale = 1.0f;
    CTovrelDlg* pMain = new CTovrelDlg;
    theApp.m_pMainWnd = pMain;
    pMain->m_gifThread.m_frames.Add(MakeFrame());

    CAddTextDlg dlg(NULL, 1);
    if (!dlg.Create(CAddTextDlg::IDD, NULL)) {
        fprintf(stderr, "cannot open the editor\n");
        return 1;
    }
    dlg.SetWindowPos(NULL, 0, 0, 1200, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
    Pump();
    dlg.UpdateWindow();

    // Five captions, the first under the press point so that it is selected there and dragged.
    CAPTION* caps[5];
    for (int i = 0; i < 5; i++) caps[i] = MakeCaption(i);
    auto place = [&] {
        for (int i = 0; i < 5; i++) AddCaption(caps[i]);
        dlg.InvalidateRect(NULL, FALSE);
        dlg.UpdateWindow();  // measures them
        caps[0]->x = (int)(30 * dlg.m_fScale) - 5;
        caps[0]->y = (int)(60 * dlg.m_fScale) + caps[0]->cy - 5;
    };
    Run(dlg, moves / 10 + 1);  // warm-up

    // Alternating rounds, so that a busy machine weighs on both alike.
    const int per = moves / rounds > 0 ? moves / rounds : 1;
    std::vector<double> bare, withCaptions;
    bool dragged = true;
    auto none = [&] { bare.push_back(Run(dlg, per)); };
    auto five = [&] {
        place();
        const int x0 = caps[0]->x;
        withCaptions.push_back(Run(dlg, per));
        dragged = dragged && caps[0]->x != x0;
        while (!theCaptionList.IsEmpty()) theCaptionList.RemoveHead();  // kept for the next round
    };
    for (int r = 0; r < rounds; r++) Alternate(r, none, five);
    for (CAPTION* c : caps) delete c;
    const CRect img = dlg.m_rcImage;

    printf("frame %dx%d shown at scale %.2f in %dx%d, %d moves\n", W, H, dlg.m_fScale, img.Width(), img.Height(),
           moves);
    printf("no captions:                  %.2f ms per repaint (median of %d rounds)\n", Median(bare), rounds);
    printf("five thick-outline captions:  %.2f ms per repaint%s\n", Median(withCaptions),
           dragged ? "" : " (NOT dragged)");
    PrintRatio("ratio captions / none", withCaptions, bare, "(target <= 2)");

    dlg.DestroyWindow();
    theApp.m_pMainWnd = NULL;
    delete pMain;
    return 0;
}

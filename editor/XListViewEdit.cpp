// The frame strip's editing commands: include marks, delete, insert, speed for all frames.
#include "XListView.h"
#include <afxdlgs.h>
#include <algorithm>
#include <new>
#include <vector>
#include "FrameFit.h"
#include "GifJudge.h"
#include "PictureEx.h"
#include "StillJudgement.h"
#include "ProgressWnd.h"
#include "TovrelDlg.h"
#include "TovrelUtil.h"
#include "ximamemory.h"
#include "resource.h"

namespace {

const int kStillDelay = 100;  // a still image shows for one second

void DeleteFrame(CxFrame* pFrame)
{
    if (!pFrame) return;
    delete pFrame->image;
    delete pFrame;
}

// The frames of an animated GIF of nFrames frames fitted on nWidth x nHeight canvases, appended
// to added, under a progress window over pOwner (which it holds still) that steps as each frame
// is decoded and played. When it cannot be read whole: nothing appended, nNeededBytes the memory
// a refused read needed (0 for a damaged file).
void ReadGifFrames(CWnd* pOwner, LPCWSTR pszPath, long nFrames, int nWidth, int nHeight, CxFrameArray& added,
                   unsigned long long& nNeededBytes)
{
    CProgressWnd progress;
    progress.Create(pOwner, L"Progress");
    progress.GoModal(L"Progress", FALSE);
    progress.SetRange(0, (int)(2 * nFrames + 2), 1);
    progress.SetText(L"Loading...");
    ::PumpProgress(&progress);
    CPictureEx picture;
    if (!picture.Load(pszPath, nWidth, nHeight)) {
        nNeededBytes = picture.GetMemoryNeeded();
        progress.DestroyWindow();
        return;
    }
    ::PumpProgress(&progress);
    // Every frame or none: one that does not play leaves the file refused as damaged.
    if (picture.ExtractFrames(nWidth, nHeight, &added, &progress) != nFrames) CGifThread::FreeFrames(added);
    picture.UnLoad();
    for (INT_PTR i = 0; i < added.GetSize(); i++)
        added[i]->image->Resample2(nWidth, nHeight, CxImage::IM_BICUBIC2, CxImage::OM_REPEAT);
    progress.DestroyWindow();
}

}  // namespace

void XListView::ToggleIncludeSelected()
{
    DWORD mark = 0;
    bool first = true;
    for (INT_PTR i = 0; i < m_slides.GetSize(); i++) {
        CSlide* p = m_slides[i];
        if (!p->m_bSelected || !p->m_pFrame || !p->m_pFrame->image) continue;
        if (first) {
            mark = p->m_pFrame->image->GetFlags() == 0 ? 1 : 0;
            first = false;
        }
        p->m_pFrame->image->SetFlags(mark, false);
    }
}

void XListView::IncreaseAllDelays()
{
    for (INT_PTR i = 0; i < m_slides.GetSize(); i++) {
        CxFrame* f = m_slides[i]->m_pFrame;
        if (f && f->delay < 999) f->delay++;
    }
    InvalidateRect(NULL, TRUE);
}

void XListView::DecreaseAllDelays()
{
    for (INT_PTR i = 0; i < m_slides.GetSize(); i++) {
        CxFrame* f = m_slides[i]->m_pFrame;
        if (f && f->delay > 1) f->delay--;
    }
    InvalidateRect(NULL, TRUE);
}

void XListView::DeleteSelectedFrames()
{
    if (AfxMessageBox(IDS_DELETE_FRAMES_CONFIRM, MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL) return;
    // The box's message loop may have run: the strip is counted afresh.
    const INT_PTR count = m_slides.GetSize();
    INT_PTR selected = 0;
    for (INT_PTR i = 0; i < count; i++)
        if (m_slides[i]->m_bSelected) selected++;
    if (selected == 0 || selected == count) return;

    CxFrameArray* frames = GetFrameList();
    for (INT_PTR i = count - 1; i >= 0; i--) {
        CSlide* pSlide = m_slides[i];
        if (!pSlide->m_bSelected) continue;
        CxFrame* pFrame = pSlide->m_pFrame;
        m_slides.RemoveAt(i);
        delete pSlide;
        // The record the slide showed: record i while the two stay aligned.
        INT_PTR k = -1;
        if (frames) {
            if (i < frames->GetSize() && (*frames)[i] == pFrame) {
                k = i;
            } else {
                for (INT_PTR j = 0; j < frames->GetSize(); j++)
                    if ((*frames)[j] == pFrame) k = j;
            }
        }
        if (k >= 0) {
            frames->RemoveAt(k);
            DeleteFrame(pFrame);
        }
    }
    RecalcLayout();
    SetScrollPos(SB_VERT, 0, TRUE);
    m_nCurFrame = 1;
    PostGotoFrame();
    InvalidateRect(NULL, TRUE);
}

void XListView::InsertFrameAt(int nIndex, CxFrame* pFrame)
{
    if (!pFrame) return;
    CxFrameArray* frames = GetFrameList();
    if (!frames) {
        DeleteFrame(pFrame);
        return;
    }
    const int count = (int)std::min(frames->GetSize(), m_slides.GetSize());
    nIndex = std::max(0, std::min(nIndex, count));
    frames->InsertAt(nIndex, pFrame);
    CSlide* pSlide = new CSlide;
    pSlide->m_pFrame = pFrame;
    pSlide->m_bSelected = TRUE;
    m_slides.InsertAt(nIndex, pSlide);
}

void XListView::InsertImages(int nIndex)
{
    CFileDialog dlg(TRUE, L"*.*", NULL, 0,
                    L"All Formats|*.JPG;*.JPEG;*.BMP;*.PNG;*.GIF|Bitmap Files (*.BMP)|*.BMP|JPEG (*.JPG;*.JPEG)|*.JPG;"
                    L"*.JPEG|GIF (*.GIF)|*.GIF|PNG (*.PNG)|*.PNG||",
                    NULL, 0, TRUE);
    if (dlg.DoModal() != IDOK) return;
    const CString path = dlg.GetPathName();
    CxFrameArray* frames = GetFrameList();
    const int count = frames ? (int)std::min(frames->GetSize(), m_slides.GetSize()) : 0;
    nIndex = std::max(0, std::min(nIndex, count));
    const BOOL bEmpty = !(count > 0 && m_slides[0]->m_pFrame && m_slides[0]->m_pFrame->image);
    // A GIF gets the judgement every GIF road gives it, its frames counted at the size they are
    // inserted at: the strip's, or into an empty strip the size its screen is played at.
    const GifJudgement judged = JudgeGifFile(path, FALSE, bEmpty ? 0 : (int)m_slides[0]->m_pFrame->image->GetWidth(),
                                             bEmpty ? 0 : (int)m_slides[0]->m_pFrame->image->GetHeight());
    if (judged.answer == GIFANSWER_DAMAGED) {
        ShowLoadFaultMessage(CXLOAD_DAMAGED, 0);
        return;
    }
    if (judged.answer == GIFANSWER_TOO_LARGE) {
        ShowTooLargeMessage(judged.layout.width, judged.layout.height);
        return;
    }
    if (judged.answer == GIFANSWER_NO_MEMORY) {
        ShowMemoryMessage(IDS_NO_MEMORY_IMPORT, judged.need);
        return;
    }
    const BOOL bAnimated = judged.answer == GIFANSWER_TAKEN && judged.layout.frames > 1;
    // Any other picture is read by what the file holds, and judged before it is read: its data
    // whole and a size a frame can have, whatever it would be fitted to.
    CxImage probe;
    StillVerdict verdict;
    if (!bAnimated && !ProbeStill(path, probe, verdict)) {
        ShowStillVerdict(verdict);
        return;
    }
    const SIZE own = bAnimated ? judged.frame : SIZE{(LONG)probe.GetWidth(), (LONG)probe.GetHeight()};
    const int w = bEmpty ? (int)own.cx : (int)m_slides[0]->m_pFrame->image->GetWidth();
    const int h = bEmpty ? (int)own.cy : (int)m_slides[0]->m_pFrame->image->GetHeight();
    // A still's inserted frame must fit the memory budget before anything changes, with the
    // picture, its fitted copy and the file (a GIF's frames were counted with its judgement).
    const unsigned long long need = CGifThread::FrameStoreBytes(w, h);
    const uint64_t fitted = bAnimated ? 0 : FittedCopyBytes((int)probe.GetWidth(), (int)probe.GetHeight(), w, h);
    if (!bAnimated && !StillFitsMemory(verdict, need + fitted)) {
        ShowStillVerdict(verdict);
        return;
    }
    CxImage* pImage = new CxImage;
    if (!bAnimated && (!pImage->Load(path, CXIMAGE_FORMAT_UNKNOWN) || !pImage->IsValid())) {
        const int fault = pImage->GetLoadFault();
        ShowLoadFaultMessage(fault == CXLOAD_OK ? CXLOAD_DAMAGED : fault, pImage->GetMemoryNeeded());
        delete pImage;
        return;
    }

    // Every frame is read before the strip changes: a file refused here leaves it as it was.
    CxFrameArray added;
    int fault = CXLOAD_DAMAGED;
    unsigned long long faultNeed = 0;
    if (bAnimated) {
        // The editor's window is the one to hold still while the frames are read.
        CWnd* pTop = GetTopLevelParent();
        ReadGifFrames(pTop ? pTop : AfxGetMainWnd(), path, (long)judged.layout.frames, w, h, added, faultNeed);
        if (faultNeed) fault = CXLOAD_NO_MEMORY;
    } else {
        CxImage* canvas = FitAndCentreReleasing(pImage, w, h);
        if (canvas) {
            canvas->SetFlags(1, false);
            CxFrame* pFrame = new CxFrame;
            pFrame->image = canvas;
            pFrame->delay = kStillDelay;
            added.Add(pFrame);
        } else {
            fault = CXLOAD_NO_MEMORY;
            faultNeed = CGifThread::FrameStoreBytes(w, h);
        }
    }
    delete pImage;
    if (added.GetSize() == 0) {
        ShowLoadFaultMessage(fault, faultNeed);
        return;
    }

    for (INT_PTR i = 0; i < m_slides.GetSize(); i++) m_slides[i]->m_bSelected = FALSE;
    if (bEmpty) {
        CGifThread* store = CTovrelDlg::GetFrameStore();
        if (store) store->SetCaptureRect(0, 0, w, h, 0);
    }
    for (INT_PTR i = added.GetSize() - 1; i >= 0; i--) InsertFrameAt(nIndex, added[i]);
    added.RemoveAll();
    RecalcLayout();
    m_nCurFrame = nIndex + 1;
    PostGotoFrame();
    InvalidateRect(NULL, TRUE);
}

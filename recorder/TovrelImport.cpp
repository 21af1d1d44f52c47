// Importers of the recording window: an animated WebP, an animated GIF and a still image become
// the frame store. Each decodes into new records first; the store, the captions, the output scale
// and the filter are replaced only once the whole file has been read.
#include "TovrelDlg.h"
#include "Caption.h"
#include "GifJudge.h"
#include "ProgressWnd.h"
#include "ProgressWorker.h"
#include "TovrelApp.h"
#include "TovrelUtil.h"
#include "PictureEx.h"
#include "StillJudgement.h"
#include "WebpReader.h"
#include "WebpStream.h"
#include "ximamemory.h"
#include <new>

namespace {

BOOL HasExtension(LPCTSTR pszPath, LPCWSTR pszExt)
{
    return pszPath && ::lstrcmpiW(GetFileExtension(pszPath), pszExt) == 0;
}

// A modal progress window over the main window, "Loading..." with nUpper steps.
void OpenProgress(CProgressWnd& wnd, int nUpper)
{
    wnd.Create(AfxGetMainWnd(), L"Progress", FALSE);
    wnd.GoModal(L"Progress", FALSE);
    wnd.SetRange(0, nUpper, 1);
    wnd.SetText(L"Loading...");
}

// Steps of the bar for each WebP frame.
const int kFrameSlots = 1024;
// Canvases of more pixels than this have each frame decoded on a worker thread.
const uint64_t kWorkerPixels = 1ull << 22;
// In place of a CXLOAD_* fault: the refusal has been told to the user already.
const int kFaultTold = -1;

// The bar at nPos (at the pace of a pump step), and the waiting messages let through.
void ShowPosition(CProgressWnd& wnd, int nPos)
{
    if (!::IsWindow(wnd.GetSafeHwnd())) return;
    wnd.SetPosAtPace(nPos);
    wnd.PeekAndPump();
}

// While an import makes its frames, the recordings' helper thread keeps the blocks of the next
// few made ready: the first write to a new block's pages costs about as much as decoding the
// frame, and is then done beside the decode instead of after it.
class CBlocksAhead {
public:
    CBlocksAhead(CBlockPreparer& preparer, int w, int h, long nFrames)
        : m_preparer(preparer), m_nBlock(CxImage::BlockBytes((DWORD)w, (DWORD)h, 24)), m_nLeft(nFrames)
    {
        const size_t fit = CX_KEEP_BYTES / 2 / m_nBlock;
        m_nAhead = (unsigned)(fit < 8 ? fit : 8);
        // Pictures small enough for malloc are not kept: nothing to make ready.
        if (m_nBlock < CX_OWN_MAPPING_BYTES) m_nAhead = 0;
        Want();
    }
    ~CBlocksAhead() { m_preparer.Want(0, 0); }
    // A frame's block was taken.
    void Taken()
    {
        if (m_nLeft > 0) m_nLeft--;
        Want();
    }

private:
    void Want() { m_preparer.Want(m_nBlock, (unsigned)(m_nLeft < (long)m_nAhead ? m_nLeft : (long)m_nAhead)); }
    CBlockPreparer& m_preparer;
    const size_t m_nBlock;
    long m_nLeft;
    unsigned m_nAhead;
};

// Appends a record for the image (which it then owns); FALSE, with the image deleted, when no
// record could be made.
BOOL StageFrame(CxFrameArray& staged, CxImage* pImage, int nDelay)
{
    CxFrame* pFrame = new (std::nothrow) CxFrame;
    if (!pFrame) {
        delete pImage;
        return FALSE;
    }
    pFrame->image = pImage;
    pFrame->delay = nDelay;
    staged.Add(pFrame);
    return TRUE;
}

// An imported image as a frame picture: include mark set, 24 bits (alpha dropped).
BOOL MakeFrameImage(CxImage& img)
{
    img.SetFlags(1, false);
    if (!img.IncreaseBpp(24)) return FALSE;
    if (img.GetBpp() == 24) return TRUE;
    if (img.GetBpp() != 32) return FALSE;
    CxImage rgb;
    if (!rgb.Create(img.GetWidth(), img.GetHeight(), 24, img.GetType())) {
        img.TakeError(rgb);
        return FALSE;
    }
    for (DWORD y = 0; y < img.GetHeight(); y++) {
        const BYTE* s = img.GetBits(y);
        BYTE* d = rgb.GetBits(y);
        for (DWORD x = 0; x < img.GetWidth(); x++, s += 4, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
    rgb.SetFlags(img.GetFlags(), false);
    img.Copy(rgb);
    return img.IsValid();
}

BOOL IsWebpFile(LPCTSTR pszPath)
{
    HANDLE h = ::CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    BYTE head[12] = {0};
    DWORD got = 0;
    const BOOL read = ::ReadFile(h, head, sizeof(head), &got, NULL);
    ::CloseHandle(h);
    return read && got == sizeof(head) && memcmp(head, "RIFF", 4) == 0 && memcmp(head + 8, "WEBP", 4) == 0;
}

// Why a file named .gif that holds no GIF is refused: CXLOAD_OK for a still picture, which is
// refused as it is, else why it is no picture.
int NotGifFault(LPCTSTR pszPath)
{
    CxImage probe;
    probe.SetInfoOnly(true);
    return probe.Load(pszPath, CXIMAGE_FORMAT_UNKNOWN) ? CXLOAD_OK : probe.GetLoadFault();
}

}  // namespace

int ImportDelay(int nHundredths) { return nHundredths < 1 ? 5 : nHundredths; }

BOOL CopyBgraToImage(const BYTE* pBgra, UINT nWidth, UINT nHeight, CxImage* pImage, CProgressWnd* pProgress)
{
    if (!pBgra || !pImage || !pImage->IsValid() || pImage->GetBpp() != 24 || pImage->GetWidth() != nWidth ||
        pImage->GetHeight() != nHeight)
        return FALSE;
    // A large frame keeps the windows painted while it is copied (about every 16M pixels).
    const UINT pumpRows = nWidth ? (UINT)((16u << 20) / nWidth) + 1 : nHeight;
    for (UINT j = 0; j < nHeight; j++) {
        if (pProgress && j && j % pumpRows == 0) pProgress->PeekAndPump();
        const BYTE* s = pBgra + (size_t)j * nWidth * 4;
        BYTE* d = pImage->GetBits(nHeight - 1 - j);
        for (UINT k = 0; k < nWidth; k++, s += 4, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
    return TRUE;
}

BOOL CTovrelDlg::CanImport() const { return !IsBusy() && !ModalOpen(); }

void CTovrelDlg::ReportBrokenFile() { ReportImportFault(CXLOAD_DAMAGED, 0); }

void CTovrelDlg::ReportNotAnimation(UINT nID)
{
    if (m_nImportFault != IMPORT_REFUSED) return;
    m_nImportFault = IMPORT_REPORTED;
    AfxMessageBox(nID, MB_OK);
}

void CTovrelDlg::ReportImportFault(int nFault, unsigned long long nNeededBytes)
{
    m_nImportFault = IMPORT_REPORTED;
    ShowLoadFaultMessage(nFault, nNeededBytes);
}

BOOL CTovrelDlg::RefuseTooLarge(unsigned nWidth, unsigned nHeight)
{
    if (IsFrameSizeAllowed(nWidth, nHeight)) return FALSE;
    m_nImportFault = IMPORT_REPORTED;
    ShowTooLargeMessage(nWidth, nHeight);
    return TRUE;
}

void CTovrelDlg::CommitImport(CxFrameArray& staged, int w, int h)
{
    EmptyCaptionList();
    m_gifThread.ClearFrames();
    theApp.m_fOutputScale = 1.0f;
    theApp.m_nFilterIndex = 0;
    for (INT_PTR i = 0; i < staged.GetSize(); i++) m_gifThread.m_frames.Add(staged[i]);
    staged.RemoveAll();
    m_nFrameCount = m_gifThread.GetFrameCount();
    m_gifThread.SetCaptureRect(0, 0, w, h, 0);
    m_nImportFault = IMPORT_OK;
}

BOOL CTovrelDlg::FinishImport(BOOL bImported)
{
    m_nState = m_gifThread.GetFrameCount() > 0 ? 2 : 0;
    RepaintPanels();
    if (!bImported || !m_gifThread.GetFrameImage(1)) return FALSE;
    RunEditor();
    return TRUE;
}

BOOL CTovrelDlg::ImportWebp(LPCTSTR pszPath)
{
    m_nImportFault = IMPORT_REFUSED;
    if (!HasExtension(pszPath, L"webp")) return FALSE;
    m_bImporting = TRUE;
    CxFrameArray staged;
    BOOL bOk = FALSE;
    int fault = CXLOAD_DAMAGED;
    uint64_t need = 0;
    {
        CProgressWnd reading;
        OpenProgress(reading, 1);
        UINT w = 0, h = 0;
        {
            CWebpFrameStream stream;
            const BOOL bOpen = stream.Open(pszPath);
            if (!bOpen && RefuseTooLarge(stream.AnnouncedWidth(), stream.AnnouncedHeight())) fault = kFaultTold;
            w = bOpen ? stream.Width() : 0;
            h = stream.Height();
            const UINT n = stream.FrameCount();
            PumpProgress(&reading);
            if (w && CxImage::IsSizeAllowed(w, h)) {
                // Each frame has its slots of the bar, which its decode moves through while it runs.
                const int slots = n < (1u << 20) ? kFrameSlots : 1;
                CProgressWnd frames;
                OpenProgress(frames, (int)(n + 1) * slots);
                ShowPosition(frames, slots);
                CBlocksAhead ahead(m_gifThread.m_preparer, (int)w, (int)h, (long)n);
                // libwebp composes a frame in one call: seconds on a huge canvas, which decodes on a
                // worker of its own. Smaller ones are decoded ahead on a worker, into canvases of
                // its own (too much memory for a huge one), while the frame before is copied here.
                const BOOL bAhead = (uint64_t)w * h <= kWorkerPixels && stream.DecodeAhead();
                bOk = TRUE;
                for (UINT i = 0; i < n && bOk; i++) {
                    const BYTE* pixels = NULL;
                    int duration = 0;
                    CxImage* img = NULL;
                    BOOL bNext = FALSE;
                    const int cap = (int)(i + 2) * slots;
                    auto next = [&] {
                        bNext = stream.Next(&pixels, &duration, [&] { StepProgressTowards(&frames, cap); });
                    };
                    if (!bAhead && (uint64_t)w * h > kWorkerPixels) RunWithProgress(next, &frames, cap);
                    else next();
                    bOk = bNext && (img = new (std::nothrow) CxImage) && img->Create(w, h, 24, CXIMAGE_FORMAT_BMP);
                    ahead.Taken();
                    if (!bOk && img && img->GetLoadFault() == CXLOAD_NO_MEMORY) {
                        fault = CXLOAD_NO_MEMORY;
                        need = img->GetMemoryNeeded();
                    }
                    if (bOk) {
                        img->SetFlags(1, false);
                        bOk = CopyBgraToImage(pixels, w, h, img, &frames);
                    }
                    if (bOk) bOk = StageFrame(staged, img, ImportDelay(duration / 10));  // owns img now
                    else delete img;
                    ShowPosition(frames, (int)(i + 2) * slots);
                }
            }
            if (stream.Fault() != CXLOAD_OK && fault != kFaultTold) {
                fault = stream.Fault();
                need = stream.NeededBytes();
            }
        }
        if (bOk) CommitImport(staged, (int)w, (int)h);
    }
    m_bImporting = FALSE;
    if (!bOk) {
        CGifThread::FreeFrames(staged);
        if (fault != kFaultTold) ReportImportFault(fault, need);
    }
    return bOk;
}

BOOL CTovrelDlg::ImportGifFrames(LPCTSTR pszPath, int nExtraSteps, const GifFrameReader& read)
{
    m_nImportFault = IMPORT_REFUSED;
    // The judgement every GIF road gives the file, before anything is decoded.
    if (!HasExtension(pszPath, L"gif")) return FALSE;
    const GifJudgement judged = JudgeGifFile(pszPath, TRUE);
    if (judged.answer == GIFANSWER_NOT_GIF) {
        const int fault = NotGifFault(pszPath);
        if (fault == CXLOAD_NOT_IMAGE && IsWebpFile(pszPath)) {
            // An animated WebP named .gif is a picture, only not a GIF.
            m_nImportFault = IMPORT_REPORTED;
            AfxMessageBox(IDS_IMPORT_NOT_GIF, MB_OK);
        } else if (fault != CXLOAD_OK) {
            ReportImportFault(fault, 0);
        }
        return FALSE;
    }
    // One frame: refused as it is (the command says why).
    if (judged.answer == GIFANSWER_ONE_FRAME) return FALSE;
    if (judged.answer == GIFANSWER_TOO_LARGE) RefuseTooLarge(judged.layout.width, judged.layout.height);
    else if (judged.answer == GIFANSWER_NO_MEMORY) ReportImportFault(CXLOAD_NO_MEMORY, judged.need);
    else if (judged.answer != GIFANSWER_TAKEN) ReportBrokenFile();
    if (judged.answer != GIFANSWER_TAKEN) return FALSE;
    const long n = (long)judged.layout.frames;
    int w = (int)judged.layout.width, h = (int)judged.layout.height;
    m_bImporting = TRUE;
    uint64_t need = 0;
    int fault = CXLOAD_DAMAGED;
    CxFrameArray staged;
    {
        CProgressWnd progress;
        OpenProgress(progress, (int)n + nExtraSteps);
        PumpProgress(&progress);
        fault = read(n, progress, staged, w, h, need);
        // Every frame the walk found, or none: a file read in part is refused as damaged.
        if (staged.GetSize() == n) CommitImport(staged, w, h);
    }
    m_bImporting = FALSE;
    if (m_nImportFault != IMPORT_OK) {
        CGifThread::FreeFrames(staged);
        ReportImportFault(fault, need);
        return FALSE;
    }
    return TRUE;
}

namespace {

// Reads a GIF's frames through CPictureEx, on a w x h screen, at the size frames of it are made
// at (the screen's, or the fitted size of a huge screen), which w and h then hold.
std::function<int(long, CProgressWnd&, CxFrameArray&, int&, int&, uint64_t&)> PictureExReader(LPCTSTR pszPath)
{
    return [pszPath](long n, CProgressWnd& progress, CxFrameArray& staged, int& w, int& h, uint64_t& need) {
        const SIZE frame = CPictureEx::FrameSizeFor(w, h);
        w = frame.cx;
        h = frame.cy;
        CPictureEx picture;
        progress.SetRange(0, (int)(2 * n + 2), 1);  // each frame decoded, then played
        if (picture.Load(pszPath, w, h)) {
            PumpProgress(&progress);
            picture.ExtractFrames(w, h, &staged, &progress);
        }
        need = picture.GetMemoryNeeded();
        picture.UnLoad();
        return (int)(need ? CXLOAD_NO_MEMORY : CXLOAD_DAMAGED);
    };
}

// The load's progress: a frame was made.
struct LoadProgress {
    CProgressWnd* pProgress;
    CBlocksAhead* pAhead;
};

void PumpLoad(void* pContext)
{
    LoadProgress* p = (LoadProgress*)pContext;
    p->pAhead->Taken();
    PumpProgress(p->pProgress);
}

}  // namespace

BOOL CTovrelDlg::ImportGif(LPCTSTR pszPath)
{
    // A screen too large to make is played at its fitted size, as the strip's insert does.
    return ImportGifFrames(pszPath, 1, [this, pszPath](long n, CProgressWnd& progress, CxFrameArray& staged, int& w,
                                                       int& h, uint64_t& need) {
        const SIZE frame = CPictureEx::FrameSizeFor(w, h);
        if (frame.cx != w || frame.cy != h) return PictureExReader(pszPath)(n, progress, staged, w, h, need);
        CxImage all;
        all.SetRetreiveAllFrames(true);
        all.SetFrame(n - 1);
        CBlocksAhead ahead(m_gifThread.m_preparer, w, h, n);
        LoadProgress context = {&progress, &ahead};
        all.SetLoadProgress(PumpLoad, &context);  // a step for each frame decoded
        const BOOL bNoMemory = !all.Load(pszPath, CXIMAGE_FORMAT_GIF) && all.GetLoadFault() == CXLOAD_NO_MEMORY;
        need = bNoMemory ? all.GetMemoryNeeded() : 0;
        w = (int)all.GetWidth();
        h = (int)all.GetHeight();
        // Every frame the kit gives, each taken over, not copied; one it cannot give stops the
        // loop and the file is refused.
        for (long i = 0; i < n && all.IsValid(); i++) {
            const CxImage* pKitFrame = all.GetFrame(i);
            if (!pKitFrame) break;
            const int delay = ImportDelay((int)pKitFrame->GetFrameDelay());
            CxImage* img = all.DetachFrame(i);
            if (!img->IsValid() || !MakeFrameImage(*img)) {
                delete img;
                break;
            }
            if (!StageFrame(staged, img, delay)) break;
            progress.PeekAndPump();
        }
        return (int)(bNoMemory ? CXLOAD_NO_MEMORY : CXLOAD_DAMAGED);
    });
}

BOOL CTovrelDlg::ImportGifPictureEx(LPCTSTR pszPath)
{
    // Answered as the GIF commands answer: a file taken as it is is said to be no GIF animation.
    const BOOL bOk = ImportGifFrames(pszPath, 2, PictureExReader(pszPath));
    if (!bOk) ReportNotAnimation();
    return bOk;
}

BOOL CTovrelDlg::ImportStill(LPCTSTR pszPath)
{
    m_nImportFault = IMPORT_REFUSED;
    if (!pszPath) return FALSE;
    // Judged before it is decoded: nothing of its size is made for a file that is refused.
    {
        CxImage probe;
        StillVerdict verdict;
        if (!ProbeStill(pszPath, probe, verdict) || !StillFitsMemory(verdict, 0)) {
            m_nImportFault = IMPORT_REPORTED;
            ShowStillVerdict(verdict);
            return FALSE;
        }
    }
    CxImage* img = new (std::nothrow) CxImage;
    if (!img) return FALSE;
    // Read by what the file holds: a PNG named .jpg is still a PNG.
    img->Load(pszPath, CXIMAGE_FORMAT_UNKNOWN);
    if (!img->IsValid() || !MakeFrameImage(*img)) {
        const int fault = img->GetLoadFault() == CXLOAD_OK ? CXLOAD_DAMAGED : img->GetLoadFault();
        const uint64_t need = img->GetMemoryNeeded();
        delete img;
        ReportImportFault(fault, need);
        return FALSE;
    }
    const int w = (int)img->GetWidth(), h = (int)img->GetHeight();
    CxFrameArray staged;
    if (!StageFrame(staged, img, 100)) {
        ReportBrokenFile();
        return FALSE;
    }
    CommitImport(staged, w, h);
    return TRUE;
}

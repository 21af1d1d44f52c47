// The GIF preview's copy for chats, as a user takes it: the whole GIF on the clipboard (its
// file, and HTML showing it from the file's URL, beside the picture), which the More menu's
// clipboard import reads back frame by frame.
#include "road_fixture.h"
#include "DialogAnswerer.h"
#include "MenuKeys.h"
#include "PreviewDlg.h"
#include "Pump.h"
#include "src/cef_file_url.h"
#include <shellapi.h>
#include <atomic>

namespace {

const int kW = 96, kH = 64;
const std::vector<COLORREF> kColours = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 200, 40)};

// The clipboard as another program reads it: its file list, its HTML and its picture.
struct Clip {
    std::vector<CString> files;
    std::string html;
    int dibWidth = 0, dibHeight = 0;
    COLORREF dibCentre = CLR_INVALID;
};

Clip ReadClipboard()
{
    Clip c;
    if (!::OpenClipboard(NULL)) return c;
    if (HDROP drop = (HDROP)::GetClipboardData(CF_HDROP)) {
        const UINT n = ::DragQueryFileW(drop, 0xFFFFFFFF, NULL, 0);
        for (UINT i = 0; i < n; i++) {
            WCHAR name[MAX_PATH];
            if (::DragQueryFileW(drop, i, name, MAX_PATH)) c.files.push_back(name);
        }
    }
    if (HGLOBAL h = ::GetClipboardData(::RegisterClipboardFormatW(L"HTML Format"))) {
        const char* p = (const char*)::GlobalLock(h);
        if (p) c.html.assign(p, strnlen(p, ::GlobalSize(h)));
        ::GlobalUnlock(h);
    }
    if (HGLOBAL h = ::GetClipboardData(CF_DIB)) {
        const BITMAPINFOHEADER* bi = (const BITMAPINFOHEADER*)::GlobalLock(h);
        if (bi && bi->biBitCount == 24) {
            c.dibWidth = bi->biWidth;
            c.dibHeight = abs(bi->biHeight);
            const int stride = (c.dibWidth * 3 + 3) & ~3;
            const BYTE* px = (const BYTE*)bi + bi->biSize + (c.dibHeight / 2) * stride + (c.dibWidth / 2) * 3;
            c.dibCentre = RGB(px[2], px[1], px[0]);
        }
        ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return c;
}

// The value of field name ("StartHTML:") of a CF_HTML header; -1 when missing.
long HtmlField(const std::string& html, const char* name)
{
    const size_t at = html.find(name);
    return at == std::string::npos ? -1 : atol(html.c_str() + at + strlen(name));
}

// The menu of the button walked with posted keys after a posted click on the button.
void WalkMenu(HWND owner, HWND button, const std::vector<WPARAM>& keys)
{
    std::atomic<bool> done(false);
    auto walker = PressMenuKeys(keys, owner, done);
    RoadTest::ClickButton(button);
    PumpUntil([&] { return done.load(); }, 15000);
    walker->Join();
    PumpFor(50);
}

}  // namespace

TEST_F(RoadTest, TheGifCopiedForChatsIsTheWholeAnimation)
{
    AddFrames(4, kW, kH, kColours);
    const std::string gif = GenerateGifFromMoreMenu();
    ASSERT_FALSE(gif.empty());
    CPreviewDlg* preview = m_dlg->m_pGifPreviewDlg;
    ASSERT_TRUE(preview->IsWindowVisible());
    const CString path = preview->m_strPath;
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    ::CloseClipboard();

    // "保存" > "复制到QQ/微信电脑版聊天窗口,剪贴板"
    WalkMenu(preview->m_hWnd, preview->m_btnSave.m_hWnd, {VK_DOWN, VK_DOWN, VK_RETURN});
    const Clip clip = ReadClipboard();
    ASSERT_EQ(1u, clip.files.size());
    EXPECT_EQ(U8(path), U8(clip.files[0]));
    // The HTML: its header's offsets point at the page and at the fragment, an image whose
    // address is the file's URL.
    const std::string& html = clip.html;
    EXPECT_EQ(0u, html.find("Version:")) << html;
    const long startHtml = HtmlField(html, "StartHTML:"), endHtml = HtmlField(html, "EndHTML:");
    const long startFragment = HtmlField(html, "StartFragment:"), endFragment = HtmlField(html, "EndFragment:");
    ASSERT_TRUE(startHtml > 0 && startHtml < startFragment && startFragment < endFragment && endFragment <= endHtml)
        << html;
    EXPECT_EQ((long)html.size(), endHtml);
    EXPECT_EQ(0u, html.compare(startHtml, 6, "<html>")) << html;
    const std::string fragment = html.substr(startFragment, endFragment - startFragment);
    const std::string head = "<img src=\"", tail = "\">";
    ASSERT_EQ(0u, fragment.find(head)) << fragment;
    ASSERT_EQ(fragment.size() - tail.size(), fragment.rfind(tail)) << fragment;
    const std::string url = fragment.substr(head.size(), fragment.size() - head.size() - tail.size());
    EXPECT_EQ(0u, url.find("file:///")) << url;
    WCHAR named[MAX_PATH];
    ASSERT_TRUE(CefUrlToFilePath(CString(url.c_str()), named, MAX_PATH)) << url;
    EXPECT_EQ(U8(path), U8(named));
    // The picture: the first frame.
    EXPECT_EQ(kW, clip.dibWidth);
    EXPECT_EQ(kH, clip.dibHeight);
    EXPECT_TRUE(Near(kColours[0], clip.dibCentre, 8));

    // "更多" > "GIF动图转WebP" > "来自剪贴板": the GIF's frames, and the editor on them.
    m_dlg->m_gifThread.ClearFrames();
    CDialogAnswerer answer(IDCANCEL);
    WalkMenu(m_dlg->m_hWnd, m_dlg->m_btnMore.m_hWnd, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN});
    ASSERT_TRUE(PumpUntil([&] { return answer.Count() >= 1 && m_dlg->m_nState == 2; }, 30000));
    ASSERT_EQ(1, answer.Count());
    EXPECT_EQ("编辑", answer.Dialogs()[0].title);  // no message: the editor on the frames
    CGifThread& t = m_dlg->m_gifThread;
    ASSERT_EQ(4, t.GetFrameCount());
    for (int i = 1; i <= 4; i++) {
        const CxImage* img = t.GetFrameImage(i);
        ASSERT_TRUE(img);
        EXPECT_EQ((DWORD)kW, img->GetWidth());
        EXPECT_EQ((DWORD)kH, img->GetHeight());
        const RGBQUAD q = img->GetPixelColor(kW / 2, kH / 2);
        EXPECT_TRUE(Near(kColours[i - 1], RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), 8)) << "frame " << i;
    }
}

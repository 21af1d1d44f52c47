// The context menu: delete command to the editor, a frame saved as a still image by extension.
#include "strip_fixture.h"
#include "DialogAnswerer.h"
#include "FileCopy.h"
#include "MemoryBudget.h"
#include "TempDir.h"
#include "resource.h"

namespace {

// Frame numbers as Selection() and TakeGotos() report them, counted from 1, so expectations
// compare as whole vectors.
typedef std::vector<int> Frames_;

// Reads four bytes starting at at, most significant first, as PNG stores the IHDR width and
// height; each char goes through BYTE so bytes above 0x7F do not sign-extend. Bytes 00 00 01 2C
// give 300.
unsigned BigEndian32(const std::string& b, size_t at)
{
    return ((unsigned)(BYTE)b[at] << 24) | ((unsigned)(BYTE)b[at + 1] << 16) | ((unsigned)(BYTE)b[at + 2] << 8) |
           (unsigned)(BYTE)b[at + 3];
}
// The same four bytes read least significant first, as the BMP header stores them: 2C 01 00 00
// gives 300.
unsigned LittleEndian32(const std::string& b, size_t at)
{
    return (unsigned)(BYTE)b[at] | ((unsigned)(BYTE)b[at + 1] << 8) | ((unsigned)(BYTE)b[at + 2] << 16) |
           ((unsigned)(BYTE)b[at + 3] << 24);
}

// The format and size a file claims in its own header bytes; "" when it is none of ours.
std::string Describe(LPCWSTR path)
{
    // When no bytes come back, the result at the bottom is "", which the rows of refused names in
    // the table expect.
    std::string b = ReadFileBytes(path);
    char buf[64];
    // PNG: the 8-byte signature, then the first chunk's type at offset 12 must be IHDR, whose
    // width and height follow at 16 and 20; more than 24 bytes keeps both reads inside the string.
    if (b.size() > 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0) {
        snprintf(buf, sizeof(buf), "png %ux%u", BigEndian32(b, 16), BigEndian32(b, 20));
        return buf;
    }
    // BMP: "BM", then the info header's width at 18 and height at 22; more than 26 bytes keeps
    // both reads in range.
    if (b.size() > 26 && b[0] == 'B' && b[1] == 'M') {
        snprintf(buf, sizeof(buf), "bmp %ux%u", LittleEndian32(b, 18), LittleEndian32(b, 22));
        return buf;
    }
    // A JPEG keeps its size in a frame marker at no fixed offset, so the file is decoded instead
    // of parsed; one that starts like a JPEG but will not load reports "jpg unreadable" rather
    // than passing for a missing file.
    if (b.size() > 3 && (BYTE)b[0] == 0xFF && (BYTE)b[1] == 0xD8 && (BYTE)b[2] == 0xFF) {
        CxImage img;
        if (!img.Load(path, CXIMAGE_FORMAT_JPG)) return "jpg unreadable";
        snprintf(buf, sizeof(buf), "jpg %ux%u", (unsigned)img.GetWidth(), (unsigned)img.GetHeight());
        return buf;
    }
    return b.empty() ? "" : "other";
}

// One row of the extension table: the name to save under, the expected result of SaveFrameImage,
// and the expected Describe() of whatever ends up on disk.
struct SaveCase {
    const char* name;  // file name in the temporary folder
    // Also whether a file must exist afterwards.
    bool saved;
    const char* what;  // Describe() of the result
};

class StripSaveImage : public ::testing::TestWithParam<SaveCase> {};

// The extension decides the format case-insensitively ("f.PNG"), only the part after the last dot
// counts ("a.b.png"), and unknown, truncated, missing or empty extensions write nothing.
TEST_P(StripSaveImage, FormatComesFromTheExtension)
{
    const SaveCase& c = GetParam();
    CTempDir dir(L"strip_save");
    CxFrame frame;
    CxImage img;
    img.Create(300, 200, 24);  // far larger than any thumbnail
    img.SetFlags(0, false);    // excluded frames are saved all the same
    // The frame points at the local image.
    frame.image = &img;
    frame.delay = 5;
    WCHAR name[64];
    ::MultiByteToWideChar(CP_UTF8, 0, c.name, -1, name, 64);
    CString path = dir.File(name);
    // The !! turns the returned value into a bool so it compares with c.saved.
    EXPECT_EQ(c.saved, !!XListView::SaveFrameImage(&frame, path)) << c.name;
    EXPECT_EQ(c.what, Describe(path)) << c.name;
    // A refused name must leave no file at all, not merely one Describe() cannot read.
    EXPECT_EQ(c.saved, !!FileExists(path));
}

INSTANTIATE_TEST_SUITE_P(Table, StripSaveImage,
                         ::testing::Values(SaveCase{"f.png", true, "png 300x200"}, SaveCase{"f.PNG", true, "png 300x200"},
                                           SaveCase{"f.bmp", true, "bmp 300x200"}, SaveCase{"f.jpg", true, "jpg 300x200"},
                                           SaveCase{"f.jpeg", true, "jpg 300x200"}, SaveCase{"a.b.png", true, "png 300x200"},
                                           SaveCase{"f.xyz", false, ""}, SaveCase{"f.pn", false, ""},
                                           SaveCase{"noext", false, ""}, SaveCase{"f.", false, ""}));

// Each guard in turn: a frame without an image, no frame, and an image that was never created;
// none of them may leave a file.
TEST(StripSaveImageBad, NoImageOrNoPathSavesNothing)
{
    CxFrame frame = {NULL, 5};
    EXPECT_FALSE(XListView::SaveFrameImage(&frame, L"Z:\\tmp\\never.png"));
    EXPECT_FALSE(XListView::SaveFrameImage(NULL, L"Z:\\tmp\\never.png"));
    CxImage empty;
    frame.image = &empty;
    EXPECT_FALSE(XListView::SaveFrameImage(&frame, L"Z:\\tmp\\never.png"));
    EXPECT_FALSE(FileExists(L"Z:\\tmp\\never.png"));
}

// Stands in for WriteFile through g_pfnWriteFileBytes: a write of more than 100 bytes is cut to
// its first 100 and passed to the real call, and a write of 100 bytes or fewer fails with
// ERROR_DISK_FULL and nothing written.
BOOL WINAPI DiskFullAfterAFewBytes(HANDLE h, LPCVOID p, DWORD n, LPDWORD done, LPOVERLAPPED o)
{
    if (n > 100) return ::WriteFile(h, p, 100, done, o);  // part of it, then no room left
    *done = 0;
    ::SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

// A frame saved over an existing picture on a disk that fills up: the picture stays as it was.
TEST(StripSaveImageBad, AFullDiskLeavesTheOldPicture)
{
    CTempDir dir(L"strip_full");
    CxImage img;
    img.Create(64, 48, 24);
    CxFrame frame = {&img, 5};
    const CString path = dir.File(L"old.png");
    // The first save runs with the real WriteFile, so its bytes are the picture that must survive.
    ASSERT_TRUE(XListView::SaveFrameImage(&frame, path));
    const std::string old = ReadFileBytes(path);
    // A 300 x 200 image encodes differently from the 64 x 48 one, so any overwrite would show in
    // the bytes.
    img.Create(300, 200, 24);
    // The hook is set only around the failing save and put back before the ASSERTs below, which
    // could return early and leave it in place.
    g_pfnWriteFileBytes = DiskFullAfterAFewBytes;
    // Answers the error box the failed save shows.
    CDialogAnswerer answer(IDOK);
    EXPECT_FALSE(XListView::SaveFrameImage(&frame, path));
    g_pfnWriteFileBytes = ::WriteFile;
    ASSERT_EQ(1, answer.Count());
    EXPECT_EQ("磁盘空间不足，文件没有保存。目的位置原有的文件没有改动，请腾出空间或另选位置后再试。", answer.Dialogs()[0].text);
    EXPECT_EQ(old, ReadFileBytes(path));
    WIN32_FIND_DATAW fd;
    // A *.tmp file left in the folder would be a half-written save; none may remain.
    HANDLE h = ::FindFirstFileW(dir.File(L"*.tmp"), &fd);
    EXPECT_EQ(INVALID_HANDLE_VALUE, h) << "no partial file";
    if (h != INVALID_HANDLE_VALUE) ::FindClose(h);
}

// Drives the popup menu with keys waiting in the queue: it takes them as soon as it runs.
class StripMenu : public StripTest {
protected:
    // Keys posted first wait in the strip's queue, and the popup's own message loop, started by
    // the right button, reads them, so the menu is driven without a user; Pump then delivers
    // whatever is left.
    void RightClick(int n, std::initializer_list<WPARAM> keys)
    {
        for (WPARAM k : keys) ::PostMessageW(m_pStrip->m_hWnd, WM_KEYDOWN, k, 1);
        Click(WM_RBUTTONDOWN, n, 60, 40);
        Click(WM_RBUTTONUP, n, 60, 40);
        Pump();
    }
    // Answers the save dialog with a file name typed into its name field.
    static void TypeName(HWND hDlg, const CString& path)
    {
        // The name field has id 1148 or, failing that, 1152; with neither the test stops here.
        HWND h = ::GetDlgItem(hDlg, 1148);  // the name combo box
        if (!h) h = ::GetDlgItem(hDlg, 1152);
        ASSERT_NE((HWND)NULL, h);
        ::SetWindowTextW(h, path);
    }
};

TEST_F(StripMenu, MenuHasTheStripCommands)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_SLIDE_MENU));
    CMenu* pop = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, pop);
    // Two items mean one Down reaches delete and two Downs reach save, which the menu tests below
    // rely on.
    ASSERT_EQ(2u, pop->GetMenuItemCount());
    EXPECT_EQ((UINT)ID_SLIDE_DELETE, pop->GetMenuItemID(0));
    EXPECT_EQ((UINT)ID_SLIDE_SAVE_FRAME, pop->GetMenuItemID(1));
    CString s;
    pop->GetMenuString(0, s, MF_BYPOSITION);
    EXPECT_EQ("删除/取消", U8(s));
    pop->GetMenuString(1, s, MF_BYPOSITION);
    EXPECT_EQ("保存该帧为静态图像", U8(s));
    menu.GetMenuString(0, s, MF_BYPOSITION);
    EXPECT_EQ("Slide", U8(s));
}

// One Down and Return pick the first item; the host must receive exactly one command, and the
// right press alone decides the selection.
TEST_F(StripMenu, DeleteGoesToTheEditorsDeleteMenu)
{
    AddFrames(3);
    CreateStrip();
    Select({1, 2});
    RightClick(2, {VK_DOWN, VK_RETURN});
    EXPECT_EQ(std::vector<UINT>({7u}), m_host.m_commands);
    EXPECT_EQ(Frames_({2}), Selection());  // the right press left frame 2 alone selected
    EXPECT_EQ(2, m_pStrip->m_nCurFrame);
}

TEST_F(StripMenu, CancelledMenuDoesNothing)
{
    AddFrames(3);
    CreateStrip();
    // The answerer counts every dialog, so zero proves Escape closed the menu without opening the
    // save dialog.
    CDialogAnswerer answer(IDCANCEL);
    RightClick(3, {VK_ESCAPE});
    EXPECT_TRUE(m_host.m_commands.empty());
    EXPECT_EQ(0, answer.Count());
}

TEST_F(StripMenu, SaveWritesTheFullSizeFrameUnderTheChosenName)
{
    CTempDir dir(L"strip_menu_save");
    AddFrames(1);
    AddFrame(320, 240, 9, 0, RGB(10, 200, 30));
    CreateStrip();
    const CString path = dir.File(L"second.png");
    CDialogAnswerer answer(IDOK);
    answer.OnDialog([&](HWND hDlg, int&) { TypeName(hDlg, path); });
    // Two Downs reach the second item, the save command.
    RightClick(2, {VK_DOWN, VK_DOWN, VK_RETURN});
    // Only the file dialog appeared: no error box followed.
    ASSERT_EQ(1, answer.Count());
    EXPECT_EQ("png 320x240", Describe(path));
    CxImage back;
    ASSERT_TRUE(back.Load(path, CXIMAGE_FORMAT_PNG));
    // The pixel read back must carry the exact colour given to AddFrame, showing the full-size
    // frame was written, not its thumbnail.
    RGBQUAD c = back.GetPixelColor(100, 100);
    EXPECT_EQ(10, c.rgbRed);
    EXPECT_EQ(200, c.rgbGreen);
    EXPECT_EQ(30, c.rgbBlue);
}

// The dialog adds its extension (the chosen filter's or the default one): the frame is saved in
// the format of the name it ends up with.
TEST_F(StripMenu, SaveWithoutExtensionUsesTheNameTheDialogMakes)
{
    CTempDir dir(L"strip_menu_noext");
    AddFrame(64, 48);
    CreateStrip();
    CDialogAnswerer answer(IDOK);
    answer.OnDialog([&](HWND hDlg, int&) { TypeName(hDlg, dir.File(L"plain")); });
    RightClick(1, {VK_DOWN, VK_DOWN, VK_RETURN});
    std::vector<std::string> names;
    WIN32_FIND_DATAW fd;
    // The pattern catches "plain" itself and any name the dialog extended.
    HANDLE hf = ::FindFirstFileW(dir.File(L"plain*"), &fd);
    if (hf != INVALID_HANDLE_VALUE) {
        do names.push_back(U8(fd.cFileName));
        while (::FindNextFileW(hf, &fd));
        ::FindClose(hf);
    }
    ASSERT_EQ(1u, names.size());
    // The text after the first dot; "plain" brings none of its own.
    const std::string ext = names[0].substr(names[0].find('.') + 1);
    ASSERT_TRUE(ext == "bmp" || ext == "jpg" || ext == "png") << names[0];
    WCHAR w[64];
    ::MultiByteToWideChar(CP_UTF8, 0, names[0].c_str(), -1, w, 64);
    // The header must name the same format as the extension the file ended up with.
    EXPECT_EQ(ext + " 64x48", Describe(dir.File(w)));
}

// A frame the encoder cannot take for want of memory (a 32-bit frame needs a 24-bit copy for
// PNG): the message says so, nothing is written, a file already there stays as it was.
TEST_F(StripMenu, SaveThatCannotBeEncodedSaysWhyAndKeepsTheOldFile)
{
    CTempDir dir(L"strip_menu_nomem");
    CxFrame* f = new CxFrame;
    f->image = new CxImage;
    ASSERT_TRUE(f->image->Create(2400, 2400, 32));
    // Flag 1 marks the frame included, as the include tests read it.
    f->image->SetFlags(1, false);
    f->delay = 5;
    Frames().Add(f);
    CreateStrip();
    const CString old = dir.File(L"old.png"), fresh = dir.File(L"new.png");
    {
        // A file of plain text bytes, so any change to it shows in ReadFileBytes.
        HANDLE h = ::CreateFileW(old, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD put = 0;
        ::WriteFile(h, "old picture", 11, &put, NULL);
        ::CloseHandle(h);
    }
    CString format;
    format.LoadString(IDS_SAVE_FAILED);
    // The message is matched by the format's text before its %s, the part that does not vary.
    const std::string start = U8(format).substr(0, U8(format).find("%s"));
    // The cap comes after the 2400 x 2400 frame is made, so only the save's own allocations meet
    // it; it holds to the end of the test.
    CBudgetCap cap(1u << 20);
    {
        CDialogAnswerer answer(IDOK);
        EXPECT_FALSE(XListView::SaveFrameImage(f, old));
        ASSERT_EQ(1, answer.Count());
        EXPECT_EQ(0u, answer.Dialogs()[0].text.find(start)) << answer.Dialogs()[0].text;
        // The text must also hold the code 8, ERROR_NOT_ENOUGH_MEMORY in Win32.
        EXPECT_NE(std::string::npos, answer.Dialogs()[0].text.find("（错误代码 8）")) << answer.Dialogs()[0].text;
    }
    EXPECT_EQ("old picture", ReadFileBytes(old));
    // The same through the menu: the file dialog, then the message.
    CDialogAnswerer answer(IDOK);
    // The callback runs for each dialog; only the file dialog has a name field, so the error box
    // after it is simply answered with IDOK.
    answer.OnDialog([&](HWND hDlg, int&) {
        if (::GetDlgItem(hDlg, 1148) || ::GetDlgItem(hDlg, 1152)) TypeName(hDlg, fresh);
    });
    RightClick(1, {VK_DOWN, VK_DOWN, VK_RETURN});
    // The file dialog, then the error box.
    ASSERT_EQ(2, answer.Count());
    EXPECT_EQ(0u, answer.Dialogs()[1].text.find(start)) << answer.Dialogs()[1].text;
    EXPECT_FALSE(FileExists(fresh));
    EXPECT_EQ("old picture", ReadFileBytes(old));
}

TEST_F(StripMenu, SaveWithAnUnknownExtensionWritesNothing)
{
    CTempDir dir(L"strip_menu_xyz");
    AddFrame(64, 48);
    CreateStrip();
    CDialogAnswerer answer(IDOK);
    answer.OnDialog([&](HWND hDlg, int&) { TypeName(hDlg, dir.File(L"frame.xyz")); });
    RightClick(1, {VK_DOWN, VK_DOWN, VK_RETURN});
    // Only the file dialog appeared.
    ASSERT_EQ(1, answer.Count());
    EXPECT_FALSE(FileExists(dir.File(L"frame.xyz")));
    // Nor did the save go ahead under a name with a default extension added.
    EXPECT_FALSE(FileExists(dir.File(L"frame.xyz.jpg")));
}

TEST_F(StripMenu, CancelledSaveDialogWritesNothing)
{
    CTempDir dir(L"strip_menu_cancel");
    AddFrame(64, 48);
    CreateStrip();
    CDialogAnswerer answer(IDCANCEL);
    answer.OnDialog([&](HWND hDlg, int&) { TypeName(hDlg, dir.File(L"c.png")); });
    RightClick(1, {VK_DOWN, VK_DOWN, VK_RETURN});
    // The file dialog was the only box, and cancelling it wrote nothing.
    ASSERT_EQ(1, answer.Count());
    EXPECT_FALSE(FileExists(dir.File(L"c.png")));
}

TEST_F(StripMenu, RightClickBelowTheLastSlideOpensNoMenu)
{
    AddFrames(2);
    CreateStrip();
    // y = 2 * 121 + 40 lies below the second and last item, so the release hits no slide and no
    // command reaches the host.
    m_pStrip->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(60, 2 * 121 + 40));
    EXPECT_TRUE(m_host.m_commands.empty());
}

}  // namespace

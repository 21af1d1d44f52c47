/*
 * Tests the LAN transfer dialog: the payload BuildPayload makes from an address, port and file
 * name, which addresses IsLanAddress accepts, whether RenderQrImage draws libqrencode's modules as
 * 8 x 8 blocks, and how the dialog behaves when it runs modally. CScriptedQRDlg supplies the
 * offered addresses and runs a test's script from inside DoModal's own loop; the script pumps
 * messages while it waits, and message boxes are answered by CLateAnswerer or CDialogAnswerer. The
 * dialog tests then check the DoModal result, the boxes' texts in order, and whether the server
 * thread is still running.
 */
#include "LanPeer.h"
#include "win_gtest.h"
#include "QRCodeDlg.h"
#include "ximage.h"
#include "DialogAnswerer.h"
#include "Pump.h"
#include "TempDir.h"
#include "TestThread.h"
#include <functional>
#include <memory>
#include "native_begin.h"
#include <qrencode.h>
#include "native_end.h"

namespace {

TEST(QrPayload, AddressPortAndName)
{
    struct Case {
        const char* ip;
        int port;
        const wchar_t* path;
        const char* expect;
    } cases[] = {
        // 5 * 2^24 + 1 * 2^16 + 168 * 2^8 + 192
        {"192.168.1.5", 8881, L"C:\\tmp\\a.gif", "  83994816888100"},
        {"10.0.0.1", 8883, L"C:\\fonts\\Bold.TTF", "  167772268883Bold.TTF"},
        {"10.0.0.1", 8890, L"Z:\\f\\x.otf", "  167772268890x.otf"},
        {"10.0.0.1", 8890, L"Z:\\f\\x.ttc", "  167772268890x.ttc"},
        {"10.0.0.1", 8890, L"Z:\\f\\x.ttf.gif", "  167772268890" "00"},
        {"10.0.0.1", 8881, L"Z:\\f\\\x5B8B\x4F53.ttf", "  167772268881\xE5\xAE\x8B\xE4\xBD\x93.ttf"},
    };
    for (const Case& c : cases) {
        // Each case is built into a 96-byte buffer, the size the length test below relies on.
        char out[96];
        CQRCodeDlg::BuildPayload(out, c.ip, c.port, c.path);
        EXPECT_STREQ(c.expect, out) << c.ip << " " << U8(c.path);
    }
}

TEST(QrPayload, LongFontNameIsCutBetweenCharactersTo95Bytes)
{
    CString name = L"Z:\\f\\";
    for (int i = 0; i < 40; i++) name += L"\x5B8B";  // 3 bytes each in UTF-8
    name += L".ttf";
    char out[96];
    CQRCodeDlg::BuildPayload(out, "10.0.0.1", 8881, name);
    int len = lstrlenA(out);
    EXPECT_LE(len, 95);
    EXPECT_EQ(0, (len - 14) % 3);  // whole characters only
    EXPECT_EQ(95, len);
}

TEST(QrPayload, OnlyPrivateAndLinkLocalAddressesAreOffered)
{
    struct Case {
        const char* ip;
        BOOL lan;
    } cases[] = {{"10.1.2.3", TRUE},     {"172.16.0.1", TRUE}, {"172.31.255.1", TRUE}, {"172.32.0.1", FALSE},
                 {"172.15.0.1", FALSE},  {"192.168.0.9", TRUE}, {"192.169.0.9", FALSE}, {"169.254.3.4", TRUE},
                 {"127.0.0.1", FALSE},   {"8.8.8.8", FALSE},    {"", FALSE},            {"garbage", FALSE}};
    // The cases cover both edges of 172.16-172.31 and of 192.168, as well as link-local, loopback,
    // a public address, an empty string and text that is not an address.
    for (const Case& c : cases) EXPECT_EQ(c.lan, CQRCodeDlg::IsLanAddress(c.ip)) << c.ip;
}

// Each module of libqrencode's own code is one 8 x 8 block of the picture.
TEST(QrPicture, ModulesMatchTheEncoder)
{
    const char* text = "  167772268883Bold.TTF";
    CxImage* img = CQRCodeDlg::RenderQrImage(text);
    ASSERT_TRUE(img && img->IsValid());
    // The same text is encoded with the arguments the picture is compared against: version 0 lets
    // the encoder choose the size, at level H in 8-bit mode and case-sensitive.
    QRcode* code = QRcode_encodeString(text, 0, QR_ECLEVEL_H, QR_MODE_8, 1);
    ASSERT_TRUE(code);
    int w = code->width;
    ASSERT_EQ((DWORD)(8 * w), img->GetWidth());
    ASSERT_EQ((DWORD)(8 * w), img->GetHeight());
    int wrong = 0;
    for (int my = 0; my < w; my++)
        for (int mx = 0; mx < w; mx++) {
            // In libqrencode's output, the low bit of each module byte is set for a dark module.
            bool dark = code->data[my * w + mx] & 1;
            // Only the four corner pixels of each 8 x 8 block are checked.
            for (int dy = 0; dy < 8; dy += 7)
                for (int dx = 0; dx < 8; dx += 7) {
                    // kit rows count from the bottom
                    RGBQUAD c = img->GetPixelColor(mx * 8 + dx, 8 * w - 1 - (my * 8 + dy));
                    BYTE want = dark ? 0 : 255;
                    // Mismatches are counted instead of failing at the first one, so a single
                    // check reports them all.
                    wrong += c.rgbRed != want || c.rgbGreen != want || c.rgbBlue != want;
                }
        }
    EXPECT_EQ(0, wrong);
    QRcode_free(code);
    delete img;
}

// Answers message boxes, from the moment the dialog under test is up (not the dialog itself).
class CLateAnswerer {
public:
    // The answerer is created only when Start runs, so Count is 0 until then; Dialogs must not be
    // called before Start.
    void Start() { m_p.reset(new CDialogAnswerer(IDOK)); }
    int Count() const { return m_p ? m_p->Count() : 0; }
    const std::vector<CDialogAnswerer::Seen>& Dialogs() const { return m_p->Dialogs(); }
private:
    std::unique_ptr<CDialogAnswerer> m_p;
};

// The dialog with addresses of the test's choosing, and a script run once it is up.
class CScriptedQRDlg : public CQRCodeDlg {
public:
    CScriptedQRDlg(const CString& path, std::vector<std::string> addrs) : CQRCodeDlg(NULL, path), m_addrs(addrs) {}
    std::function<void(CScriptedQRDlg&)> m_script;
    std::vector<std::string> m_addrs;
    // MFC's EndDialog clears WF_CONTINUEMODAL, which ends DoModal's loop.
    bool Ended() const { return !(m_nFlags & WF_CONTINUEMODAL); }
    bool Visible(int id) { return (::GetWindowLongW(::GetDlgItem(m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0; }
    void PressEsc()
    {
        // Posted rather than sent, so the keys pass through the dialog's loop; the key-up lParam
        // has a repeat count of 1 and the previous-state and transition bits set.
        PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessage(WM_KEYUP, VK_ESCAPE, 0xC0000001);
    }

protected:
    // The dialog offers the test's list instead of the machine's addresses.
    void GetOfferedAddresses(std::vector<std::string>& out) override { out = m_addrs; }
    BOOL OnInitDialog() override
    {
        BOOL r = CQRCodeDlg::OnInitDialog();
        // Posted, so the script runs only after OnInitDialog has returned, from inside DoModal's
        // loop.
        PostMessage(WM_APP + 7);
        return r;
    }
    LRESULT OnRun(WPARAM, LPARAM)
    {
        if (m_script) m_script(*this);
        // A script that stops early, such as on a failed ASSERT, leaves the dialog open; IDABORT
        // ends it, so DoModal returns and the IDCANCEL check reports the failure.
        if (!Ended()) EndDialog(IDABORT);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptedQRDlg, CQRCodeDlg)
    ON_MESSAGE(WM_APP + 7, OnRun)
END_MESSAGE_MAP()

class QRCodeDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA wsa;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &wsa));
        m_path = m_dir.File(L"anim.gif");
        // 200 * 1024 = 204800 bytes, the remaining count the caption shows in the
        // Esc-during-transfer test.
        m_bytes = TestBytes(200 * 1024, 3);
        ASSERT_TRUE(WriteBytes(m_path, m_bytes));
    }
    void TearDown() override { WSACleanup(); }
    CTempDir m_dir{L"lan_dlg"};
    CString m_path;
    std::string m_bytes;
};

TEST_F(QRCodeDlgTest, OneAddressStartsByItselfSendsTheFileAndKeepsTheUsersUrlBmp)
{
    // a file of the user's own in the current directory
    WCHAR cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, cwd);
    CString userBmp = CString(cwd) + L"\\url.bmp";
    ASSERT_TRUE(WriteBytes(userBmp, "mine"));

    CLateAnswerer answer;
    CScriptedQRDlg dlg(m_path, {"127.0.0.1"});
    std::string got;
    dlg.m_script = [&](CScriptedQRDlg& d) {
        answer.Start();
        EXPECT_FALSE(d.Visible(IDC_QR_IPLIST));
        EXPECT_FALSE(d.Visible(IDC_QR_IPLABEL));
        EXPECT_FALSE(d.Visible(IDC_QR_GENERATE));
        // by itself: nothing is pressed, and one waiting for the button would not start in the wait
        ASSERT_TRUE(PumpUntil([&] { return d.m_pQrImage != NULL; }, kLanWaitMs));
        EXPECT_EQ(8881, d.m_nPort);
        EXPECT_EQ((int)m_bytes.size(), d.m_nFileSize);
        SOCKET c = ConnectLoopback(d.m_nPort);
        ASSERT_NE(INVALID_SOCKET, c);
        send(c, "1", 1, 0);
        got = ReadToClose(c);
        closesocket(c);
        ASSERT_TRUE(PumpUntil([&] { return d.Ended(); }, kLanWaitMs));
    };
    // The dialog returns IDCANCEL even after a successful transfer.
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(got == m_bytes);
    ASSERT_EQ(1, answer.Count());
    EXPECT_EQ("文件传输成功", answer.Dialogs()[0].text);
    // The dialog drew its picture without overwriting the url.bmp already in the current
    // directory.
    EXPECT_EQ("mine", ReadFileBytes(userBmp));
    DeleteFileW(userBmp);
}

TEST_F(QRCodeDlgTest, NoLanAddressSaysSoAndStartsNothing)
{
    CLateAnswerer answer;
    CScriptedQRDlg dlg(m_path, {});
    dlg.m_script = [&](CScriptedQRDlg& d) {
        answer.Start();
        EXPECT_TRUE(d.Visible(IDC_QR_IPLABEL));
        EXPECT_FALSE(d.Visible(IDC_QR_IPLIST));
        EXPECT_FALSE(d.Visible(IDC_QR_GENERATE));
        CString label, expected;
        d.GetDlgItemText(IDC_QR_IPLABEL, label);
        ASSERT_TRUE(expected.LoadString(IDS_QR_NO_ADDRESS));
        EXPECT_TRUE(label == expected);
        // Long enough for a server that started by itself to show up as running.
        PumpFor(300);
        EXPECT_FALSE(d.m_sockThread.IsRunning());
        EXPECT_TRUE(d.m_pQrImage == NULL);
        d.PressEsc();
        ASSERT_TRUE(PumpUntil([&] { return d.Ended(); }, kLanWaitMs));
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(0, answer.Count());
}

TEST_F(QRCodeDlgTest, SeveralAddressesWaitForTheButton)
{
    CLateAnswerer answer;
    // Two entries keep the list and the button, even when both are the same address.
    CScriptedQRDlg dlg(m_path, {"127.0.0.1", "127.0.0.1"});
    dlg.m_script = [&](CScriptedQRDlg& d) {
        answer.Start();
        EXPECT_TRUE(d.Visible(IDC_QR_IPLIST));
        EXPECT_EQ(2, (int)d.SendDlgItemMessage(IDC_QR_IPLIST, CB_GETCOUNT));
        PumpFor(300);
        EXPECT_FALSE(d.m_sockThread.IsRunning());
        HWND btn = ::GetDlgItem(d.m_hWnd, IDC_QR_GENERATE);
        ::PostMessageW(btn, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::PostMessageW(btn, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        ASSERT_TRUE(PumpUntil([&] { return d.m_pQrImage != NULL; }, kLanWaitMs));
        // Once the transfer has started, the button is disabled.
        EXPECT_FALSE(::IsWindowEnabled(btn));
        d.PressEsc();
        ASSERT_TRUE(PumpUntil([&] { return d.Ended(); }, kLanWaitMs));
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(0, answer.Count());
}

// The server's time-outs are far longer than the waits: an Esc that waited for one of them, or for
// the phone, would not end the dialog within them.
TEST_F(QRCodeDlgTest, EscBeforeThePortIsKnownAndWhileListeningEndsAtOnce)
{
    // In pass 0, Esc comes before the port and picture exist; in pass 1, it comes once the picture
    // shows the server listening.
    for (int waitForPort = 0; waitForPort < 2; waitForPort++) {
        SCOPED_TRACE(waitForPort);
        CLateAnswerer answer;
        CScriptedQRDlg dlg(m_path, {"127.0.0.1"});
        // With every time-out this long, only Esc can end the server within the test's waits.
        NoTimeOuts(dlg.m_sockThread);
        bool released = false;
        dlg.m_script = [&](CScriptedQRDlg& d) {
            answer.Start();
            if (waitForPort) {
                ASSERT_TRUE(PumpUntil([&] { return d.m_pQrImage != NULL; }, kLanWaitMs));
            }
            // If the server thread has not ended within kLanWaitMs, a phone comes and goes on
            // LAN_FIRST_PORT to free it, and Released becomes true; the test expects that never to
            // happen.
            CServerWatch watch(d.m_sockThread, kLanWaitMs, [] { ComeAndGo(LAN_FIRST_PORT); });
            d.PressEsc();
            ASSERT_TRUE(PumpUntil([&] { return d.Ended(); }, kLanWaitMs));
            released = watch.Released();
        };
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_FALSE(released);
        EXPECT_FALSE(dlg.m_sockThread.IsRunning());
        EXPECT_EQ(0, answer.Count());
        // The bind succeeds only if the server's listener on 8881 has closed.
        SOCKET s = OccupyPort(8881);  // the server is gone
        EXPECT_NE(INVALID_SOCKET, s);
        closesocket(s);
    }
}

TEST_F(QRCodeDlgTest, EscDuringATransferIsRefusedUntilItEnds)
{
    CLateAnswerer answer;
    CScriptedQRDlg dlg(m_path, {"127.0.0.1"});
    dlg.m_script = [&](CScriptedQRDlg& d) {
        answer.Start();
        ASSERT_TRUE(PumpUntil([&] { return d.m_pQrImage != NULL; }, kLanWaitMs));
        // The phone connects but never sends the request; the script waits until m_nState reads 0
        // before checking the caption.
        SOCKET c = ConnectLoopback(d.m_nPort);  // a phone that says nothing
        ASSERT_TRUE(PumpUntil([&] { return d.m_nState == 0; }, kLanWaitMs));
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ("正在传输文件。已发送 0 字节, 剩余 204800 字节", U8(caption));
        d.PressEsc();
        // The first Esc brings up the "please wait" box, which the answerer closes, and the dialog
        // stays open.
        ASSERT_TRUE(PumpUntil([&] { return answer.Count() == 1; }, kLanWaitMs));
        EXPECT_FALSE(d.Ended());
        // The silent phone fails the transfer; a second box reports the failure, and then the
        // dialog ends.
        ASSERT_TRUE(PumpUntil([&] { return d.Ended(); }, kLanWaitMs));
        // The phone closes only after the dialog has ended, so its close does not cut the transfer
        // short.
        closesocket(c);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    ASSERT_EQ(2, answer.Count());
    EXPECT_EQ("正在传输文件，请稍候", answer.Dialogs()[0].text);
    EXPECT_EQ("文件传输异常", answer.Dialogs()[1].text);
}

// A phone that reads on, steadily but slowly: closing is refused, but the transfer is ended
// within the send time-out of the request. The phone would need minutes for the file, and the
// floor is not judged within the wait: nothing else ends the transfer within it.
TEST_F(QRCodeDlgTest, CloseDuringASlowTransferEndsItWithinTheTimeout)
{
    // An 8 MB file replaces the fixture's 200 KB one, so the paced phone cannot finish within the
    // waits.
    std::string big = TestBytes(8 * 1024 * 1024, 9);
    ASSERT_TRUE(WriteBytes(m_path, big));
    CLateAnswerer answer;
    CScriptedQRDlg dlg(m_path, {"127.0.0.1"});
    NoTimeOuts(dlg.m_sockThread);
    // Of all the time-outs, only the send time-out is short, at 2000 ms, so it alone can end the
    // slow transfer.
    dlg.m_sockThread.m_nSendTimeoutMs = 2000;
    size_t got = 0;
    dlg.m_script = [&](CScriptedQRDlg& d) {
        answer.Start();
        ASSERT_TRUE(PumpUntil([&] { return d.m_pQrImage != NULL; }, kLanWaitMs));
        CPacedReader reader(d.m_nPort, 64 * 1024);  // 128 s for the file
        // Esc is pressed only once bytes are flowing, so a transfer is under way.
        ASSERT_TRUE(PumpUntil([&] { return reader.BytesGot() > 0; }, kLanWaitMs));
        d.PressEsc();
        ASSERT_TRUE(PumpUntil([&] { return answer.Count() == 1; }, kLanWaitMs));
        EXPECT_FALSE(d.Ended());
        ASSERT_TRUE(PumpUntil([&] { return d.Ended(); }, kLanWaitMs));
        got = reader.BytesGot();
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // The phone got less than the whole file: the close ended the transfer early.
    EXPECT_LT(got, big.size());
    EXPECT_FALSE(dlg.m_sockThread.IsRunning());
    ASSERT_EQ(2, answer.Count());
    EXPECT_EQ("正在传输文件，请稍候", answer.Dialogs()[0].text);
    EXPECT_EQ("文件传输异常", answer.Dialogs()[1].text);
}

// Closed during a transfer, the dialog shows "please wait"; when the transfer ends that box
// goes before the result is shown, whether it ends by itself or at the close's time-out.
TEST_F(QRCodeDlgTest, TheWaitBoxGoesWhenTheTransferEndsBeforeTheResult)
{
    const struct {
        const char* what;
        bool readsAfterTheClose;  // else it asks for the file and never reads
        const char* result;
    } cases[] = {
        {"phone reads the file once the box is up", true, "文件传输成功"},
        {"phone stalls: the close's time-out ends it", false, "文件传输异常"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedQRDlg dlg(m_path, {"127.0.0.1"});
        // 60 s when the phone reads, so it finishes on its own; 1.5 s when it stalls, so the
        // time-out ends the transfer.
        dlg.m_sockThread.m_nSendTimeoutMs = c.readsAfterTheClose ? 60000 : 1500;
        // the wait box is up; the test is over
        HANDLE gate = ::CreateEventW(NULL, TRUE, FALSE, NULL), done = ::CreateEventW(NULL, TRUE, FALSE, NULL);
        std::vector<std::string> texts;
        HWND hWait = NULL;
        bool waitUpAtResult = false;
        std::string got;
        std::unique_ptr<CTestThread> phone;
        dlg.m_script = [&](CScriptedQRDlg& d) {
            CDialogAnswerer answer(IDOK);
            answer.OnDialog([&](HWND h, int& button) {
                WCHAR buf[256] = {0};
                ::GetWindowTextW(::GetDlgItem(h, 0xFFFF), buf, 256);
                texts.push_back(U8(buf));
                if (texts.back() == "正在传输文件，请稍候") {
                    hWait = h;
                    button = 0x7777;  // no button: the box stays until the program closes it
                    ::SetEvent(gate);
                    return;
                }
                // Reached for any later box: it records whether the wait box was still visible,
                // and closes it if so, so DoModal can return and the test ends.
                waitUpAtResult = hWait && ::IsWindow(hWait) && ::IsWindowVisible(hWait);
                if (waitUpAtResult) ::PostMessageW(hWait, WM_COMMAND, IDOK, 0);  // so that the test ends
            });
            ASSERT_TRUE(PumpUntil([&] { return d.m_pQrImage != NULL; }, kLanWaitMs));
            const int port = d.m_nPort;
            const bool reads = c.readsAfterTheClose;
            phone.reset(new CTestThread([&got, port, reads, gate, done] {
                SOCKET s = ConnectLoopback(port, 20000);
                if (s == INVALID_SOCKET) return;
                send(s, "1", 1, 0);
                ::WaitForSingleObject(gate, 30000);
                if (reads) got = ReadToClose(s);
                else ::WaitForSingleObject(done, 60000);  // holds the connection, reads nothing
                closesocket(s);
            }));
            ASSERT_TRUE(PumpUntil([&] { return d.m_nState == 0; }, kLanWaitMs));
            d.PressEsc();
            ASSERT_TRUE(PumpUntil([&] { return d.Ended(); }, 30000));
        };
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        ::SetEvent(gate);
        ::SetEvent(done);
        phone.reset();
        ::CloseHandle(gate);
        ::CloseHandle(done);
        // Exactly two boxes, the wait box first and then the result.
        EXPECT_EQ((std::vector<std::string>{"正在传输文件，请稍候", c.result}), texts);
        EXPECT_FALSE(waitUpAtResult) << "the result came over the wait box";
        // The wait box no longer exists once the dialog has ended.
        EXPECT_FALSE(hWait && ::IsWindow(hWait));
        if (c.readsAfterTheClose) {
            EXPECT_TRUE(got == m_bytes);
        }
    }
}

}  // namespace

/*
 * Tests the web browser control: creating and binding it through the host's Open, creating it by
 * class id, drawing animated GIF frames with their delays, showing stills and a fallback page for
 * other addresses, raising events, and refusing members it does not serve. Navigate calls member
 * 104 with a BSTR address and four empty optional arguments. Centre captures the window and
 * samples its middle pixel. The fixture opens a fresh host for each test and destroys it
 * afterward.
 */
#include "win_gtest.h"
#include "wb_fixture.h"
#include "webbrowser.h"
#include "Pump.h"

namespace {

const CLSID kClsid = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

HRESULT Navigate(CWnd& w, LPCWSTR url)
{
    static const BYTE parms[] = VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
    // The four optional arguments are passed as NULL pointers, matching the four VTS_PVARIANT
    // entries.
    return w.InvokeHelper(104, DISPATCH_METHOD, VT_EMPTY, NULL, parms, url, NULL, NULL, NULL, NULL);
}

COLORREF Centre(HWND h)
{
    WbShot s = WbCapture(h);
    // An empty capture (width 0) gives CLR_INVALID, so a colour comparison fails instead of
    // reading pixels.
    return s.w ? s.At(s.w / 2, s.h / 2) : CLR_INVALID;
}

class WbControlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.Open()); }
    void TearDown() override { m_host.DestroyWindow(); }
    CWbHost m_host;
};

TEST_F(WbControlTest, TemplateCreatesTheControlAndDdxBindsIt)
{
    ASSERT_TRUE(m_host.m_browser.m_hWnd);
    WCHAR cls[64];
    GetClassNameW(m_host.m_browser.m_hWnd, cls, 64);
    EXPECT_EQ(0, lstrcmpW(cls, kWebBrowserClassName));
    EXPECT_TRUE(m_host.m_browser.GetControlUnknown());
    // Before any page: blank.
    EXPECT_EQ(kWhite, Centre(m_host.m_browser));
}

TEST_F(WbControlTest, NavigateToAnAnimatedGifPlaysItsFramesWithTheirDelays)
{
    // The clock starts before Navigate, because the first frame's timer starts during navigation.
    DWORD t0 = GetTickCount();
    ASSERT_EQ(S_OK, Navigate(m_host.m_browser, WbTestUrl(L"anim3.gif")));
    HWND h = m_host.m_browser;
    EXPECT_EQ(kRed, Centre(h));
    // Red shows 100 ms, green 300 ms, blue 100 ms, then it starts again.
    ASSERT_TRUE(PumpUntil([&] { return Centre(h) == kGreen; }, 3000));
    DWORD t1 = GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return Centre(h) == kBlue; }, 3000));
    DWORD t2 = GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return Centre(h) == kRed; }, 3000));
    // Measured from the navigation, when the first frame's timer started: no frame comes
    // before its delays have passed (a frame may be seen late, never early).
    EXPECT_GE(t1 - t0 + 20, 100u);
    EXPECT_GE(t2 - t0 + 20, 400u);
    // The picture is centred on the page.
    WbShot s = WbCapture(h);
    // A corner pixel stays page white, because the picture is drawn centred and does not reach the
    // corner.
    EXPECT_EQ(kWhite, s.At(2, 2));
}

TEST_F(WbControlTest, PlainPathsAndStillImagesShow)
{
    ASSERT_EQ(S_OK, Navigate(m_host.m_browser, WbTestFile(L"still.png")));
    EXPECT_EQ(RGB(0x33, 0x66, 0x99), Centre(m_host.m_browser));
}

TEST_F(WbControlTest, OtherAddressesShowAPageThatSaysSo)
{
    // The three addresses are a network address, a file that does not exist and an empty string.
    // Each must still navigate with S_OK and draw a page.
    for (LPCWSTR url : {L"https://example.invalid/pn_version_update.htm", L"Z:\\no\\such\\file.gif", L""}) {
        ASSERT_EQ(S_OK, Navigate(m_host.m_browser, url));
        WbShot s = WbCapture(m_host.m_browser);
        int dark = 0;
        // Pixels whose low byte is below 128 count as dark. More than 50 of them are taken as
        // drawn text, while the bottom-right corner must stay white.
        for (DWORD v : s.px) dark += ((v & 0xFF) < 128);
        EXPECT_GT(dark, 50) << "text drawn";
        EXPECT_EQ(kWhite, s.At(s.w - 2, s.h - 2));
    }
}

TEST_F(WbControlTest, EventsReachTheSinkMap)
{
    CString url = WbTestUrl(L"anim3.gif");
    ASSERT_EQ(S_OK, Navigate(m_host.m_browser, url));
    // A single navigation must raise exactly one NavigateComplete and one DocumentComplete.
    EXPECT_EQ(1, m_host.m_nNavigateComplete);
    EXPECT_EQ(1, m_host.m_nDocumentComplete);
    EXPECT_TRUE(m_host.m_strLastUrl == url);
}

TEST_F(WbControlTest, UnknownMembersAreNotImplemented)
{
    LONG v = 0;
    EXPECT_EQ(E_NOTIMPL, m_host.m_browser.InvokeHelper(0xd2 /* LocationURL */, DISPATCH_PROPERTYGET, VT_I4, &v, NULL));
    // Member 203, which is read elsewhere as the document, cannot be written.
    EXPECT_EQ(E_NOTIMPL, m_host.m_browser.InvokeHelper(203, DISPATCH_PROPERTYPUT, VT_EMPTY, NULL, (const BYTE*)VTS_I4, 1));
    IDispatch* d = NULL;
    m_host.m_browser.GetControlUnknown()->QueryInterface(IID_IDispatch, (void**)&d);
    ASSERT_TRUE(d);
    DISPID id = 0;
    LPOLESTR name = (LPOLESTR)L"Navigate";
    // Names are not resolved even for Navigate, so callers must use the numeric ids.
    EXPECT_EQ(E_NOTIMPL, d->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    d->Release();
}

TEST(WbCreateControl, ByClsidAndRefusedForOtherWindows)
{
    // The window class must be registered before CreateControl can find the control by its class
    // id.
    WebBrowserRegisterClass();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, NULL, NULL));
    CWnd ctl;
    ASSERT_TRUE(ctl.CreateControl(kClsid, L"", WS_VISIBLE, CRect(0, 0, 120, 90), &parent, 7));
    EXPECT_EQ(7, ctl.GetDlgCtrlID());
    EXPECT_TRUE(ctl.GetControlUnknown());
    ASSERT_EQ(S_OK, Navigate(ctl, WbTestUrl(L"anim3.gif")));
    EXPECT_EQ(kRed, Centre(ctl));

    CWnd other;
    const CLSID unknown = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    // An unknown class id fails to create a control. The parent, a plain STATIC window, has no
    // control and answers calls with E_NOINTERFACE.
    EXPECT_FALSE(other.CreateControl(unknown, L"", 0, CRect(0, 0, 10, 10), &parent, 8));
    EXPECT_FALSE(parent.GetControlUnknown());
    EXPECT_EQ(E_NOINTERFACE, parent.InvokeHelper(104, DISPATCH_METHOD, VT_EMPTY, NULL, NULL));
    ctl.DestroyWindow();
    parent.DestroyWindow();
}

// The automation object outlives its window without harm.
TEST(WbCreateControl, DispatchAfterTheWindowIsGone)
{
    WebBrowserRegisterClass();
    CWnd ctl;
    // The control is created with no parent, as a popup.
    ASSERT_TRUE(ctl.CreateControl(kClsid, L"", WS_POPUP, CRect(0, 0, 50, 50), NULL, 0));
    IDispatch* d = NULL;
    ctl.GetControlUnknown()->QueryInterface(IID_IDispatch, (void**)&d);
    ASSERT_TRUE(d);
    ctl.DestroyWindow();
    VARIANT url;
    VariantInit(&url);
    V_VT(&url) = VT_BSTR;
    V_BSTR(&url) = SysAllocString(L"about:blank");
    DISPPARAMS dp = {&url, NULL, 1, 0};
    // With the window gone, Navigate returns E_FAIL, while member 203 still hands back a document
    // dispatch.
    EXPECT_EQ(E_FAIL, d->Invoke(104, IID_NULL, 0, DISPATCH_METHOD, &dp, NULL, NULL, NULL));
    VariantClear(&url);
    VARIANT doc = WbGet(d, 203);
    EXPECT_EQ(VT_DISPATCH, V_VT(&doc));
    VariantClear(&doc);
    d->Release();
}

}  // namespace

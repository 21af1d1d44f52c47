#include "win_gtest.h"
#include "wb_fixture.h"
#include "webbrowser.h"
#include "htmlcontrolrange.h"

namespace {

HRESULT Navigate(CWnd& w, LPCWSTR url)
{
    static const BYTE parms[] = VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
    return w.InvokeHelper(104, DISPATCH_METHOD, VT_EMPTY, NULL, parms, url, NULL, NULL, NULL, NULL);
}

IDispatch* Document(CWnd& w)
{
    IDispatch* d = NULL;
    w.InvokeHelper(203, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, NULL);
    return d;
}

// Puts a marker text on the clipboard, so a later check sees whether it was replaced.
void MarkClipboard()
{
    ASSERT_TRUE(OpenClipboard(NULL));
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
    lstrcpyW((LPWSTR)GlobalLock(h), L"mark");
    GlobalUnlock(h);
    SetClipboardData(CF_UNICODETEXT, h);
    CloseClipboard();
}

// The copy road: images -> item(0) -> control element; body -> IHTMLElement2 ->
// createControlRange -> IHTMLControlRange -> add -> execCommand "Copy". S_OK when each step did.
HRESULT CopyFirstImage(IDispatch* disp, LPCWSTR command = L"Copy")
{
    IHTMLDocument2* doc = NULL;
    HRESULT hr = disp->QueryInterface(IID_IHTMLDocument2, (void**)&doc);
    if (FAILED(hr)) return hr;
    IHTMLElementCollection* images = NULL;
    hr = doc->get_images(&images);
    IDispatch* image = NULL;
    if (SUCCEEDED(hr)) {
        VARIANT name, index;
        VariantInit(&name);
        V_VT(&name) = VT_I4;
        V_I4(&name) = 0;
        VariantInit(&index);
        hr = images->item(name, index, &image);
        images->Release();
    }
    IHTMLElement* body = NULL;
    if (SUCCEEDED(hr)) hr = doc->get_body(&body);
    IHTMLElement2* body2 = NULL;
    if (SUCCEEDED(hr)) hr = body->QueryInterface(IID_IHTMLElement2, (void**)&body2);
    IDispatch* rangeDisp = NULL;
    if (SUCCEEDED(hr)) hr = body2->createControlRange(&rangeDisp);
    IHTMLControlRange* range = NULL;
    if (SUCCEEDED(hr)) hr = rangeDisp->QueryInterface(IID_IHTMLControlRange, (void**)&range);
    IHTMLControlElement* ctl = NULL;
    if (SUCCEEDED(hr)) hr = image->QueryInterface(IID_IHTMLControlElement, (void**)&ctl);
    if (SUCCEEDED(hr)) hr = range->add(ctl);
    if (SUCCEEDED(hr)) {
        VARIANT value;
        VariantInit(&value);
        VARIANT_BOOL done = VARIANT_FALSE;
        BSTR cmd = SysAllocString(command);
        hr = range->execCommand(cmd, VARIANT_FALSE, value, &done);
        SysFreeString(cmd);
        if (SUCCEEDED(hr) && done != VARIANT_TRUE) hr = E_FAIL;
    }
    for (IUnknown* p : {(IUnknown*)ctl, (IUnknown*)range, (IUnknown*)rangeDisp, (IUnknown*)body2, (IUnknown*)body,
                        (IUnknown*)image, (IUnknown*)doc})
        if (p) p->Release();
    return hr;
}

class WbDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.Open()); }
    void TearDown() override { m_host.DestroyWindow(); }
    CWbHost m_host;
};

TEST_F(WbDocumentTest, CopyPutsTheFirstFrameOnTheClipboard)
{
    ASSERT_EQ(S_OK, Navigate(m_host.m_browser, WbTestUrl(L"anim3.gif")));
    IDispatch* doc = Document(m_host.m_browser);
    ASSERT_TRUE(doc);
    MarkClipboard();
    ASSERT_EQ(S_OK, CopyFirstImage(doc));
    doc->Release();

    ASSERT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    ASSERT_TRUE(OpenClipboard(NULL));
    HGLOBAL h = (HGLOBAL)GetClipboardData(CF_DIB);
    ASSERT_TRUE(h);
    const BITMAPINFOHEADER* bih = (const BITMAPINFOHEADER*)GlobalLock(h);
    EXPECT_EQ(40, bih->biWidth);
    EXPECT_EQ(30, abs(bih->biHeight));
    ASSERT_EQ(24, bih->biBitCount);
    const BYTE* px = (const BYTE*)(bih + 1) + 15 * 120 + 20 * 3;
    EXPECT_EQ(RGB(255, 0, 0), RGB(px[2], px[1], px[0]));  // the red first frame
    GlobalUnlock(h);
    CloseClipboard();
}

TEST_F(WbDocumentTest, APageWithoutPicturesCopiesNothing)
{
    ASSERT_EQ(S_OK, Navigate(m_host.m_browser, L"http://example.invalid/"));
    IDispatch* doc = Document(m_host.m_browser);
    ASSERT_TRUE(doc);
    MarkClipboard();
    EXPECT_TRUE(FAILED(CopyFirstImage(doc)));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    doc->Release();
}

TEST_F(WbDocumentTest, OnlyCopyIsServed)
{
    ASSERT_EQ(S_OK, Navigate(m_host.m_browser, WbTestUrl(L"still.png")));
    IDispatch* doc = Document(m_host.m_browser);
    ASSERT_TRUE(doc);
    MarkClipboard();
    EXPECT_EQ(E_NOTIMPL, CopyFirstImage(doc, L"Paste"));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    // Any other member of the document.
    IHTMLDocument2* doc2 = NULL;
    ASSERT_EQ(S_OK, doc->QueryInterface(IID_IHTMLDocument2, (void**)&doc2));
    BSTR title = NULL;
    EXPECT_EQ(E_NOTIMPL, doc2->get_title(&title));
    doc2->Release();
    doc->Release();
}

// A document taken before another navigation keeps its own picture.
TEST_F(WbDocumentTest, AnEarlierDocumentStaysUsable)
{
    ASSERT_EQ(S_OK, Navigate(m_host.m_browser, WbTestUrl(L"anim3.gif")));
    IDispatch* doc = Document(m_host.m_browser);
    ASSERT_TRUE(doc);
    ASSERT_EQ(S_OK, Navigate(m_host.m_browser, WbTestUrl(L"still.png")));
    m_host.DestroyWindow();
    ASSERT_EQ(S_OK, CopyFirstImage(doc));
    doc->Release();
    ASSERT_TRUE(OpenClipboard(NULL));
    const BITMAPINFOHEADER* bih = (const BITMAPINFOHEADER*)GlobalLock(GetClipboardData(CF_DIB));
    ASSERT_TRUE(bih);
    EXPECT_EQ(40, bih->biWidth);
    GlobalUnlock(GetClipboardData(CF_DIB));
    CloseClipboard();
}

}  // namespace

/*
 * Tests the About box by opening it modally under a CDialogScript. The script reads its text,
 * links and banner from inside the running dialog, clicks both links with posted mouse messages
 * and closes it with Enter. SetUp swaps the hyperlink shell-open pointer for FakeOpen so clicks
 * are only recorded, and TearDown restores it. The Custom profile section is cleared on both
 * sides.
 */
#include "win_gtest.h"
#include "dialog_script.h"
#include "DsDlgAbout.h"
#include "TovrelApp.h"
#include <string>
#include <vector>

namespace {

CString Res(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

// Records what a link click would open, instead of opening it.
std::vector<CString> s_opened;
HINSTANCE FakeOpen(LPCWSTR url, int)
{
    s_opened.push_back(url);
    return (HINSTANCE)42;
}

struct Seen {
    CString version, legal, custom, webText, webUrl, supportText, supportUrl;
    COLORREF webColour = 0, supportHover = 0;
    CRect dlg, bannerRect;
    bool bannerBitmap = false;
    HGDIOBJ banner = NULL;  // the picture control's bitmap while the box is open
};

class AboutDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldOpen = CHyperLink::s_pfnShellOpen;
        CHyperLink::s_pfnShellOpen = FakeOpen;
        s_opened.clear();
        ClearProfile();
    }
    void TearDown() override
    {
        CHyperLink::s_pfnShellOpen = m_oldOpen;
        ClearProfile();
    }
    // A NULL entry removes the whole Custom section, so values written by one test do not reach
    // the next.
    static void ClearProfile() { theApp.WriteProfileString(L"Custom", NULL, NULL); }

    // Opens the box, reads it, clicks both links (posted clicks), then presses OK.
    Seen Run()
    {
        Seen s;
        // Derived locally so Read can use the dialog's own link members while the box is up.
        class CProbe : public CDsDlgAbout {
        public:
            Seen* m_pSeen;
            void Read()
            {
                Seen& s = *m_pSeen;
                s.version = ItemText(m_hWnd, IDC_ABOUT_VERSION);
                s.legal = ItemText(m_hWnd, IDC_ABOUT_LEGAL);
                s.custom = ItemText(m_hWnd, IDC_ABOUT_CUSTOM);
                m_linkWeb.GetWindowText(s.webText);
                s.webUrl = m_linkWeb.GetURL();
                m_linkSupport.GetWindowText(s.supportText);
                s.supportUrl = m_linkSupport.GetURL();
                s.webColour = m_linkWeb.GetLinkColor();
                s.supportHover = m_linkSupport.GetHoverColor();
                GetWindowRect(&s.dlg);
                GetDlgItem(IDC_ABOUT_BANNER)->GetWindowRect(&s.bannerRect);
                // The handle is kept so the test can check, after the box is gone, whether the
                // bitmap still exists.
                s.banner = (HGDIOBJ)GetDlgItem(IDC_ABOUT_BANNER)->SendMessage(STM_GETIMAGE, IMAGE_BITMAP);
                s.bannerBitmap = ::GetObjectType(s.banner) == OBJ_BITMAP;
            }
        } dlg;
        dlg.m_pSeen = &s;
        // The posted clicks and Enter are handled in order by the modal loop after the script
        // returns, so both links open before OK ends the box.
        CDialogScript script([&](HWND hDlg) {
            dlg.Read();
            for (int id : {IDC_ABOUT_URL, IDC_ABOUT_EMAIL}) {
                HWND link = ::GetDlgItem(hDlg, id);
                ::PostMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
                ::PostMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
            }
            PostKey(::GetDlgItem(hDlg, IDOK), VK_RETURN);
        });
        // IDOK shows Enter reached OK rather than the guard timer ending the box with IDABORT.
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_FALSE(script.TimedOut());
        return s;
    }
    CHyperLink::PFN_SHELLOPEN m_oldOpen;
};

TEST_F(AboutDlgTest, ShowsVersionLinksAndBanner)
{
    Seen s = Run();
    // The banner bitmap went with the box.
    ASSERT_TRUE(s.banner != NULL);
    // GetObjectType gives 0 for a handle that is no longer a GDI object, so the bitmap was deleted
    // with the box.
    EXPECT_EQ(0u, ::GetObjectType(s.banner));
    EXPECT_EQ("Mirelant Version 1.1.3.0", Utf8(s.version));
    EXPECT_EQ("Copyright (C) 2026 Mirelant", Utf8(s.legal));
    EXPECT_TRUE(s.custom.IsEmpty());
    EXPECT_TRUE(s.webText == Res(IDS_ABOUT_WEBSITE));
    EXPECT_TRUE(s.webUrl == Res(IDS_ABOUT_WEBSITE));
    EXPECT_TRUE(s.supportText == Res(IDS_ABOUT_SUPPORT_TEXT));
    EXPECT_TRUE(s.supportUrl == Res(IDS_ABOUT_SUPPORT_URL));
    EXPECT_EQ(0, Res(IDS_ABOUT_SUPPORT_URL).Find(L"mailto:"));
    EXPECT_EQ(RGB(0, 0, 255), s.webColour);
    EXPECT_EQ(RGB(0, 0, 255), s.supportHover);
    // The banner spans the dialog less 3 pixels, its height in proportion.
    EXPECT_TRUE(s.bannerBitmap);
    EXPECT_EQ(s.dlg.Width() - 3, s.bannerRect.Width());
    EXPECT_GT(s.bannerRect.Height(), 0);
    // Each click opened its link's target.
    ASSERT_EQ(2u, s_opened.size());
    EXPECT_TRUE(s_opened[0] == Res(IDS_ABOUT_WEBSITE));
    EXPECT_TRUE(s_opened[1] == Res(IDS_ABOUT_SUPPORT_URL));
}

TEST_F(AboutDlgTest, ProfileRedirectsTheSiteAndAddsALine)
{
    theApp.WriteProfileString(L"Custom", L"ProductLink", L"https://example.invalid/elsewhere");
    theApp.WriteProfileString(L"Custom", L"CustomInfo", L"Licensed to the test");
    Seen s = Run();
    EXPECT_TRUE(s.webText == Res(IDS_ABOUT_WEBSITE));
    EXPECT_EQ("https://example.invalid/elsewhere", Utf8(s.webUrl));
    EXPECT_EQ("Licensed to the test", Utf8(s.custom));
    ASSERT_FALSE(s_opened.empty());
    // The site link is clicked first, so the first recorded open is the redirected address.
    EXPECT_EQ("https://example.invalid/elsewhere", Utf8(s_opened[0]));
}

}  // namespace

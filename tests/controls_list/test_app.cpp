#include "win_gtest.h"
#include "TovrelApp.h"
#include <commctrl.h>

// The application object of the test program (the program's own lives in TheApp.cpp).
CTovrelApp theApp;

namespace {

// Common controls and the application's names (its profile file among them), as at start-up.
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
        ::InitCommonControlsEx(&icc);
        theApp.AfxInit(::GetModuleHandleW(NULL), (LPWSTR)L"", SW_SHOW);
    }
};

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace

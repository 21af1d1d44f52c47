/*
 * Tests the start-up and shutdown of the library itself, with no browsers: default settings, the
 * copy kept at start-up, refusal of a second start, repeated shutdown, and how long the CefApp is
 * held. The fixture requires the library to be shut down on entry and shuts it down on exit.
 * CefShutdownCount counts only the shutdowns that actually ended a start.
 */
#include "win_gtest.h"
#include "cef_app.h"

namespace {

class TrackedApp : public CefApp
{
public:
    explicit TrackedApp(bool* deleted) : m_deleted(deleted) {}
    // Sets a flag the test owns when the last reference goes, so that bool must outlive the app.
    ~TrackedApp() { *m_deleted = true; }

private:
    bool* m_deleted;
    IMPLEMENT_REFCOUNTING(TrackedApp);
};

// Each test starts and ends with the library shut down.
class CefLifecycle : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(CefIsInitialized()); }
    void TearDown() override { CefShutdown(); }

    // Three fields differ from the zero defaults, so a kept copy can be told apart from a fresh
    // CefSettings.
    static CefSettings ProgramSettings()
    {
        CefSettings s;
        s.single_process = 0;
        s.no_sandbox = 1;
        s.multi_threaded_message_loop = 1;
        return s;
    }
    CefMainArgs m_args{GetModuleHandleW(NULL)};
};

TEST(CefTypes, SettingsStartZeroedWithTheirSize)
{
    CefSettings s;
    // size holds the struct's size, and every other field shown starts at 0.
    EXPECT_EQ((int)sizeof(cef_settings_t), s.size);
    EXPECT_EQ(0, s.single_process);
    EXPECT_EQ(0, s.no_sandbox);
    EXPECT_EQ(0, s.multi_threaded_message_loop);
    EXPECT_EQ(0, s.windowless_rendering_enabled);
    EXPECT_EQ(0, s.command_line_args_disabled);
    EXPECT_EQ(0, s.log_severity);
    EXPECT_EQ(0, s.remote_debugging_port);

    HINSTANCE h = GetModuleHandleW(NULL);
    CefMainArgs args(h);
    EXPECT_EQ(h, args.instance);
}

TEST_F(CefLifecycle, InitialiseKeepsACopyOfTheSettings)
{
    EXPECT_EQ(nullptr, CefGetInitSettings());
    {
        CefSettings s = ProgramSettings();
        s.remote_debugging_port = 9222;
        ASSERT_TRUE(CefInitialize(m_args, s, NULL, NULL));
        // Changing the local copy after start-up must not reach the kept copy, which still reads
        // no_sandbox 1 below.
        s.no_sandbox = 0;  // the caller's record is gone after start-up in the program
    }
    EXPECT_TRUE(CefIsInitialized());
    const CefSettings* kept = CefGetInitSettings();
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(0, kept->single_process);
    EXPECT_EQ(1, kept->no_sandbox);
    EXPECT_EQ(1, kept->multi_threaded_message_loop);
    EXPECT_EQ(9222, kept->remote_debugging_port);
    EXPECT_EQ((int)sizeof(cef_settings_t), kept->size);
}

TEST_F(CefLifecycle, SecondInitialiseIsRefusedAndKeepsTheFirstSettings)
{
    CefSettings first = ProgramSettings();
    ASSERT_TRUE(CefInitialize(m_args, first, NULL, NULL));
    CefSettings second;
    second.log_severity = 3;
    // The second start is refused, and its log_severity of 3 is not taken over.
    EXPECT_FALSE(CefInitialize(m_args, second, NULL, NULL));
    EXPECT_TRUE(CefIsInitialized());
    ASSERT_NE(nullptr, CefGetInitSettings());
    EXPECT_EQ(1, CefGetInitSettings()->no_sandbox);
    EXPECT_EQ(0, CefGetInitSettings()->log_severity);
}

// The program shuts down from up to three places; only the first call counts.
TEST_F(CefLifecycle, ShutdownIsIdempotent)
{
    int before = CefShutdownCount();
    CefShutdown();  // not initialised: nothing to do
    EXPECT_EQ(before, CefShutdownCount());

    ASSERT_TRUE(CefInitialize(m_args, ProgramSettings(), NULL, NULL));
    CefShutdown();
    EXPECT_FALSE(CefIsInitialized());
    EXPECT_EQ(nullptr, CefGetInitSettings());
    CefShutdown();
    CefShutdown();
    // Three calls after one start raise the count by exactly one.
    EXPECT_EQ(before + 1, CefShutdownCount());
}

TEST_F(CefLifecycle, InitialiseAgainAfterShutdown)
{
    int before = CefShutdownCount();
    ASSERT_TRUE(CefInitialize(m_args, ProgramSettings(), NULL, NULL));
    CefShutdown();
    EXPECT_TRUE(CefInitialize(m_args, ProgramSettings(), NULL, NULL));
    EXPECT_TRUE(CefIsInitialized());
    CefShutdown();
    // Each start followed by a shutdown counts, so two cycles add two.
    EXPECT_EQ(before + 2, CefShutdownCount());
}

TEST_F(CefLifecycle, ApplicationIsHeldUntilShutdown)
{
    bool deleted = false;
    // The app is passed as a fresh new with no other owner, so only the library's reference keeps
    // it alive until shutdown.
    ASSERT_TRUE(CefInitialize(m_args, ProgramSettings(), new TrackedApp(&deleted), NULL));
    EXPECT_FALSE(deleted);
    CefShutdown();
    EXPECT_TRUE(deleted);

    // A refused start-up does not keep the application it was given.
    bool secondDeleted = false;
    ASSERT_TRUE(CefInitialize(m_args, ProgramSettings(), NULL, NULL));
    EXPECT_FALSE(CefInitialize(m_args, ProgramSettings(), new TrackedApp(&secondDeleted), NULL));
    // The refused call released the app at once; the first start is ended by TearDown.
    EXPECT_TRUE(secondDeleted);
}

TEST(CefHighDpi, CallIsNoted)
{
    // The call is recorded even though no browser exists.
    CefEnableHighDPISupport();
    EXPECT_TRUE(CefIsHighDPISupportEnabled());
}

} // namespace

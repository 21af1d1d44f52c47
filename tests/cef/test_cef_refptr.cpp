/*
 * Tests the reference-counting smart pointer with Counted, an app object that bumps a shared
 * counter when destroyed. Copies, assignment, self-assignment, conversion to the base interface,
 * moves and raw AddRef/Release must each delete exactly once, at the last release. Eight threads
 * copying one object at once must neither lose counts nor delete it early.
 */
#include "win_gtest.h"
#include "cef_app.h"

namespace {

// Counts its own destructions so tests see exactly when and how often it dies.
class Counted : public CefApp
{
public:
    explicit Counted(LONG* deaths) : m_deaths(deaths) {}
    // The counter is bumped with an interlocked increment, so it stays correct if the last release
    // runs on a worker thread.
    ~Counted() { InterlockedIncrement(m_deaths); }
    int value = 5;

private:
    LONG* m_deaths;
    IMPLEMENT_REFCOUNTING(Counted);
};

TEST(CefRefPtr, LastReferenceDeletesOnce)
{
    LONG deaths = 0;
    {
        CefRefPtr<Counted> a(new Counted(&deaths));
        EXPECT_TRUE(a->HasOneRef());
        {
            CefRefPtr<Counted> b(a);
            CefRefPtr<Counted> c;
            c = b;
            EXPECT_FALSE(a->HasOneRef());
            EXPECT_EQ(a.get(), c.get());
            EXPECT_EQ(5, c->value);
        }
        EXPECT_EQ(0, deaths);
        EXPECT_TRUE(a->HasOneRef());
    }
    EXPECT_EQ(1, deaths);
}

TEST(CefRefPtr, AssignmentReleasesTheOldObject)
{
    LONG deathsA = 0, deathsB = 0;
    CefRefPtr<Counted> p(new Counted(&deathsA));
    // Assigning a new object releases the old one at once, so deathsA reaches 1 here.
    p = new Counted(&deathsB);
    EXPECT_EQ(1, deathsA);
    EXPECT_EQ(0, deathsB);
    p = NULL;
    EXPECT_EQ(1, deathsB);
    EXPECT_FALSE(p);
    EXPECT_TRUE(p == nullptr);
    p = nullptr;  // assigning null to null is harmless
    EXPECT_EQ(nullptr, p.get());
}

TEST(CefRefPtr, SelfAssignmentKeepsTheObject)
{
    LONG deaths = 0;
    CefRefPtr<Counted> p(new Counted(&deaths));
    CefRefPtr<Counted>& same = p;
    // Self-assignment through a reference and through the raw pointer must both leave one
    // reference and no deletion.
    p = same;
    p = p.get();
    EXPECT_EQ(0, deaths);
    EXPECT_TRUE(p->HasOneRef());
}

TEST(CefRefPtr, ConvertsToTheBaseInterfaceAndMoves)
{
    LONG deaths = 0;
    CefRefPtr<CefApp> base;
    {
        CefRefPtr<Counted> derived(new Counted(&deaths));
        base = derived;
        CefRefPtr<CefApp> copy(derived);
        EXPECT_EQ(static_cast<CefApp*>(derived.get()), base.get());
    }
    EXPECT_EQ(0, deaths);
    // A move hands the reference over without counting, leaving base null and moved as the only
    // holder.
    CefRefPtr<CefApp> moved(std::move(base));
    EXPECT_FALSE(base);
    EXPECT_TRUE(moved->HasOneRef());
    moved = CefRefPtr<CefApp>();
    EXPECT_EQ(1, deaths);
}

TEST(CefRefPtr, ReleaseReportsTheDeletion)
{
    LONG deaths = 0;
    Counted* raw = new Counted(&deaths);
    raw->AddRef();
    raw->AddRef();
    // The count starts from zero here: two AddRef calls, then Release reports true only on the
    // call that deletes.
    EXPECT_FALSE(raw->Release());
    EXPECT_EQ(0, deaths);
    EXPECT_TRUE(raw->Release());
    EXPECT_EQ(1, deaths);
}

struct SharedTarget
{
    CefRefPtr<Counted> object;
    LONG* deaths;
    bool sawDeath;
};

DWORD WINAPI CopyMany(LPVOID param)
{
    SharedTarget* t = static_cast<SharedTarget*>(param);
    for (int i = 0; i < 200000; ++i) {
        CefRefPtr<Counted> copy(t->object);
        // Compare-exchange with 0 and 0 is an atomic read; any non-zero value means the object
        // died while copies were still being made.
        if (InterlockedCompareExchange(t->deaths, 0, 0) != 0) t->sawDeath = true;
    }
    return 0;
}

// Copies on many threads at once: a count that is not atomic loses updates and deletes early.
TEST(CefRefPtr, CountsAreThreadSafe)
{
    LONG deaths = 0;
    const int kThreads = 8;
    // Each thread gets its own target holding a reference, so the object should live through all 8
    // x 200000 copies.
    SharedTarget targets[kThreads];
    CefRefPtr<Counted> object(new Counted(&deaths));
    HANDLE threads[kThreads];
    for (int i = 0; i < kThreads; ++i) {
        targets[i].object = object;
        targets[i].deaths = &deaths;
        targets[i].sawDeath = false;
    }
    for (int i = 0; i < kThreads; ++i) {
        threads[i] = CreateThread(NULL, 0, CopyMany, &targets[i], 0, NULL);
        ASSERT_TRUE(threads[i] != NULL);
    }
    WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
    for (int i = 0; i < kThreads; ++i) {
        CloseHandle(threads[i]);
        EXPECT_FALSE(targets[i].sawDeath);
        // Dropping each thread's reference leaves object as the only holder, which the checks
        // below rely on.
        targets[i].object = NULL;
    }
    EXPECT_EQ(0, deaths);
    EXPECT_TRUE(object->HasOneRef());
    object = NULL;
    EXPECT_EQ(1, deaths);
}

} // namespace

// Caption records, the caption list and its rule of freeing.
#include "win_gtest.h"
#include "Caption.h"
#include "FreeWatch.h"

namespace {

// Fixture for the global theCaptionList: each test starts on an empty list, and whatever a test
// leaves in it is freed on the way out.
class CaptionList : public ::testing::Test {
protected:
    // A list left non-empty by an earlier test would make every count below wrong, so the test
    // stops at once.
    void SetUp() override { ASSERT_TRUE(theCaptionList.IsEmpty()); }
    void TearDown() override
    {
        // Emptying comes before unwatching, so frees done by the list still reach the watched
        // slots; after UnwatchAll the same addresses are no longer counted.
        EmptyCaptionList();
        UnwatchAll();
    }
    CAPTION* NewCaption(int i, int first, int last)
    {
        // Allocated with new because the list frees what it holds; slot i then counts how often
        // this address is freed.
        CAPTION* c = new CAPTION;
        c->nStartFrame = first;
        c->nEndFrame = last;
        WatchFree(i, c);
        return c;
    }
};

TEST_F(CaptionList, EmptyingAnEmptyListDoesNothing)
{
    EmptyCaptionList();
    EXPECT_TRUE(theCaptionList.IsEmpty());
}

// Emptying twice proves each of the five captions is freed exactly once: the second call must find
// nothing left to free.
TEST_F(CaptionList, EmptyingFreesEveryCaptionOnce)
{
    for (int i = 0; i < 5; i++) AddCaption(NewCaption(i, 1, 3));
    ASSERT_EQ(5, theCaptionList.GetCount());
    EmptyCaptionList();
    EXPECT_TRUE(theCaptionList.IsEmpty());
    for (int i = 0; i < 5; i++) EXPECT_EQ(1, FreedCount(i)) << "caption " << i;
    EmptyCaptionList();  // again: nothing left to free
    for (int i = 0; i < 5; i++) EXPECT_EQ(1, FreedCount(i)) << "caption " << i;
}

TEST_F(CaptionList, AppendedAtTheTailInDrawingOrder)
{
    CAPTION* a = NewCaption(0, 1, 1);
    CAPTION* b = NewCaption(1, 1, 1);
    CAPTION* c = NewCaption(2, 1, 1);
    AddCaption(a);
    AddCaption(b);
    AddCaption(c);
    // Iterating from the head gives a, b, c in the order added, and pos becomes NULL after the
    // last one.
    POSITION pos = theCaptionList.GetHeadPosition();
    EXPECT_EQ(a, theCaptionList.GetNext(pos));
    EXPECT_EQ(b, theCaptionList.GetNext(pos));
    EXPECT_EQ(c, theCaptionList.GetNext(pos));
    EXPECT_EQ(NULL, pos);
}

TEST_F(CaptionList, RemovingOneFreesOnlyThatOne)
{
    CAPTION* a = NewCaption(0, 1, 1);
    CAPTION* b = NewCaption(1, 1, 1);
    CAPTION* c = NewCaption(2, 1, 1);
    AddCaption(a);
    AddCaption(b);
    AddCaption(c);
    // Only a caption found in the list is freed and unlinked; a and c keep their order around the
    // gap.
    EXPECT_TRUE(RemoveCaption(b));
    EXPECT_EQ(1, FreedCount(1));
    EXPECT_EQ(0, FreedCount(0));
    EXPECT_EQ(0, FreedCount(2));
    ASSERT_EQ(2, theCaptionList.GetCount());
    EXPECT_EQ(a, theCaptionList.GetHead());
    EXPECT_EQ(c, theCaptionList.GetTail());

    // A pointer not in the list, or NULL, gives FALSE and frees nothing, so the test still owns
    // stray and its own delete is its only free.
    CAPTION* stray = NewCaption(3, 1, 1);  // never in the list
    EXPECT_FALSE(RemoveCaption(stray));
    EXPECT_EQ(0, FreedCount(3));
    EXPECT_FALSE(RemoveCaption(NULL));
    EXPECT_EQ(2, theCaptionList.GetCount());
    delete stray;
    EXPECT_EQ(1, FreedCount(3));
}

TEST(Caption, CoversItsFramesInclusive)
{
    CAPTION c;
    c.nStartFrame = 3;
    c.nEndFrame = 5;
    const struct {
        int frame;
        BOOL covered;
    } cases[] = {{1, FALSE}, {2, FALSE}, {3, TRUE}, {4, TRUE}, {5, TRUE}, {6, FALSE}, {0, FALSE}, {-3, FALSE}};
    // Both ends are included: with frames 3..5, frames 3, 4 and 5 are covered, while 2, 6, 0 and
    // -3 are not.
    for (const auto& k : cases) EXPECT_EQ(k.covered, c.Covers(k.frame)) << "frame " << k.frame;
}

TEST(Caption, NewRecordIsClearedWithTheKitsTextDefaults)
{
    CAPTION c;
    EXPECT_EQ(0, c.bVertical);
    EXPECT_EQ(0, c.bSelected);
    EXPECT_EQ(0, c.x);
    EXPECT_EQ(0, c.cx);
    EXPECT_EQ(0, c.cy);
    EXPECT_EQ(0, c.nBkStyle);
    EXPECT_EQ(0, c.textInfo.text[0]);
    EXPECT_EQ(std::string("Arial"), U8(c.textInfo.lfont.lfFaceName));
    EXPECT_EQ(1, c.textInfo.align);
    c.x = 10;
    c.y = 50;
    c.cx = 30;
    c.cy = 12;
    // y is the bottom edge: x=10, y=50, cx=30, cy=12 gives left 10, top 50-12=38, right 10+30=40,
    // bottom 50.
    EXPECT_EQ(CRect(10, 38, 40, 50), c.GetRect());
}

TEST(Caption, InitTextInfoClearsEverything)
{
    CXTEXTINFO t;
    // Filling with 0xAB first shows that every checked field is written, down to the last text
    // slot (4095) and the last face-name slot (31).
    memset(&t, 0xAB, sizeof(t));
    CxImage::InitTextInfo(&t);
    EXPECT_EQ(0, t.text[0]);
    EXPECT_EQ(0, t.text[4095]);
    EXPECT_EQ(std::string("Arial"), U8(t.lfont.lfFaceName));
    EXPECT_EQ(0, t.lfont.lfFaceName[31]);
    EXPECT_LT(t.lfont.lfHeight, 0);
    EXPECT_EQ(FW_NORMAL, t.lfont.lfWeight);
    EXPECT_EQ(0, t.lfont.lfItalic);
    EXPECT_EQ(0, t.lfont.lfUnderline);
    EXPECT_EQ(0, t.lfont.lfWidth);
    EXPECT_EQ(DT_CENTER, t.align);
    EXPECT_EQ(0.0f, t.b_opacity);
    EXPECT_EQ(0, t.b_round);
    EXPECT_EQ(0, t.b_outline);
    CxImage::InitTextInfo(NULL);  // no crash
}

TEST(Caption, TextIsCutTo4095Characters)
{
    CAPTION c;
    static WCHAR longText[5001];
    for (int i = 0; i < 5000; i++) longText[i] = 0x5B57;  // 字
    longText[5000] = 0;
    // 5000 characters in, 4095 kept, so the terminator fits in the 4096-entry buffer; index 4094
    // holds the last kept character.
    c.SetText(longText);
    EXPECT_EQ(4095, lstrlenW(c.textInfo.text));
    EXPECT_EQ(0x5B57, c.textInfo.text[4094]);
    c.SetText(L"双击字幕栏的文字来修改内容");
    EXPECT_EQ(U8(L"双击字幕栏的文字来修改内容"), U8(c.textInfo.text));
    c.SetText(NULL);
    EXPECT_EQ(0, c.textInfo.text[0]);
}

TEST(Caption, FaceNameIsCutTo31Characters)
{
    CAPTION c;
    // lfFaceName holds 32 WCHARs, so 31 characters are kept and the terminator takes the last
    // slot.
    c.SetFaceName(L"An Extraordinarily Long Font Face Name");
    EXPECT_EQ(31, lstrlenW(c.textInfo.lfont.lfFaceName));
    EXPECT_EQ(std::string("An Extraordinarily Long Font Fa"), U8(c.textInfo.lfont.lfFaceName));
    c.SetFaceName(L"宋体");
    EXPECT_EQ(U8(L"宋体"), U8(c.textInfo.lfont.lfFaceName));
}

}  // namespace

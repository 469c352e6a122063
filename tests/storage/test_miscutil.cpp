#include "storage/MiscUtil.h"

#include "platform/base/Exceptions.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/TestHooks.h"

#include <gtest/gtest.h>

TEST(MiscUtil, ScreenClassesAndTheEffectiveScreen)
{
    struct Case { int w, h, cls, effW, effH; };
    const Case cases[] = {
        {799, 600, 0, 799, 600}, {640, 480, 0, 640, 480}, {600, 400, 0, 640, 480},
        {800, 600, 1, 800, 600}, {1023, 500, 1, 1023, 600},
        {1024, 768, 2, 1024, 768}, {1280, 720, 2, 1280, 768}, {1920, 1080, 2, 1920, 1080},
    };
    for (const Case& c : cases) {
        ComputeScreenValues(c.w, c.h);
        EXPECT_EQ(ScreenClass, c.cls) << c.w << "x" << c.h;
        EXPECT_EQ(EffectiveScreenWidth, c.effW) << c.w << "x" << c.h;
        EXPECT_EQ(EffectiveScreenHeight, c.effH) << c.w << "x" << c.h;
    }
}

TEST(MiscUtil, InitReadsTheScreenObject)
{
    const int w = Screen->Width(), h = Screen->Height();
    vcl::testing::SetScreenSize(1280, 720);
    InitMiscUtil();
    EXPECT_EQ(ScreenClass, 2);
    EXPECT_EQ(EffectiveScreenHeight, 768);
    vcl::testing::SetScreenSize(w, h);
}

TEST(MiscUtil, CentringOnTheScreenUsesTheEffectiveSize)
{
    ComputeScreenValues(1280, 720);
    TRect r;
    CenterRectOnScreen(1024, 768, r);
    EXPECT_EQ(r, Rect(128, 0, 1152, 768));
    CenterRectOnScreen(800, 600, r);
    EXPECT_EQ(r.Top, 84);
    ComputeScreenValues(640, 480);
    CenterRectOnScreen(640, 480, r);
    EXPECT_EQ(r, Rect(0, 0, 640, 480));
    CenterRectOnScreen(700, 500, r);  // larger than the screen: at its edge
    EXPECT_EQ(r, Rect(0, 0, 700, 500));
}

TEST(MiscUtil, CenterOffsetAndCenterRectIn)
{
    EXPECT_EQ(CenterOffset(100, 31), 34);
    EXPECT_EQ(CenterOffset(31, 100), 0);
    EXPECT_EQ(CenterOffset(50, 50), 0);
    EXPECT_EQ(CenterOffset(INT32_MAX, INT32_MIN), INT32_MAX);
    TRect r;
    CenterRectIn(Rect(10, 20, 110, 220), 50, 100, r);
    EXPECT_EQ(r, Rect(25, 50, 75, 150));
    EXPECT_EQ(IMax(3, 7), 7);
    EXPECT_EQ(IMax(-3, -7), -3);
}

TEST(MiscUtil, AddBackslash)
{
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"C:\\Data", "C:\\Data\\"}, {"C:\\Data\\", "C:\\Data\\"}, {"D:", "D:"}, {"", ""},
        {std::string("x\0", 2), std::string("x\0", 2)}, {"Document", "Document\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddBackslash(c.in), c.out) << c.in;
}

TEST(MiscUtil, GuardedAllocation)
{
    void* p = reinterpret_cast<void*>(1);
    EXPECT_FALSE(TryGetMem(p, 0));
    EXPECT_EQ(p, nullptr);
    try {
        GetMemChecked(p, 0);
        FAIL();
    } catch (const EOutOfMemory& e) {
        EXPECT_EQ(e.Message(), "Unable to allocate requested memory!");
    }
    GetMemChecked(p, 16);
    ASSERT_NE(p, nullptr);
    static_cast<char*>(p)[15] = 'x';
    FreeMemAndNil(p);
    EXPECT_EQ(p, nullptr);
    FreeMemAndNil(p);  // nil: nothing
    EXPECT_EQ(p, nullptr);
}

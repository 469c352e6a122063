// The drawing layer and the helpers share one rectangle type.
#include "components/ProgBar.h"
#include "storage/MiscUtil.h"

#include <gtest/gtest.h>

TEST(SharedTypes, OneRectangleForDrawingAndHelpers)
{
    TRect r = Rect(0, 0, 10, 10);
    InflateRect(r, -2, -2);
    EXPECT_EQ(r, Rect(2, 2, 8, 8));
}

#include "platform/sysdate/SysDate.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

const QDate Day0(1600, 1, 1);

TDayNumber Day(int d, int m, int y) { return DMYtoStDate(d, m, y, 1910); }

}  // namespace

TEST(DayNumbers, AgreeWithAnIndependentCalendar)
{
    for (TDayNumber n = 0; n <= Day(31, 12, 3999); n += 97) {
        const QDate q = Day0.addDays(n);
        int d, m, y;
        StDateToDMY(n, d, m, y);
        ASSERT_EQ(QDate(y, m, d), q) << n;
        ASSERT_EQ(DMYtoStDate(d, m, y, 1910), n);
    }
    EXPECT_EQ(Day(1, 1, 1600), 0);
    EXPECT_EQ(Day(1, 1, 1880), 102268);
    EXPECT_EQ(Day(31, 12, 2099), 182621);
    EXPECT_EQ(CurrentDate(), Day0.daysTo(QDate::currentDate()));
}

TEST(DayNumbers, OutsideTheValidYearsSplitIntoZeros)
{
    for (TDayNumber n : {BadDate, -5, Day(31, 12, 3999) + 1}) {
        int d = 9, m = 9, y = 9;
        StDateToDMY(n, d, m, y);
        EXPECT_EQ(d + m + y, 0) << n;
    }
}

TEST(ValidDates, FollowTheCalendarTheYearRangeAndTheEpoch)
{
    struct Case { int d, m, y, epoch; TDayNumber expected; };
    const Case cases[] = {
        {7, 3, 61, 1910, Day(7, 3, 1961)},
        {7, 3, 10, 1910, Day(7, 3, 1910)},
        {7, 3, 9, 1910, Day(7, 3, 2009)},
        {29, 2, 0, 1910, Day(29, 2, 2000)},   // 2000 is a leap year
        {29, 2, 10, 1910, BadDate},           // 1910 is not
        {7, 3, 61, 1980, Day(7, 3, 2061)},
        {29, 2, 1900, 1910, BadDate},
        {29, 2, 1600, 1910, 59},
        {31, 12, 3999, 1910, Day(31, 12, 3999)},
        {1, 1, 4000, 1910, BadDate},
        {31, 12, 1599, 1910, BadDate},
        {100, 1, 100, 1910, BadDate},         // three-digit years stand as they are
        {0, 1, 2000, 1910, BadDate},
        {31, 4, 2000, 1910, BadDate},
        {1, 13, 2000, 1910, BadDate},
        {1, 0, 2000, 1910, BadDate},
        {0, 0, 0, 1910, BadDate},             // what BadDate splits into
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DMYtoStDate(c.d, c.m, c.y, c.epoch), c.expected) << c.d << '/' << c.m << '/' << c.y;
        EXPECT_EQ(ValidDate(c.d, c.m, c.y, c.epoch), c.expected != BadDate);
    }
}

TEST(DateDifference, CountsWholeYearsMonthsAndDays)
{
    struct Case { TDayNumber from, to; int years, months, days; };
    const Case cases[] = {
        {Day(29, 2, 1960), Day(28, 2, 2001), 40, 11, 30},
        {Day(29, 2, 1960), Day(1, 3, 2001), 41, 0, 1},
        {Day(7, 3, 1961), Day(7, 3, 2001), 40, 0, 0},    // the birthday completes the year
        {Day(7, 3, 1961), Day(6, 3, 2001), 39, 11, 27},
        {Day(15, 12, 2000), Day(10, 1, 2001), 0, 0, 26}, // borrows December
        {Day(31, 1, 2001), Day(1, 3, 2001), 0, 1, 1},
        {Day(5, 5, 2005), Day(5, 5, 2005), 0, 0, 0},
        {Day(5, 5, 2006), Day(5, 5, 2005), 1, 0, 0},     // order does not matter
        {BadDate, Day(5, 5, 2005), 0, 0, 0},
    };
    for (const Case& c : cases) {
        int d = -9, m = -9, y = -9;
        DateDiff(c.from, c.to, d, m, y);
        EXPECT_EQ(y, c.years) << c.from << ".." << c.to;
        EXPECT_EQ(m, c.months) << c.from << ".." << c.to;
        EXPECT_EQ(d, c.days) << c.from << ".." << c.to;
    }
}

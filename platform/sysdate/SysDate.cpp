#include "platform/sysdate/SysDate.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

using namespace std::chrono;

constexpr sys_days Day0 = sys_days(year(1600) / January / 1);
constexpr TDayNumber LastDay = static_cast<TDayNumber>(
    (sys_days(year(MaxYear) / December / 31) - Day0).count());

TDayNumber& TestToday()
{
    static TDayNumber today = BadDate;
    return today;
}

// Read once, while the program starts.
const TDayNumber StartDay = CurrentDate();

}  // namespace

TDayNumber StartUpDate()
{
    return TestToday() != BadDate ? TestToday() : StartDay;
}

TDayNumber CurrentDate()
{
    if (TestToday() != BadDate)
        return TestToday();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DMYtoStDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, 0);
}

void SetCurrentDateForTests(TDayNumber today)
{
    TestToday() = today;
}

bool IsLeapYear(int y)
{
    return year(y).is_leap();
}

int DaysInMonth(int m, int y)
{
    if (m < 1 || m > 12)
        return 0;
    return static_cast<int>(unsigned((year(y) / month(unsigned(m)) / last).day()));
}

int ResolveEpochYear(int y, int epoch)
{
    if (y < 0 || y >= 100)
        return y;
    const int century = epoch / 100 * 100;
    return y < epoch % 100 ? century + 100 + y : century + y;
}

bool ValidDate(int d, int m, int y, int epoch)
{
    y = ResolveEpochYear(y, epoch);
    return y >= MinYear && y <= MaxYear && d >= 1 && d <= DaysInMonth(m, y);
}

TDayNumber DMYtoStDate(int d, int m, int y, int epoch)
{
    if (!ValidDate(d, m, y, epoch))
        return BadDate;
    const year_month_day ymd{year(ResolveEpochYear(y, epoch)), month(unsigned(m)), day(unsigned(d))};
    return static_cast<TDayNumber>((sys_days(ymd) - Day0).count());
}

void StDateToDMY(TDayNumber date, int& d, int& m, int& y)
{
    d = m = y = 0;
    if (date < 0 || date > LastDay)
        return;
    const year_month_day ymd{Day0 + days(date)};
    d = static_cast<int>(unsigned(ymd.day()));
    m = static_cast<int>(unsigned(ymd.month()));
    y = static_cast<int>(ymd.year());
}

void DateDiff(TDayNumber date1, TDayNumber date2, int& days, int& months, int& years)
{
    days = months = years = 0;
    if (date1 > date2)
        std::swap(date1, date2);
    int d1, m1, y1, d2, m2, y2;
    StDateToDMY(date1, d1, m1, y1);
    StDateToDMY(date2, d2, m2, y2);
    if (y1 == 0 || y2 == 0)
        return;
    if (d2 < d1 && --m2 < 1) {  // the day is not reached: borrow a month
        m2 = 12;
        --y2;
    }
    if (m2 < m1) {
        m2 += 12;
        --y2;
    }
    years = y2 - y1;
    months = m2 - m1;
    // Days from the same day of the month reached, or that month's last day.
    const int ay = y1 + (m1 + months - 1) / 12 + years;
    const int am = (m1 + months - 1) % 12 + 1;
    days = date2 - DMYtoStDate(std::min(d1, DaysInMonth(am, ay)), am, ay, 0);
}

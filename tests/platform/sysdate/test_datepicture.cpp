#include "platform/sysdate/DatePicture.h"
#include "platform/sysdate/FileName.h"

#include <gtest/gtest.h>

namespace {

TDayNumber Day(int d, int m, int y) { return DMYtoStDate(d, m, y, 1910); }

class DatePictureTest : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentDateForTests(Day(19, 12, 2026)); }
    void TearDown() override
    {
        SetCurrentDateForTests(BadDate);
        ResetRegionalSettings();
    }
};

const char* const Short = "mm/dd/yyyy";
const char* const Long = "nnnnnnnnn dd, yyyy";

}  // namespace

TEST_F(DatePictureTest, ReadsShortDatesByTheirDigitPositions)
{
    struct Case { const char* text; TDayNumber expected; };
    const Case cases[] = {
        {"03/07/1961", Day(7, 3, 1961)},
        {"03.07.1961", Day(7, 3, 1961)},   // any separator reads back
        {"03/07/  61", Day(7, 3, 1961)},   // blanks in a run are skipped
        {" 3/7 /61  ", Day(7, 3, 1961)},
        {"03/07/0005", Day(7, 3, 2005)},   // small years fall in the epoch's window
        {"12/31/2099", Day(31, 12, 2099)},
        {"03/07/19612", Day(7, 3, 1961)},  // characters past the picture are not read
        {"3/7/61", Day(1, 12, 2026)},      // too short: the first of this month
        {"", Day(1, 12, 2026)},
        {"02/30/1990", BadDate},
        {"ab/cd/efgh", BadDate},
        {"  /  /    ", BadDate},
        {"13/01/2000", BadDate},
        {"00/10/2000", BadDate},
        {"01/01/1599", BadDate},
        {"1a/01/2000", BadDate},
        {"-1/01/2000", BadDate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateStringToStDate(Short, c.text, 1910), c.expected) << '"' << c.text << '"';
}

TEST_F(DatePictureTest, ShortTextsUseTheMonthOfStartUp)
{
    SetCurrentDateForTests(BadDate);
    int d, m, y;
    StDateToDMY(StartUpDate(), d, m, y);
    EXPECT_EQ(DateStringToStDate(Short, "1/1/01", 1910), Day(1, m, y));
}

TEST_F(DatePictureTest, WritesShortDatesWithTheSystemSeparator)
{
    EXPECT_EQ(StDateToDateString(Short, Day(7, 3, 1961), true), "03/07/1961");
    EXPECT_EQ(StDateToDateString(Short, BadDate, true), "  /  /    ");
    SetDateSeparator('-');
    EXPECT_EQ(StDateToDateString(Short, Day(7, 3, 1961), true), "03-07-1961");
    EXPECT_EQ(DateStringToStDate(Short, "03-07-1961", 1910), Day(7, 3, 1961));
    EXPECT_EQ(StDateToDateString("mm/dd/yy", Day(1, 2, 2005), false), "02-01-05");
}

TEST_F(DatePictureTest, ShortDatesRoundTripOverTheEntryRange)
{
    for (TDayNumber n = Day(1, 1, 1880); n <= Day(31, 12, 2099); n += 13)
        ASSERT_EQ(DateStringToStDate(Short, StDateToDateString(Short, n, true), 1910), n) << n;
}

TEST_F(DatePictureTest, WritesLongDatesWithTheMonthName)
{
    struct Case { TDayNumber date; bool pack; const char* text; };
    const Case cases[] = {
        {Day(5, 3, 1998), true, "March 05, 1998"},
        {Day(5, 3, 1998), false, "March     05, 1998"},
        {Day(30, 9, 2026), true, "September 30, 2026"},
        {0, true, "January 01, 1600"},
        {BadDate, true, "            ,     "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StDateToDateString(Long, c.date, c.pack), c.text) << c.date;
}

TEST_F(DatePictureTest, LongDatesFollowTheRegionalMonthNames)
{
    SetLongMonthName(3, "mars");
    SetLongMonthName(9, "septiembre");  // longer than the run: cut to nine
    SetLongMonthName(5, "May  ");
    EXPECT_EQ(StDateToDateString(Long, Day(5, 3, 1998), true), "mars 05, 1998");
    EXPECT_EQ(StDateToDateString(Long, Day(1, 9, 1998), true), "septiembr 01, 1998");
    EXPECT_EQ(StDateToDateString(Long, Day(1, 5, 1998), true), "May 01, 1998");
    EXPECT_EQ(DateStringToStDate(Long, "MARS      05, 1998", 1910), Day(5, 3, 1998));
    ResetRegionalSettings();
    EXPECT_EQ(LongMonthName(3), "March");
}

TEST(FileNames, ForceTheExtensionOfTheLastComponent)
{
    struct Case { const char* name; const char* expected; };
    const Case cases[] = {
        {"Letter", "Letter.RTF"},
        {"Letter.doc", "Letter.RTF"},
        {"letter.rtf", "letter.RTF"},
        {"my.letter.txt", "my.letter.RTF"},
        {"Letter.", "Letter.RTF"},
        {"*.RTF", "*.RTF"},
        {"C:\\My.Docs\\Letter", "C:\\My.Docs\\Letter.RTF"},
        {"My.Docs/Letter", "My.Docs/Letter.RTF"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForceExtension(c.name, "RTF"), c.expected) << c.name;
    EXPECT_EQ(ForceExtension("Letter.doc", ".RTF"), "Letter.RTF");
}

#pragma once
// Day numbers: a date is a count of days from 1 January 1600 (day 0);
// BadDate (-1) stands for no date. Valid years run from 1600 to 3999.
// Two-digit years are resolved in a hundred-year window that starts at the
// epoch year (epoch 1910: 10..99 are 1910..1999, 0..9 are 2000..2009).
#include <cstdint>

using TDayNumber = std::int32_t;

inline constexpr TDayNumber BadDate = -1;
inline constexpr int MinYear = 1600;
inline constexpr int MaxYear = 3999;

// Today, by the local clock (or the date a test has set).
TDayNumber CurrentDate();

// The date on which the program started (or the date a test has set).
TDayNumber StartUpDate();

bool IsLeapYear(int year);
// Days in a month of a year; 0 for a month outside 1..12.
int DaysInMonth(int month, int year);

// A year below 100 placed in the window of the epoch; others unchanged.
int ResolveEpochYear(int year, int epoch);

// True when day, month and year (resolved with the epoch) name a date
// between 1 January 1600 and 31 December 3999.
bool ValidDate(int day, int month, int year, int epoch);

// Day number of a date; BadDate when it is not valid.
TDayNumber DMYtoStDate(int day, int month, int year, int epoch);

// Day, month and year of a day number; 0, 0, 0 for BadDate or any number
// outside the valid years.
void StDateToDMY(TDayNumber date, int& day, int& month, int& year);

// Whole years, months and days from the earlier to the later of two dates
// (the order of the arguments does not matter). A birthday completes a
// year; 29 February completes it on 1 March in common years. All three are
// 0 when either date is not valid.
void DateDiff(TDayNumber date1, TDayNumber date2, int& days, int& months, int& years);

// Fixes the value of CurrentDate for tests; BadDate gives the clock back.
void SetCurrentDateForTests(TDayNumber today);

#pragma once
// Dates read and written through pictures. In a picture "m", "d" and "y"
// runs hold the month, day and year as digits, an "n" run the month's long
// name; "/" stands for the system's date separator; every other character
// is written as it stands.
#include "platform/sysdate/SysDate.h"

#include <string>
#include <string_view>

// Reads a date by the positions of the picture's runs. A text shorter than
// the picture gives the first day of the current month (as at start-up);
// blanks inside a run are skipped; a run without digits, a character that
// is not a digit, or no valid date gives BadDate.
TDayNumber DateStringToStDate(std::string_view picture, std::string_view text, int epoch);

// Writes a date by the picture: numbers zero-padded to their run, a
// two-letter year run the last two digits, the month's name cut to its run
// (and without trailing blanks when packed). BadDate gives the picture with
// blanks in place of its letters.
std::string StDateToDateString(std::string_view picture, TDayNumber date, bool pack);

// The regional settings the pictures use: "/" and the English month names
// unless set otherwise.
char DateSeparator();
void SetDateSeparator(char separator);
std::string LongMonthName(int month);  // month 1..12
void SetLongMonthName(int month, std::string name);
void ResetRegionalSettings();

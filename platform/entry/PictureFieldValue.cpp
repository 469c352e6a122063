// The field's value: reading and setting it as text, day number or
// number, and the check of its entry against its data type and range.
#include "platform/entry/PictureField.h"

#include "platform/base/Codec.h"
#include "platform/sysdate/DatePicture.h"

namespace {

enum class TRead { Empty, Invalid, Valid };

struct TReading {
    TRead status = TRead::Empty;
    int value = 0;
};

const char* const NotValidDate = "Value is not a valid date";
const char* const NotInRange = "Value is not within required range";

// The digits of one run of a date mask, blanks skipped; -1 without any.
int RunNumber(const TPictureMask& row, char place, int& digits, int& places)
{
    int value = 0;
    digits = places = 0;
    for (int i = 0; i < row.Length(); ++i) {
        if (!row.IsEditable(i) || row.Mask()[i] != place)
            continue;
        ++places;
        const char c = row.Text()[i];
        if (c == ' ')
            continue;
        value = value * 10 + (c - '0');
        ++digits;
    }
    return digits ? value : -1;
}

// A date needs a month and a day and every place of its year filled.
TReading ReadDate(const TPictureMask& row)
{
    if (row.IsEmpty())
        return {};
    int digits, places, yearDigits, yearPlaces;
    const int month = RunNumber(row, 'm', digits, places);
    const int day = RunNumber(row, 'd', digits, places);
    const int year = RunNumber(row, 'y', yearDigits, yearPlaces);
    if (month < 0 || day < 0 || year < 0 || yearDigits < yearPlaces ||
        (yearPlaces >= 4 && year < 100))
        return {TRead::Invalid, 0};
    const TDayNumber date = DMYtoStDate(day, month, year, 1910);
    if (date == BadDate)
        return {TRead::Invalid, 0};
    return {TRead::Valid, date};
}

// A number is its digits without blanks before or after.
TReading ReadWord(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    long value = 0;
    for (std::size_t i = first; i <= last; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return {TRead::Invalid, 0};
        value = value * 10 + (text[i] - '0');
        if (value > 65535)
            return {TRead::Invalid, 0};
    }
    return {TRead::Valid, static_cast<int>(value)};
}

TReading Read(const TPictureMask& row, TPictureFieldType type)
{
    return type == pftDate ? ReadDate(row) : ReadWord(row.Text());
}

// A bound of the range, read in the field's own form; the type's own
// limit when empty or unreadable.
int Bound(const QString& text, const TPictureMask& like, TPictureFieldType type, bool high)
{
    TPictureMask row = like;
    row.Assign(vcl::FromQ(text));
    const TReading r = Read(row, type);
    if (r.status == TRead::Valid)
        return r.value;
    if (type == pftDate)
        return high ? DMYtoStDate(31, 12, MaxYear, 1910) : DMYtoStDate(1, 1, MinYear, 1910);
    return high ? 65535 : 0;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string TOvcPictureField::AsString() const
{
    std::string text = FTrimBlanks ? Trimmed(FMask.Text()) : FMask.Text();
    if (text.size() > 255)
        text.resize(255);
    return text;
}

void TOvcPictureField::SetAsString(const std::string& text)
{
    FMask.Assign(text);
    SetErrorState(false);
    Show(FMask.FirstEditable());
}

TDayNumber TOvcPictureField::AsDate() const
{
    if (FDataType != pftDate)
        return BadDate;
    const TReading r = ReadDate(FMask);
    return r.status == TRead::Valid ? r.value : BadDate;
}

void TOvcPictureField::SetAsDate(TDayNumber date)
{
    if (FDataType == pftDate)
        FMask.Assign(StDateToDateString(FMask.Mask(), date, false));
    else
        FMask.Clear();
    SetErrorState(false);
    Show(FMask.FirstEditable());
}

int TOvcPictureField::AsInteger() const
{
    if (FDataType != pftWord)
        return 0;
    const TReading r = ReadWord(FMask.Text());
    return r.status == TRead::Valid ? r.value : 0;
}

void TOvcPictureField::SetAsInteger(int value)
{
    const std::string digits = std::to_string(value);
    // A number that the places cannot hold whole is not shown cut.
    if (FDataType == pftWord && value >= 0 && value <= 65535 &&
        static_cast<int>(digits.size()) <= FMask.Length())
        FMask.Assign(digits);
    else
        FMask.Clear();
    SetErrorState(false);
    Show(FMask.FirstEditable());
}

void TOvcPictureField::Clear()
{
    FMask.Clear();
    SetErrorState(false);
    Show(FMask.FirstEditable());
}

std::string TOvcPictureField::EntryError() const
{
    if (FDataType == pftString)
        return {};
    const TReading r = Read(FMask, FDataType);
    if (r.status == TRead::Empty)
        return {};
    if (r.status == TRead::Invalid)
        return FDataType == pftDate ? NotValidDate : NotInRange;
    if (r.value < Bound(FRangeLo, FMask, FDataType, false) ||
        r.value > Bound(FRangeHi, FMask, FDataType, true))
        return NotInRange;
    return {};
}

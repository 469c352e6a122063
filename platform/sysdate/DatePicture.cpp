#include "platform/sysdate/DatePicture.h"

#include "platform/base/Codec.h"

#include <array>
#include <optional>

namespace {

struct Regional {
    char separator = '/';
    std::array<std::string, 12> months{"January", "February", "March", "April", "May", "June",
                                       "July", "August", "September", "October", "November",
                                       "December"};
};

Regional& Settings()
{
    static Regional regional;
    return regional;
}

bool IsField(char c) { return c == 'm' || c == 'd' || c == 'y' || c == 'n'; }

std::size_t RunEnd(std::string_view picture, std::size_t at)
{
    std::size_t end = at;
    while (end < picture.size() && picture[end] == picture[at])
        ++end;
    return end;
}

// A run's number with its blanks skipped; nothing when it is not one.
std::optional<int> ReadNumber(std::string_view run)
{
    int value = 0;
    bool digits = false;
    for (char c : run) {
        if (c == ' ')
            continue;
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        digits = true;
        if (value > 99999)
            return std::nullopt;
    }
    return digits ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> ReadMonthName(std::string_view run)
{
    while (!run.empty() && run.back() == ' ')
        run.remove_suffix(1);
    while (!run.empty() && run.front() == ' ')
        run.remove_prefix(1);
    for (int m = 1; m <= 12 && !run.empty(); ++m) {
        const std::string name = LongMonthName(m);
        if (vcl::SameTextAZ(name.substr(0, run.size()), run))
            return m;
    }
    return std::nullopt;
}

std::string Padded(int value, std::size_t width)
{
    std::string digits = std::to_string(value);
    if (digits.size() > width)
        digits = digits.substr(digits.size() - width);
    return std::string(width - digits.size(), '0') + digits;
}

}  // namespace

TDayNumber DateStringToStDate(std::string_view picture, std::string_view text, int epoch)
{
    if (text.size() < picture.size()) {
        int d, m, y;
        StDateToDMY(StartUpDate(), d, m, y);
        return DMYtoStDate(1, m, y, epoch);
    }
    std::optional<int> day, month, year;
    for (std::size_t at = 0; at < picture.size();) {
        const std::size_t end = RunEnd(picture, at);
        const char field = picture[at];
        const std::string_view run = text.substr(at, end - at);
        if (field == 'm' || field == 'd' || field == 'y') {
            const auto value = ReadNumber(run);
            if (!value)
                return BadDate;
            (field == 'm' ? month : field == 'd' ? day : year) = value;
        } else if (field == 'n') {
            month = ReadMonthName(run);
            if (!month)
                return BadDate;
        }
        at = end;
    }
    if (!day || !month || !year)
        return BadDate;
    return DMYtoStDate(*day, *month, *year, epoch);
}

std::string StDateToDateString(std::string_view picture, TDayNumber date, bool pack)
{
    int d, m, y;
    StDateToDMY(date, d, m, y);
    const bool blank = y == 0;
    std::string out;
    for (std::size_t at = 0; at < picture.size();) {
        const std::size_t end = RunEnd(picture, at);
        const char field = picture[at];
        const std::size_t width = end - at;
        if (!IsField(field)) {
            out.append(width, field == '/' ? DateSeparator() : field);
        } else if (blank) {
            out.append(width, ' ');
        } else if (field == 'n') {
            std::string name = LongMonthName(m).substr(0, width);
            if (pack) {
                while (!name.empty() && name.back() == ' ')
                    name.pop_back();
            } else {
                name.resize(width, ' ');
            }
            out += name;
        } else {
            out += Padded(field == 'm' ? m : field == 'd' ? d : y, width);
        }
        at = end;
    }
    return out;
}

char DateSeparator() { return Settings().separator; }

void SetDateSeparator(char separator) { Settings().separator = separator; }

std::string LongMonthName(int month)
{
    return month >= 1 && month <= 12 ? Settings().months[month - 1] : std::string();
}

void SetLongMonthName(int month, std::string name)
{
    if (month >= 1 && month <= 12)
        Settings().months[month - 1] = std::move(name);
}

void ResetRegionalSettings() { Settings() = Regional{}; }

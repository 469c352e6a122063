// Fuzz target: the date pictures. The input is an epoch byte, a separator
// byte, four bytes of a day number, then a picture, NUL and a date text.
// Reading and writing any picture never fails; and with the settings
// file's picture "mm/dd/yyyy" every valid date reads back as written,
// whatever the separator.
#include "FuzzFiles.h"

#include "platform/sysdate/DatePicture.h"

namespace {

[[noreturn]] void Fault()
{
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    const int epoch = 1600 + data[0] * 10;
    const char separator = static_cast<char>(data[1]);
    std::uint32_t raw = 0;
    for (int i = 0; i < 4; ++i)
        raw = raw << 8 | data[2 + i];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 6, size - 6);
    const auto parts = fuzz::Split(rest, {std::string_view("\0", 1)});
    const std::string_view picture = parts[0].Bytes;
    const std::string_view text = parts[1].Bytes;

    SetDateSeparator(separator);
    const TDayNumber read = DateStringToStDate(picture, text, epoch);
    (void)StDateToDateString(picture, read, true);
    (void)StDateToDateString(picture, static_cast<TDayNumber>(raw), data[0] & 1);

    const TDayNumber last = DMYtoStDate(31, 12, MaxYear, 1910);
    const TDayNumber date = static_cast<TDayNumber>(raw % (std::uint32_t(last) + 1));
    const std::string written = StDateToDateString("mm/dd/yyyy", date, true);
    if (written.size() != 10 || DateStringToStDate("mm/dd/yyyy", written, epoch) != date)
        Fault();
    ResetRegionalSettings();
    return 0;
}

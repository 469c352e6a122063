// From field codes to merge text, through the table of field codes.
#include "storage/FieldCodes.h"
#include "storage/MainRec.h"

#include <cstring>

namespace {

const std::string Blank(12, '_');

template <class T>
T Read(const unsigned char* at)
{
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

std::string ReadText(const unsigned char* at, int capacity)
{
    const int n = at[0] > capacity ? capacity : at[0];
    return std::string(reinterpret_cast<const char*>(at + 1), n);
}

std::string OrBlank(const std::string& s)
{
    return s.empty() ? Blank : s;
}

}  // namespace

std::string TMainRecord::GetFieldText(std::uint8_t Code) const
{
    if (Code >= FieldCodes.size())
        return Blank;
    const TFieldCode& f = FieldCodes[Code];
    const void* block = f.Block == TFieldBlock::User    ? static_cast<const void*>(&UserBlock)
                        : f.Block == TFieldBlock::Party ? static_cast<const void*>(&PartyBlock)
                                                        : static_cast<const void*>(&ScratchBlock);
    const unsigned char* at = static_cast<const unsigned char*>(block) + f.Offset;
    switch (f.Kind) {
    case TFieldKind::FullName: return GetUserFullName();
    case TFieldKind::Text: return OrBlank(ReadText(at, f.Capacity));
    case TFieldKind::Zip: return OrBlank(NormalizeZip(ReadText(at, f.Capacity)));
    case TFieldKind::Date: return FormatDate(Read<TDayNumber>(at));
    case TFieldKind::Amount: return FormatCurrency(Read<double>(at));
    case TFieldKind::Word: return std::to_string(Read<std::uint16_t>(at));
    case TFieldKind::Age: {
        const std::uint16_t age = Read<std::uint16_t>(at);
        return age > 0 ? std::to_string(age) : Blank;
    }
    case TFieldKind::InsertFile: break;  // merged from its file
    }
    return Blank;
}

std::string TMainRecord::GetInsertFilePath(std::uint8_t Code) const
{
    if (Code >= 93 && Code <= 97)
        return GetUserDataFolder() + InsertFileNames[Code - 93];
    if (Code == 98)
        return GetScratchFilePath();
    return std::string();
}

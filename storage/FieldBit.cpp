#include "storage/FieldBit.h"

#include "storage/FieldCodes.h"
#include "storage/MiscUtil.h"

#include <cstring>

namespace {

constexpr int LastFieldBit = 98;
constexpr int FirstControl = 120;
constexpr int LastControl = 125;

}  // namespace

const std::array<std::string, PlaceholderTagCount> PlaceholderTags = [] {
    std::array<std::string, PlaceholderTagCount> tags;
    for (const TFieldCode& row : FieldCodes)
        tags[row.Code] = row.Tag;
    return tags;
}();

TFieldBits::TFieldBits()
{
    void* p = nullptr;
    GetMemChecked(p, SizeInBytes());
    Buffer = static_cast<std::uint8_t*>(p);
    Clear();
}

TFieldBits::~TFieldBits()
{
    void* p = Buffer;
    FreeMemAndNil(p);
    Buffer = nullptr;
}

void TFieldBits::Clear()
{
    std::memset(Buffer, 0, SizeInBytes());
}

bool TFieldBits::IsSet(std::uint8_t Bit) const
{
    return (Buffer[(Bit / 8) % SizeInBytes()] & (1u << (Bit % 8))) != 0;
}

std::uint8_t TFieldBits::First(int low, int high) const
{
    for (int b = low; b <= high; ++b)
        if (IsSet(static_cast<std::uint8_t>(b)))
            return static_cast<std::uint8_t>(b);
    return NoBitSet;
}

std::uint8_t TFieldBits::Count(int low, int high) const
{
    std::uint8_t n = 0;
    for (int b = low; b <= high; ++b)
        n += IsSet(static_cast<std::uint8_t>(b)) ? 1 : 0;
    return n;
}

std::uint8_t TFieldBits::FirstFieldBit() const { return First(0, LastFieldBit); }
std::uint8_t TFieldBits::CountFieldBits() const { return Count(0, LastFieldBit); }
std::uint8_t TFieldBits::FirstControlBit() const { return First(FirstControl, LastControl); }
std::uint8_t TFieldBits::CountControlBits() const { return Count(FirstControl, LastControl); }

void TFieldBits::ForEachFieldBit(const TFieldBitCallback& Callback) const
{
    for (int code = 0; code <= LastFieldBit; ++code)
        if (IsSet(static_cast<std::uint8_t>(code)) && !Callback(static_cast<std::uint8_t>(code), PlaceholderTags[code]))
            return;
}

void TFieldBits::ForEachControlBit(const TControlBitCallback& Callback) const
{
    for (int code = FirstControl; code <= LastControl; ++code)
        if (IsSet(static_cast<std::uint8_t>(code)) && !Callback(static_cast<std::uint8_t>(code)))
            return;
}

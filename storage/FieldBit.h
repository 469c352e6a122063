#pragma once
// The field-bit set of a legal form: 128 bits in 16 bytes, bit n being bit
// n mod 8 of byte n div 8, least significant first. Bits 0..98 name the
// field codes whose tags the template holds, bits 120..125 the generator's
// control actions; every other bit is ignored.
#include "storage/FieldCodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

constexpr int PlaceholderTagCount = FieldCodeCount;
// The tag of each field code, 0..98 (from the table of field codes).
extern const std::array<std::string, PlaceholderTagCount> PlaceholderTags;

constexpr std::uint8_t CodeCoverTopDated = 120;
constexpr std::uint8_t CodeCoverTop = 121;
constexpr std::uint8_t CodeCoverLetterheadDated = 122;
constexpr std::uint8_t CodeCoverLetterhead = 123;
constexpr std::uint8_t CodeInitialsFooter = 124;
constexpr std::uint8_t CodeAsIs = 125;
// What First...Bit answers when no bit of its range is set.
constexpr std::uint8_t NoBitSet = 127;

using TFieldBitCallback = std::function<bool(std::uint8_t Code, const std::string& Tag)>;
using TControlBitCallback = std::function<bool(std::uint8_t Code)>;

class TFieldBits {
public:
    // Raises EOutOfMemory when the 16 bytes cannot be had.
    TFieldBits();
    ~TFieldBits();
    TFieldBits(const TFieldBits&) = delete;
    TFieldBits& operator=(const TFieldBits&) = delete;

    static constexpr int SizeInBytes() { return 16; }
    void Clear();
    bool IsSet(std::uint8_t Bit) const;

    std::uint8_t FirstFieldBit() const;
    bool HasFieldBits() const { return FirstFieldBit() != NoBitSet; }
    std::uint8_t CountFieldBits() const;
    std::uint8_t FirstControlBit() const;
    bool HasControlBits() const { return FirstControlBit() != NoBitSet; }
    std::uint8_t CountControlBits() const;

    // Calls back for each set bit of the range in ascending order, until a
    // callback answers false.
    void ForEachFieldBit(const TFieldBitCallback& Callback) const;
    void ForEachControlBit(const TControlBitCallback& Callback) const;

    static std::string GetLetterheadTag() { return "[Letterhead]"; }

    std::uint8_t* Buffer = nullptr;  // the 16 bytes, as stored

private:
    std::uint8_t First(int low, int high) const;
    std::uint8_t Count(int low, int high) const;
};

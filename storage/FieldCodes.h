#pragma once
// The field codes 0..98, one row a code: its placeholder tag and the main
// record's field that it merges (the field's block, its kind and its
// place in the block). The field-bit set's tags and the main record's
// merge texts are both read from this one table.
#include <array>
#include <cstdint>

enum class TFieldBlock : std::uint8_t { None, User, Party, Scratch };
enum class TFieldKind : std::uint8_t { FullName, Text, Zip, Date, Age, Amount, Word, InsertFile };

struct TFieldCode {
    std::uint8_t Code;
    const char* Tag;
    TFieldBlock Block;
    TFieldKind Kind;
    std::uint16_t Offset;   // of the field in its block
    std::uint8_t Capacity;  // of a text field; 0 for the others
};

constexpr int FieldCodeCount = 99;
// Indexed by code.
extern const std::array<TFieldCode, FieldCodeCount> FieldCodes;

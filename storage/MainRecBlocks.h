#pragma once
// The main record's three blocks, laid out to the byte: the user and party
// blocks are stored as they stand in the user table, so their layout is a
// file format. Texts are length-prefixed; numbers little-endian.
#include "platform/sysdate/SysDate.h"

#include <cstddef>
#include <cstdint>
#include <string>

static_assert(sizeof(double) == 8 && sizeof(std::int32_t) == 4);

#pragma pack(push, 1)

// A text of capacity N: a length byte, then N bytes of which the first
// Len are the characters.
template <int N>
struct TShortText {
    std::uint8_t Len;
    char Chars[N];

    static constexpr int Capacity = N;
    // The characters; a length byte beyond the capacity reads as full.
    std::string Str() const { return std::string(Chars, Len > N ? N : Len); }
    operator std::string() const { return Str(); }
    bool Empty() const { return Len == 0; }
};

#define CORVANTA_ADDRESS_GROUP(P)       \
    TShortText<39> P##AddrStreet;       \
    TShortText<31> P##AddrCity;         \
    TShortText<2> P##AddrState;         \
    TShortText<23> P##AddrStateLong;    \
    TShortText<10> P##AddrZip

struct TUserBlock {
    TShortText<19> FirstName;
    TShortText<19> MiddleName;
    TShortText<19> LastName;
    CORVANTA_ADDRESS_GROUP(User);
    TShortText<31> UserCounty;
    TDayNumber DateOfBirth;
    std::uint16_t UserAge;
    TShortText<14> UserPhoneNumber;
    TShortText<11> UserSSN;
    std::uint8_t Male;  // 0 or 1
};

struct TPartyBlock {
    TShortText<59> NameAtBirth;
    TShortText<59> NameOfParty1;
    TShortText<59> NameOfParty2;
    TShortText<59> NameOfParty3;
    TShortText<59> NameOfParty4;
    TShortText<59> NameOfParty5;
    TShortText<59> NameOfParty6;
    TShortText<11> Party2SSN;
    TShortText<11> Party4SSN;
    TShortText<14> NewPhoneNo;
    std::uint16_t Party2AGE;
    CORVANTA_ADDRESS_GROUP(New);
    CORVANTA_ADDRESS_GROUP(Party2);
    CORVANTA_ADDRESS_GROUP(Party5);
    CORVANTA_ADDRESS_GROUP(Party6);
    CORVANTA_ADDRESS_GROUP(ShRes);
};

struct TScratchBlock {
    TShortText<59> TmpName1;
    TShortText<59> TmpName2;
    TShortText<59> TmpName3;
    TShortText<59> TmpName4;
    TShortText<59> TmpName5;
    TShortText<59> TmpName6;
    TDayNumber DateMailed;
    TDayNumber TmpDate1;
    TDayNumber TmpDate2;
    TDayNumber TmpDate3;
    double TmpCurrency1;
    double TmpCurrency2;
    std::uint16_t TmpYear1;
    std::uint16_t TmpYear2;
    std::uint16_t TmpTime;
    TShortText<31> TmpCounty1;
    TShortText<31> TmpCounty2;
    TShortText<127> TmpLongString;
    CORVANTA_ADDRESS_GROUP(Tmp1);
    CORVANTA_ADDRESS_GROUP(Tmp2);
    CORVANTA_ADDRESS_GROUP(Tmp3);
    CORVANTA_ADDRESS_GROUP(Tmp4);
    CORVANTA_ADDRESS_GROUP(Tmp5);
    TShortText<39> NameOfCreditRptAgency;
    TShortText<39> CreditRptAgencyAddrStreet;
    TShortText<39> CreditRptAgencyCityStZip;
};

#pragma pack(pop)

constexpr int UserBlockSize = 236;
constexpr int PartyBlockSize = 1011;
constexpr int ScratchBlockSize = 1260;

static_assert(sizeof(TUserBlock) == UserBlockSize);
static_assert(sizeof(TPartyBlock) == PartyBlockSize);
static_assert(sizeof(TScratchBlock) == ScratchBlockSize);

static_assert(offsetof(TUserBlock, MiddleName) == 20 && offsetof(TUserBlock, LastName) == 40);
static_assert(offsetof(TUserBlock, UserAddrStreet) == 60 && offsetof(TUserBlock, UserAddrCity) == 100);
static_assert(offsetof(TUserBlock, UserAddrState) == 132 && offsetof(TUserBlock, UserAddrStateLong) == 135);
static_assert(offsetof(TUserBlock, UserAddrZip) == 159 && offsetof(TUserBlock, UserCounty) == 170);
static_assert(offsetof(TUserBlock, DateOfBirth) == 202 && offsetof(TUserBlock, UserAge) == 206);
static_assert(offsetof(TUserBlock, UserPhoneNumber) == 208 && offsetof(TUserBlock, UserSSN) == 223);
static_assert(offsetof(TUserBlock, Male) == 235);

static_assert(offsetof(TPartyBlock, NameOfParty1) == 60 && offsetof(TPartyBlock, NameOfParty6) == 360);
static_assert(offsetof(TPartyBlock, Party2SSN) == 420 && offsetof(TPartyBlock, Party4SSN) == 432);
static_assert(offsetof(TPartyBlock, NewPhoneNo) == 444 && offsetof(TPartyBlock, Party2AGE) == 459);
static_assert(offsetof(TPartyBlock, NewAddrStreet) == 461 && offsetof(TPartyBlock, NewAddrZip) == 560);
static_assert(offsetof(TPartyBlock, Party2AddrStreet) == 571 && offsetof(TPartyBlock, Party2AddrCity) == 611);
static_assert(offsetof(TPartyBlock, Party2AddrState) == 643 && offsetof(TPartyBlock, Party2AddrStateLong) == 646);
static_assert(offsetof(TPartyBlock, Party2AddrZip) == 670 && offsetof(TPartyBlock, Party5AddrStreet) == 681);
static_assert(offsetof(TPartyBlock, Party5AddrZip) == 780 && offsetof(TPartyBlock, Party6AddrStreet) == 791);
static_assert(offsetof(TPartyBlock, Party6AddrZip) == 890 && offsetof(TPartyBlock, ShResAddrStreet) == 901);
static_assert(offsetof(TPartyBlock, ShResAddrState) == 973 && offsetof(TPartyBlock, ShResAddrZip) == 1000);

static_assert(offsetof(TScratchBlock, DateMailed) == 360 && offsetof(TScratchBlock, TmpCurrency1) == 376);
static_assert(offsetof(TScratchBlock, TmpYear1) == 392 && offsetof(TScratchBlock, TmpCounty1) == 398);
static_assert(offsetof(TScratchBlock, TmpLongString) == 462 && offsetof(TScratchBlock, Tmp1AddrStreet) == 590);
static_assert(offsetof(TScratchBlock, NameOfCreditRptAgency) == 1140);

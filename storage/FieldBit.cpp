#include "storage/FieldBit.h"

#include "storage/MiscUtil.h"

#include <cstring>

namespace {

constexpr int LastFieldBit = 98;
constexpr int FirstControl = 120;
constexpr int LastControl = 125;

}  // namespace

const std::array<std::string, PlaceholderTagCount> PlaceholderTags = {
    "[UserFullName]", "[UserAddrStreet]", "[UserAddrCity]", "[UserAddrState]", "[UserAddrStateLong]",
    "[UserAddrZip]", "[UserCounty]", "[UserDateOfBirth]", "[UserAge]", "[UserPhoneNumber]",
    "[UserSSN]", "[NameAtBirth]", "[NameOfParty1]", "[NameOfParty2]", "[NameOfParty3]",
    "[NameOfParty4]", "[NameOfParty5]", "[NameOfParty6]", "[Party2SSN]", "[Party4SSN]",
    "[NewPhoneNo]", "[Party2AGE]", "[NewAddrStreet]", "[NewAddrCity]", "[NewAddrState]",
    "[NewAddrStateLong]", "[NewAddrZip]", "[Party2AddrStreet]", "[Party2AddrCity]",
    "[Party2AddrState]", "[Party2AddrStateLong]", "[Party2AddrZip]", "[Party5AddrStreet]",
    "[Party5AddrCity]", "[Party5AddrState]", "[Party5AddrStateLong]", "[Party5AddrZip]",
    "[Party6AddrStreet]", "[Party6AddrCity]", "[Party6AddrState]", "[Party6AddrStateLong]",
    "[Party6AddrZip]", "[ShResAddrStreet]", "[ShResAddrCity]", "[ShResAddrState]",
    "[ShResAddrStateLong]", "[ShResAddrZip]", "[TmpName1]", "[TmpName2]", "[TmpName3]",
    "[TmpName4]", "[TmpName5]", "[TmpName6]", "[DateMailed]", "[TmpDate1]", "[TmpDate2]",
    "[TmpDate3]", "[TmpCurrency1]", "[TmpCurrency2]", "[TmpYear1]", "[TmpYear2]", "[TmpTime]",
    "[TmpCounty1]", "[TmpCounty2]", "[TmpLongString]", "[Tmp1AddrStreet]", "[Tmp1AddrCity]",
    "[Tmp1AddrState]", "[Tmp1AddrStateLong]", "[Tmp1AddrZip]", "[Tmp2AddrStreet]", "[Tmp2AddrCity]",
    "[Tmp2AddrState]", "[Tmp2AddrStateLong]", "[Tmp2AddrZip]", "[Tmp3AddrStreet]", "[Tmp3AddrCity]",
    "[Tmp3AddrState]", "[Tmp3AddrStateLong]", "[Tmp3AddrZip]", "[Tmp4AddrStreet]", "[Tmp4AddrCity]",
    "[Tmp4AddrState]", "[Tmp4AddrStateLong]", "[Tmp4AddrZip]", "[Tmp5AddrStreet]", "[Tmp5AddrCity]",
    "[Tmp5AddrState]", "[Tmp5AddrStateLong]", "[Tmp5AddrZip]", "[NameOfCreditRptAgency]",
    "[CreditRptAgencyAddrStreet]", "[CreditRptAgencyCityStZip]", "[InsertRtf_ChargeDateAmount]",
    "[InsertRtf_LegalDescriptionOfProperty]", "[InsertRtf_ListOfCreditorsAndAddresses]",
    "[InsertRtf_ListOfPastAddresses]", "[InsertRtf_RequestedInfo]", "[InsertRtf_Tmp]",
};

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

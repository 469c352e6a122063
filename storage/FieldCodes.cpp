#include "storage/FieldCodes.h"

#include "storage/MainRecBlocks.h"

#include <cstddef>
#include <type_traits>

namespace {

template <class T>
struct TextCapacity : std::integral_constant<int, 0> {};
template <int N>
struct TextCapacity<TShortText<N>> : std::integral_constant<int, N> {};

// A row whose kind does not fit its field's type does not compile.
template <class Field>
consteval TFieldKind Fits(TFieldKind kind)
{
    const bool fits = kind == TFieldKind::Text || kind == TFieldKind::Zip ? TextCapacity<Field>::value > 0
                      : kind == TFieldKind::Date                          ? std::is_same_v<Field, TDayNumber>
                      : kind == TFieldKind::Age || kind == TFieldKind::Word ? std::is_same_v<Field, std::uint16_t>
                      : kind == TFieldKind::Amount                        ? std::is_same_v<Field, double>
                                                                          : false;
    if (!fits)
        throw "the kind does not fit the field";
    return kind;
}

}  // namespace

// FIELD(code, tag, block, kind, field): the field is a member of
// T<block>Block.
#define FIELD(code, tag, block, kind, field)                                                            \
    TFieldCode{code, tag, TFieldBlock::block, Fits<decltype(T##block##Block::field)>(TFieldKind::kind), \
               offsetof(T##block##Block, field), TextCapacity<decltype(T##block##Block::field)>::value}
#define FULLNAME(code, tag) TFieldCode{code, tag, TFieldBlock::None, TFieldKind::FullName, 0, 0}
#define INSERTFILE(code, tag) TFieldCode{code, tag, TFieldBlock::None, TFieldKind::InsertFile, 0, 0}

constexpr std::array<TFieldCode, FieldCodeCount> FieldCodes = {
    FULLNAME(0, "[UserFullName]"),
    FIELD(1, "[UserAddrStreet]", User, Text, UserAddrStreet),
    FIELD(2, "[UserAddrCity]", User, Text, UserAddrCity),
    FIELD(3, "[UserAddrState]", User, Text, UserAddrState),
    FIELD(4, "[UserAddrStateLong]", User, Text, UserAddrStateLong),
    FIELD(5, "[UserAddrZip]", User, Zip, UserAddrZip),
    FIELD(6, "[UserCounty]", User, Text, UserCounty),
    FIELD(7, "[UserDateOfBirth]", User, Date, DateOfBirth),
    FIELD(8, "[UserAge]", User, Age, UserAge),
    FIELD(9, "[UserPhoneNumber]", User, Text, UserPhoneNumber),
    FIELD(10, "[UserSSN]", User, Text, UserSSN),
    FIELD(11, "[NameAtBirth]", Party, Text, NameAtBirth),
    FIELD(12, "[NameOfParty1]", Party, Text, NameOfParty1),
    FIELD(13, "[NameOfParty2]", Party, Text, NameOfParty2),
    FIELD(14, "[NameOfParty3]", Party, Text, NameOfParty3),
    FIELD(15, "[NameOfParty4]", Party, Text, NameOfParty4),
    FIELD(16, "[NameOfParty5]", Party, Text, NameOfParty5),
    FIELD(17, "[NameOfParty6]", Party, Text, NameOfParty6),
    FIELD(18, "[Party2SSN]", Party, Text, Party2SSN),
    FIELD(19, "[Party4SSN]", Party, Text, Party4SSN),
    FIELD(20, "[NewPhoneNo]", Party, Text, NewPhoneNo),
    FIELD(21, "[Party2AGE]", Party, Age, Party2AGE),
    FIELD(22, "[NewAddrStreet]", Party, Text, NewAddrStreet),
    FIELD(23, "[NewAddrCity]", Party, Text, NewAddrCity),
    FIELD(24, "[NewAddrState]", Party, Text, NewAddrState),
    FIELD(25, "[NewAddrStateLong]", Party, Text, NewAddrStateLong),
    FIELD(26, "[NewAddrZip]", Party, Zip, NewAddrZip),
    FIELD(27, "[Party2AddrStreet]", Party, Text, Party2AddrStreet),
    FIELD(28, "[Party2AddrCity]", Party, Text, Party2AddrCity),
    FIELD(29, "[Party2AddrState]", Party, Text, Party2AddrState),
    FIELD(30, "[Party2AddrStateLong]", Party, Text, Party2AddrStateLong),
    FIELD(31, "[Party2AddrZip]", Party, Zip, Party2AddrZip),
    FIELD(32, "[Party5AddrStreet]", Party, Text, Party5AddrStreet),
    FIELD(33, "[Party5AddrCity]", Party, Text, Party5AddrCity),
    FIELD(34, "[Party5AddrState]", Party, Text, Party5AddrState),
    FIELD(35, "[Party5AddrStateLong]", Party, Text, Party5AddrStateLong),
    FIELD(36, "[Party5AddrZip]", Party, Zip, Party5AddrZip),
    FIELD(37, "[Party6AddrStreet]", Party, Text, Party6AddrStreet),
    FIELD(38, "[Party6AddrCity]", Party, Text, Party6AddrCity),
    FIELD(39, "[Party6AddrState]", Party, Text, Party6AddrState),
    FIELD(40, "[Party6AddrStateLong]", Party, Text, Party6AddrStateLong),
    FIELD(41, "[Party6AddrZip]", Party, Zip, Party6AddrZip),
    FIELD(42, "[ShResAddrStreet]", Party, Text, ShResAddrStreet),
    FIELD(43, "[ShResAddrCity]", Party, Text, ShResAddrCity),
    FIELD(44, "[ShResAddrState]", Party, Text, ShResAddrState),
    FIELD(45, "[ShResAddrStateLong]", Party, Text, ShResAddrStateLong),
    FIELD(46, "[ShResAddrZip]", Party, Zip, ShResAddrZip),
    FIELD(47, "[TmpName1]", Scratch, Text, TmpName1),
    FIELD(48, "[TmpName2]", Scratch, Text, TmpName2),
    FIELD(49, "[TmpName3]", Scratch, Text, TmpName3),
    FIELD(50, "[TmpName4]", Scratch, Text, TmpName4),
    FIELD(51, "[TmpName5]", Scratch, Text, TmpName5),
    FIELD(52, "[TmpName6]", Scratch, Text, TmpName6),
    FIELD(53, "[DateMailed]", Scratch, Date, DateMailed),
    FIELD(54, "[TmpDate1]", Scratch, Date, TmpDate1),
    FIELD(55, "[TmpDate2]", Scratch, Date, TmpDate2),
    FIELD(56, "[TmpDate3]", Scratch, Date, TmpDate3),
    FIELD(57, "[TmpCurrency1]", Scratch, Amount, TmpCurrency1),
    FIELD(58, "[TmpCurrency2]", Scratch, Amount, TmpCurrency2),
    FIELD(59, "[TmpYear1]", Scratch, Word, TmpYear1),
    FIELD(60, "[TmpYear2]", Scratch, Word, TmpYear2),
    FIELD(61, "[TmpTime]", Scratch, Word, TmpTime),
    FIELD(62, "[TmpCounty1]", Scratch, Text, TmpCounty1),
    FIELD(63, "[TmpCounty2]", Scratch, Text, TmpCounty2),
    FIELD(64, "[TmpLongString]", Scratch, Text, TmpLongString),
    FIELD(65, "[Tmp1AddrStreet]", Scratch, Text, Tmp1AddrStreet),
    FIELD(66, "[Tmp1AddrCity]", Scratch, Text, Tmp1AddrCity),
    FIELD(67, "[Tmp1AddrState]", Scratch, Text, Tmp1AddrState),
    FIELD(68, "[Tmp1AddrStateLong]", Scratch, Text, Tmp1AddrStateLong),
    FIELD(69, "[Tmp1AddrZip]", Scratch, Zip, Tmp1AddrZip),
    FIELD(70, "[Tmp2AddrStreet]", Scratch, Text, Tmp2AddrStreet),
    FIELD(71, "[Tmp2AddrCity]", Scratch, Text, Tmp2AddrCity),
    FIELD(72, "[Tmp2AddrState]", Scratch, Text, Tmp2AddrState),
    FIELD(73, "[Tmp2AddrStateLong]", Scratch, Text, Tmp2AddrStateLong),
    FIELD(74, "[Tmp2AddrZip]", Scratch, Zip, Tmp2AddrZip),
    FIELD(75, "[Tmp3AddrStreet]", Scratch, Text, Tmp3AddrStreet),
    FIELD(76, "[Tmp3AddrCity]", Scratch, Text, Tmp3AddrCity),
    FIELD(77, "[Tmp3AddrState]", Scratch, Text, Tmp3AddrState),
    FIELD(78, "[Tmp3AddrStateLong]", Scratch, Text, Tmp3AddrStateLong),
    FIELD(79, "[Tmp3AddrZip]", Scratch, Zip, Tmp3AddrZip),
    FIELD(80, "[Tmp4AddrStreet]", Scratch, Text, Tmp4AddrStreet),
    FIELD(81, "[Tmp4AddrCity]", Scratch, Text, Tmp4AddrCity),
    FIELD(82, "[Tmp4AddrState]", Scratch, Text, Tmp4AddrState),
    FIELD(83, "[Tmp4AddrStateLong]", Scratch, Text, Tmp4AddrStateLong),
    FIELD(84, "[Tmp4AddrZip]", Scratch, Zip, Tmp4AddrZip),
    FIELD(85, "[Tmp5AddrStreet]", Scratch, Text, Tmp5AddrStreet),
    FIELD(86, "[Tmp5AddrCity]", Scratch, Text, Tmp5AddrCity),
    FIELD(87, "[Tmp5AddrState]", Scratch, Text, Tmp5AddrState),
    FIELD(88, "[Tmp5AddrStateLong]", Scratch, Text, Tmp5AddrStateLong),
    FIELD(89, "[Tmp5AddrZip]", Scratch, Zip, Tmp5AddrZip),
    FIELD(90, "[NameOfCreditRptAgency]", Scratch, Text, NameOfCreditRptAgency),
    FIELD(91, "[CreditRptAgencyAddrStreet]", Scratch, Text, CreditRptAgencyAddrStreet),
    FIELD(92, "[CreditRptAgencyCityStZip]", Scratch, Text, CreditRptAgencyCityStZip),
    INSERTFILE(93, "[InsertRtf_ChargeDateAmount]"),
    INSERTFILE(94, "[InsertRtf_LegalDescriptionOfProperty]"),
    INSERTFILE(95, "[InsertRtf_ListOfCreditorsAndAddresses]"),
    INSERTFILE(96, "[InsertRtf_ListOfPastAddresses]"),
    INSERTFILE(97, "[InsertRtf_RequestedInfo]"),
    INSERTFILE(98, "[InsertRtf_Tmp]"),
};

namespace {

constexpr bool EachRowAtItsCode()
{
    for (int code = 0; code < FieldCodeCount; ++code)
        if (FieldCodes[code].Code != code)
            return false;
    return true;
}
static_assert(EachRowAtItsCode(), "a row of FieldCodes is not at its code");

}  // namespace

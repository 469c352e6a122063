// From field codes to merge text.
#include "storage/MainRec.h"

#include <cstring>

namespace {

enum class Kind : std::uint8_t { None, FullName, Text, Zip, Date, Age, Amount, Word };
enum class Block : std::uint8_t { User, Party, Scratch };

struct FieldRef {
    Kind K;
    Block B;
    std::uint16_t Offset;
    std::uint8_t Capacity;  // texts only
};

template <class T>
constexpr std::uint8_t CapacityOf(const T*) { return 0; }
template <int N>
constexpr std::uint8_t CapacityOf(const TShortText<N>*) { return N; }

#define REF(K, B, Type, Field) \
    FieldRef{Kind::K, Block::B, offsetof(Type, Field), CapacityOf(static_cast<decltype(Type::Field)*>(nullptr))}
#define U(K, F) REF(K, User, TUserBlock, F)
#define P(K, F) REF(K, Party, TPartyBlock, F)
#define S(K, F) REF(K, Scratch, TScratchBlock, F)
#define GROUP(X, Prefix) \
    X(Text, Prefix##AddrStreet), X(Text, Prefix##AddrCity), X(Text, Prefix##AddrState), \
    X(Text, Prefix##AddrStateLong), X(Zip, Prefix##AddrZip)

// Codes 0..92 in order.
const FieldRef Fields[] = {
    {Kind::FullName, Block::User, 0, 0},
    GROUP(U, User), U(Text, UserCounty), U(Date, DateOfBirth), U(Age, UserAge),
    U(Text, UserPhoneNumber), U(Text, UserSSN),
    P(Text, NameAtBirth), P(Text, NameOfParty1), P(Text, NameOfParty2), P(Text, NameOfParty3),
    P(Text, NameOfParty4), P(Text, NameOfParty5), P(Text, NameOfParty6), P(Text, Party2SSN),
    P(Text, Party4SSN), P(Text, NewPhoneNo), P(Age, Party2AGE),
    GROUP(P, New), GROUP(P, Party2), GROUP(P, Party5), GROUP(P, Party6), GROUP(P, ShRes),
    S(Text, TmpName1), S(Text, TmpName2), S(Text, TmpName3), S(Text, TmpName4), S(Text, TmpName5),
    S(Text, TmpName6), S(Date, DateMailed), S(Date, TmpDate1), S(Date, TmpDate2), S(Date, TmpDate3),
    S(Amount, TmpCurrency1), S(Amount, TmpCurrency2), S(Word, TmpYear1), S(Word, TmpYear2),
    S(Word, TmpTime), S(Text, TmpCounty1), S(Text, TmpCounty2), S(Text, TmpLongString),
    GROUP(S, Tmp1), GROUP(S, Tmp2), GROUP(S, Tmp3), GROUP(S, Tmp4), GROUP(S, Tmp5),
    S(Text, NameOfCreditRptAgency), S(Text, CreditRptAgencyAddrStreet), S(Text, CreditRptAgencyCityStZip),
};
static_assert(sizeof Fields / sizeof Fields[0] == 93);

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
    if (Code >= sizeof Fields / sizeof Fields[0])
        return Blank;
    const FieldRef& f = Fields[Code];
    const void* block = f.B == Block::User ? static_cast<const void*>(&UserBlock)
                        : f.B == Block::Party ? static_cast<const void*>(&PartyBlock)
                                              : static_cast<const void*>(&ScratchBlock);
    const unsigned char* at = static_cast<const unsigned char*>(block) + f.Offset;
    switch (f.K) {
    case Kind::FullName: return GetUserFullName();
    case Kind::Text: return OrBlank(ReadText(at, f.Capacity));
    case Kind::Zip: return OrBlank(NormalizeZip(ReadText(at, f.Capacity)));
    case Kind::Date: return FormatDate(Read<TDayNumber>(at));
    case Kind::Amount: return FormatCurrency(Read<double>(at));
    case Kind::Word: return std::to_string(Read<std::uint16_t>(at));
    case Kind::Age: {
        const std::uint16_t age = Read<std::uint16_t>(at);
        return age > 0 ? std::to_string(age) : Blank;
    }
    case Kind::None: break;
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

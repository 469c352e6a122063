#include "storage/MainRec.h"

#include "platform/sysdate/DatePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const std::array<std::string, 5> InsertFileNames = {
    "kVoxTmp1.TXT", "kVoxTmp2.TXT", "kVoxTmp3.TXT", "kVoxTmp4.TXT", "kVoxTmp5.TXT",
};
const std::string ScratchFileName = "kVoxTmp$.TXT";

namespace {

constexpr int MaxSetterText = 255;

// Stores S cut to the field when it differs from the stored text as handed
// in; answers whether it did.
template <int N>
bool StoreText(TShortText<N>& field, const std::string& s, const std::string& stored)
{
    const std::string given = s.substr(0, MaxSetterText);
    if (given == field.Str())
        return false;
    const std::string cut = stored.substr(0, N);
    field.Len = static_cast<std::uint8_t>(cut.size());
    std::memcpy(field.Chars, cut.data(), cut.size());
    return true;
}

template <int N>
bool SetText(TShortText<N>& field, const std::string& s)
{
    return StoreText(field, s, s);
}

template <int N>
bool SetState(TShortText<N>& field, const std::string& s)
{
    return SetText(field, s.substr(0, 2));
}

template <int N>
bool SetZip(TShortText<N>& field, const std::string& s)
{
    return StoreText(field, s, TMainRecord::NormalizeZip(s));
}

template <class T>
bool SetValue(T& field, T value)
{
    if (std::memcmp(&field, &value, sizeof(T)) == 0)
        return false;
    std::memcpy(&field, &value, sizeof(T));
    return true;
}

bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string TMainRecord::NormalizeZip(const std::string& S)
{
    std::size_t b = 0, e = S.size();
    while (b < e && IsBlankOrControl(S[b]))
        ++b;
    while (e > b && IsBlankOrControl(S[e - 1]))
        --e;
    std::string r = S.substr(b, std::min<std::size_t>(e - b, 10));
    if (r.size() == 6)
        r.resize(5);
    else if (r.size() == 1)
        r.clear();
    return r;
}

#define USER_TEXT(Name, How) \
    void TMainRecord::Set##Name(const std::string& S) { if (How(UserBlock.Name, S)) UserModified = true; }
#define PARTY_TEXT(Name, How) \
    void TMainRecord::Set##Name(const std::string& S) { if (How(PartyBlock.Name, S)) PartyModified = true; }
#define SCRATCH_TEXT(Name, How) \
    void TMainRecord::Set##Name(const std::string& S) { How(ScratchBlock.Name, S); }

USER_TEXT(FirstName, SetText)
USER_TEXT(MiddleName, SetText)
USER_TEXT(LastName, SetText)
USER_TEXT(UserAddrStreet, SetText)
USER_TEXT(UserAddrCity, SetText)
USER_TEXT(UserAddrState, SetState)
USER_TEXT(UserAddrStateLong, SetText)
USER_TEXT(UserAddrZip, SetZip)
USER_TEXT(UserCounty, SetText)
USER_TEXT(UserPhoneNumber, SetText)
USER_TEXT(UserSSN, SetText)
PARTY_TEXT(NameOfParty2, SetText)
PARTY_TEXT(Party2SSN, SetText)
PARTY_TEXT(Party2AddrStreet, SetText)
PARTY_TEXT(Party2AddrCity, SetText)
PARTY_TEXT(Party2AddrState, SetState)
PARTY_TEXT(Party2AddrStateLong, SetText)
PARTY_TEXT(Party2AddrZip, SetZip)
SCRATCH_TEXT(TmpName1, SetText)
SCRATCH_TEXT(TmpName2, SetText)
SCRATCH_TEXT(TmpCounty1, SetText)
SCRATCH_TEXT(TmpCounty2, SetText)
SCRATCH_TEXT(TmpLongString, SetText)
SCRATCH_TEXT(Tmp3AddrCity, SetText)
SCRATCH_TEXT(Tmp3AddrState, SetState)
SCRATCH_TEXT(Tmp3AddrStateLong, SetText)

void TMainRecord::SetDateOfBirth(TDayNumber D) { if (SetValue(UserBlock.DateOfBirth, D)) UserModified = true; }
void TMainRecord::SetUserAge(std::uint16_t W) { if (SetValue(UserBlock.UserAge, W)) UserModified = true; }
void TMainRecord::SetMale(bool B)
{
    if (SetValue(UserBlock.Male, static_cast<std::uint8_t>(B ? 1 : 0)))
        UserModified = true;
}
void TMainRecord::SetParty2AGE(std::uint16_t W) { if (SetValue(PartyBlock.Party2AGE, W)) PartyModified = true; }
void TMainRecord::SetTmpDate1(TDayNumber D) { SetValue(ScratchBlock.TmpDate1, D); }
void TMainRecord::SetTmpTime(std::uint16_t W) { SetValue(ScratchBlock.TmpTime, W); }

std::string TMainRecord::GetUserAddrZip() const { return NormalizeZip(UserBlock.UserAddrZip); }
std::string TMainRecord::GetNewAddrZip() const { return NormalizeZip(PartyBlock.NewAddrZip); }
std::string TMainRecord::GetParty2AddrZip() const { return NormalizeZip(PartyBlock.Party2AddrZip); }
std::string TMainRecord::GetParty5AddrZip() const { return NormalizeZip(PartyBlock.Party5AddrZip); }
std::string TMainRecord::GetParty6AddrZip() const { return NormalizeZip(PartyBlock.Party6AddrZip); }
std::string TMainRecord::GetShResAddrZip() const { return NormalizeZip(PartyBlock.ShResAddrZip); }
std::string TMainRecord::GetTmp1AddrZip() const { return NormalizeZip(ScratchBlock.Tmp1AddrZip); }
std::string TMainRecord::GetTmp2AddrZip() const { return NormalizeZip(ScratchBlock.Tmp2AddrZip); }
std::string TMainRecord::GetTmp3AddrZip() const { return NormalizeZip(ScratchBlock.Tmp3AddrZip); }
std::string TMainRecord::GetTmp4AddrZip() const { return NormalizeZip(ScratchBlock.Tmp4AddrZip); }
std::string TMainRecord::GetTmp5AddrZip() const { return NormalizeZip(ScratchBlock.Tmp5AddrZip); }

std::string TMainRecord::GetUserFullName() const
{
    constexpr std::size_t Max = 59;
    std::string s = (UserBlock.FirstName.Str() + ' ').substr(0, Max);
    if (!UserBlock.MiddleName.Empty())
        s = (s + UserBlock.MiddleName.Str() + ' ').substr(0, Max);
    return (s + UserBlock.LastName.Str()).substr(0, Max);
}

std::string TMainRecord::FormatDate(TDayNumber Day)
{
    return StDateToDateString("nnnnnnnnn dd, yyyy", Day, true);
}

namespace {

// |A| in cents, as decimal digits: first cut to 12 significant digits, then
// rounded half up to the cent on those decimal digits, as the regional
// currency format does (rounding the binary value again would turn 2.675
// into 2.67).
std::string CentsOf(double A)
{
    char sig[40];
    std::snprintf(sig, sizeof sig, "%.11e", std::fabs(A));  // d.ddddddddddde+x
    std::string digits = sig[0] + std::string(sig + 2, 11);
    const int keep = std::atoi(std::strchr(sig, 'e') + 1) + 3;  // digits down to the cent
    if (keep < 0)
        return "0";
    if (keep >= static_cast<int>(digits.size()))
        return digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    std::string cents = "0" + digits.substr(0, static_cast<std::size_t>(keep));
    for (std::size_t at = cents.size(); up && at-- > 0;) {
        const bool carry = cents[at] == '9';
        cents[at] = carry ? '0' : static_cast<char>(cents[at] + 1);
        if (!carry)
            break;
    }
    return cents;
}

}  // namespace

// United States currency: "$1,234.50", negative amounts in brackets.
std::string TMainRecord::FormatCurrency(double Amount)
{
    if (!std::isfinite(Amount))
        return "$" + std::to_string(Amount);
    std::string cents = CentsOf(Amount);
    cents.erase(0, std::min(cents.find_first_not_of('0'), cents.size()));
    const bool negative = Amount < 0 && !cents.empty();
    if (cents.size() < 3)
        cents.insert(0, 3 - cents.size(), '0');
    std::string whole = cents.substr(0, cents.size() - 2);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<std::size_t>(at), 1, ',');
    const std::string text = "$" + whole + "." + cents.substr(cents.size() - 2);
    return negative ? "(" + text + ")" : text;
}

void TMainRecord::ClearUserBlock()
{
    std::memset(&UserBlock, 0, sizeof UserBlock);
    UserBlock.DateOfBirth = CurrentDate();
    UserBlock.Male = 1;
}

void TMainRecord::ClearPartyBlock()
{
    std::memset(&PartyBlock, 0, sizeof PartyBlock);
}

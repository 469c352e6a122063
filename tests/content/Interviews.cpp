#include "Interviews.h"

namespace content {

namespace {

// A cleared scratch block dates the mailing today.
const Tags UserDataTags = {"[UserFullName]", "[UserAddrStreet]", "[UserAddrCity]", "[UserAddrState]",
                           "[UserAddrStateLong]", "[UserAddrZip]", "[UserCounty]", "[UserDateOfBirth]",
                           "[UserAge]", "[UserPhoneNumber]", "[UserSSN]", "[DateMailed]"};
const Tags SpouseAddress = {"[NameOfParty2]", "[Party2AddrStreet]", "[Party2AddrCity]",
                            "[Party2AddrStateLong]", "[Party2AddrZip]"};

Tags operator+(Tags a, const Tags& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

}  // namespace

const Tags& UserData()
{
    return UserDataTags;
}

Tags Allowed(const Interview& iv)
{
    return UserDataTags + iv.required + iv.optional;
}

// By form name: the prenuptial variants differ only in the children's
// surname and faith, the consent names the child and the intended spouse
// (not the user's spouse), the licence, separation and divorce documents
// take the spouse's address and their own answers.
const std::map<std::string, Interview>& Interviews()
{
    static const std::map<std::string, Interview> table = {
        {"M&DPRENUP1", {{"[NameOfParty2]", "[TmpName1]"}, {}}},
        {"M&DPRENUP2", {{"[NameOfParty2]", "[TmpName1]", "[TmpName2]"}, {}}},
        {"M&DPRENUP3", {{"[NameOfParty2]"}, {}}},
        {"M&DPRENUP4", {{"[NameOfParty2]", "[TmpName2]"}, {}}},
        {"M&DPOSTNUP1", {{"[NameOfParty2]"}, {}}},
        {"M&DPOSTNUP2", {{"[NameOfParty2]"}, {}}},
        {"M&DCOMMLAW", {{"[NameOfParty2]"}, {}}},
        {"M&DCONSENT", {{"[TmpName1]", "[TmpName2]"}, {}}},
        {"M&DMARLCNSE", {SpouseAddress + Tags{"[TmpDate1]", "[TmpLongString]", "[TmpName1]"},
                         {"[Party2AddrState]"}}},
        {"M&DSEPARAT1", {SpouseAddress + Tags{"[TmpDate1]", "[Tmp3AddrCity]", "[TmpCounty2]",
                                              "[Tmp3AddrStateLong]", "[TmpName1]", "[TmpName2]"},
                         {"[Party2AddrState]", "[Tmp3AddrState]"}}},
        {"M&DSEPARAT2", {SpouseAddress + Tags{"[TmpDate1]", "[Tmp3AddrCity]", "[TmpCounty2]",
                                              "[Tmp3AddrStateLong]", "[TmpName1]", "[TmpName2]"},
                         {"[Party2AddrState]", "[Tmp3AddrState]"}}},
        {"M&DPETITNDV", {SpouseAddress + Tags{"[UserAge]", "[TmpTime]", "[TmpCounty1]", "[Party2SSN]",
                                              "[Party2AGE]", "[TmpDate1]", "[InsertRtf_Tmp]"},
                         {"[Party2AddrState]"}}},
    };
    return table;
}

}  // namespace content

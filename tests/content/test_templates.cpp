// The twelve templates against the documents' interviews: each template names
// exactly the answers its wizard gives, and the manifest's control bits fit it.
#include "ContentFiles.h"

#include <gtest/gtest.h>
#include <map>

using content::ManifestRow;
using Tags = std::set<std::string>;

namespace {

// What every wizard has at hand: the user's own data and today's date
// (a cleared scratch block dates the mailing today).
const Tags UserData = {"[UserFullName]", "[UserAddrStreet]", "[UserAddrCity]", "[UserAddrState]",
                       "[UserAddrStateLong]", "[UserAddrZip]", "[UserCounty]", "[UserDateOfBirth]",
                       "[UserAge]", "[UserPhoneNumber]", "[UserSSN]", "[DateMailed]"};
const Tags SpouseAddress = {"[NameOfParty2]", "[Party2AddrStreet]", "[Party2AddrCity]",
                            "[Party2AddrStateLong]", "[Party2AddrZip]"};

Tags operator+(Tags a, const Tags& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

struct Interview {
    Tags required;  // the answers that make this document what it is
    Tags optional;  // further answers of the same wizard the document may use
};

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

Tags TagsOf(const std::string& rtf)
{
    Tags tags = content::BracketedWords(rtf);
    tags.erase("[Letterhead]");
    return tags;
}

bool UsesLetterhead(const ManifestRow& row)
{
    return row.controlBits.count(122) || row.controlBits.count(123);
}

}  // namespace

TEST(DemoTemplates, ManifestNamesEveryFormOfTheChooserOnce)
{
    const auto rows = content::ReadManifest();
    std::set<std::string> names;
    for (const ManifestRow& row : rows) {
        EXPECT_TRUE(names.insert(row.formName).second) << "twice: " << row.formName;
        EXPECT_LE(row.formName.size(), 11u) << row.formName;
        EXPECT_FALSE(content::TemplateBytes(row).empty()) << "no template " << row.file.toStdString();
    }
    std::set<std::string> expected;
    for (const auto& [name, interview] : Interviews())
        expected.insert(name);
    EXPECT_EQ(names, expected);
}

TEST(DemoTemplates, ControlBitsCoverTheCoverBlocksAndFooterButNeverAsIs)
{
    std::set<int> used;
    for (const ManifestRow& row : content::ReadManifest()) {
        for (int bit : row.controlBits) {
            EXPECT_GE(bit, 120) << row.formName;
            EXPECT_LE(bit, 124) << row.formName << ": a demo form is always merged";
        }
        used.insert(row.controlBits.begin(), row.controlBits.end());
        // Two cover blocks in one document would print the user's address twice.
        const int covers = int(row.controlBits.count(120) + row.controlBits.count(121) +
                               row.controlBits.count(122) + row.controlBits.count(123));
        EXPECT_LE(covers, 1) << row.formName;
    }
    EXPECT_EQ(used, (std::set<int>{120, 121, 122, 123, 124}));
}

TEST(DemoTemplates, LetterheadTagStandsExactlyWhereACoverBlockReplacesIt)
{
    for (const ManifestRow& row : content::ReadManifest()) {
        const int n = content::Occurrences(content::TemplateBytes(row), "[Letterhead]");
        // Only the first one is replaced; a second would stay in the document.
        EXPECT_EQ(n, UsesLetterhead(row) ? 1 : 0) << row.formName;
    }
}

TEST(DemoTemplates, EachTemplateTakesExactlyTheAnswersOfItsInterview)
{
    for (const ManifestRow& row : content::ReadManifest()) {
        SCOPED_TRACE(row.formName);
        const auto found = Interviews().find(row.formName);
        ASSERT_NE(found, Interviews().end());
        const Interview& iv = found->second;
        const Tags tags = TagsOf(content::TemplateBytes(row));
        for (const std::string& tag : iv.required)
            EXPECT_TRUE(tags.count(tag)) << "missing " << tag;
        const Tags allowed = UserData + iv.required + iv.optional;
        for (const std::string& tag : tags)
            EXPECT_TRUE(allowed.count(tag)) << "not an answer of this interview: " << tag;
    }
}

TEST(DemoTemplates, InsertTagOccursOnceSinceOnlyItsFirstOccurrenceIsFilled)
{
    for (const ManifestRow& row : content::ReadManifest()) {
        const std::string rtf = content::TemplateBytes(row);
        EXPECT_EQ(content::Occurrences(rtf, "[InsertRtf_Tmp]"), row.formName == "M&DPETITNDV" ? 1 : 0)
            << row.formName;
    }
}

TEST(DemoTemplates, EachIsRtfWithATitleAndTheSampleNotice)
{
    for (const ManifestRow& row : content::ReadManifest()) {
        SCOPED_TRACE(row.formName);
        const std::string rtf = content::TemplateBytes(row);
        EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
        EXPECT_NE(rtf.find("{\\info{\\title "), std::string::npos);
        EXPECT_NE(rtf.find("generic sample"), std::string::npos);
        EXPECT_NE(rtf.find("law of your state"), std::string::npos);
        // The outermost group must close at the end, not before.
        int depth = 0;
        size_t closed = std::string::npos;
        for (size_t i = 0; i < rtf.size() && closed == std::string::npos; ++i) {
            if (rtf[i] == '\\') { ++i; continue; }
            depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
            if (depth == 0)
                closed = i;
        }
        ASSERT_NE(closed, std::string::npos) << "unbalanced groups";
        EXPECT_EQ(rtf.find_first_not_of(" \r\n", closed + 1), std::string::npos) << "text after the document";
    }
}

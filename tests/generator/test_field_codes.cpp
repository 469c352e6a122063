// Every mergeable code, one at a time: a distinct value in the field that
// the code's tag names, and the merge must put exactly that value in
// place of that tag and change nothing else. The codes, tags and fields
// are this test's own list, written from the main record's layout, so a
// row of the program's table that names the wrong tag or field for its
// code fails here.
#include "GeneratorFixture.h"

#include "storage/MainRec.h"
#include "storage/Settings.h"

#include <QFile>
#include <cstring>
#include <functional>
#include <map>

namespace {

using namespace gentest;
using Lines = std::vector<std::string>;

// Writes a value for the code into its field; answers the merge text.
using Writer = std::function<std::string(TMainRecord&, int code)>;

// For the insert codes write stays empty and must not be called; their text comes from a file
// instead.
struct Field {
    int code;
    std::string tag;
    Writer write;
};

// Short fields get the code as two base-26 letters: code 29 gives 29 / 26 = 1 and 29 % 26 = 3, so
// "BD". Longer fields get a text such as "Value 47" and must have room for its eight characters.
// Only Len marks the end of the text, as no terminator is written.
template <int N>
std::string PutText(TShortText<N>& field, int code)
{
    // Two letters fit the state codes; every value differs from the others.
    const std::string text = N < 4 ? std::string{char('A' + code / 26), char('A' + code % 26)}
                                   : "Value " + std::to_string(code);
    field.Len = static_cast<std::uint8_t>(text.size());
    std::memcpy(field.Chars, text.data(), text.size());
    return text;
}

// Pads the code to four digits after a 1, so code 26 gives "10026". The buffer's sixth byte is for
// the terminator, which is not copied into the field.
template <int N>
std::string PutZip(TShortText<N>& field, int code)
{
    char zip[6];
    std::snprintf(zip, sizeof zip, "1%04d", code);
    field.Len = 5;
    std::memcpy(field.Chars, zip, 5);
    return zip;
}

// Steps of 31 days put each code's date in a different month; code 7 gives day 140217. The
// expected text comes from the record's own formatter, so this checks which field is merged and
// not how a date looks.
std::string PutDate(TDayNumber& field, int code)
{
    field = 140000 + code * 31;
    return TMainRecord::FormatDate(field);
}

// Code 8 gives 8 * 7 + 1 = 57. The values stay distinct and, for the codes listed here, far below
// the 16-bit limit.
std::string PutWord(std::uint16_t& field, int code)
{
    field = static_cast<std::uint16_t>(code * 7 + 1);
    return std::to_string(field);
}

// Code 57 gives 570.25. A quarter is exact in binary, so no rounding error enters the formatted
// amount.
std::string PutAmount(double& field, int code)
{
    field = code * 10 + 0.25;
    return TMainRecord::FormatCurrency(field);
}

// Makes the tag and the field access from the same member name, so U(8, PutWord, UserAge) pairs
// "[UserAge]" with r.UserBlock.UserAge. A tag that differs from its member's name has to be
// written out by hand, as "[UserDateOfBirth]" is.
#define F(code, put, block, member) \
    Field { code, "[" #member "]", [](TMainRecord& r, int c) { return put(r.block.member, c); } }
#define U(code, put, member) F(code, put, UserBlock, member)
#define P(code, put, member) F(code, put, PartyBlock, member)
#define S(code, put, member) F(code, put, ScratchBlock, member)
// X is one of U, P or S. A group takes five codes in a row, so GROUP(P, 22, New) covers 22 to 26
// and the next entry must start at 27.
#define GROUP(X, code, prefix)                                                                          \
    X(code, PutText, prefix##AddrStreet), X(code + 1, PutText, prefix##AddrCity),                    \
        X(code + 2, PutText, prefix##AddrState), X(code + 3, PutText, prefix##AddrStateLong), \
        X(code + 4, PutZip, prefix##AddrZip)

// Entries must run from 0 without a gap, because a code is also used as its paragraph's index. The
// writers take the record as an argument, so this static list serves each test's new MainRecord.
const std::vector<Field>& Fields()
{
    static const std::vector<Field> fields = {
        {0, "[UserFullName]",
         [](TMainRecord& r, int) {
             r.SetFirstName("Ann");
             r.SetMiddleName("Bea");
             r.SetLastName("Cole");
             return std::string("Ann Bea Cole");
         }},
        GROUP(U, 1, User), U(6, PutText, UserCounty),
        {7, "[UserDateOfBirth]", [](TMainRecord& r, int c) { return PutDate(r.UserBlock.DateOfBirth, c); }},
        U(8, PutWord, UserAge), U(9, PutText, UserPhoneNumber), U(10, PutText, UserSSN),
        P(11, PutText, NameAtBirth), P(12, PutText, NameOfParty1), P(13, PutText, NameOfParty2),
        P(14, PutText, NameOfParty3), P(15, PutText, NameOfParty4), P(16, PutText, NameOfParty5),
        P(17, PutText, NameOfParty6), P(18, PutText, Party2SSN), P(19, PutText, Party4SSN),
        P(20, PutText, NewPhoneNo), P(21, PutWord, Party2AGE),
        GROUP(P, 22, New), GROUP(P, 27, Party2), GROUP(P, 32, Party5), GROUP(P, 37, Party6), GROUP(P, 42, ShRes),
        S(47, PutText, TmpName1), S(48, PutText, TmpName2), S(49, PutText, TmpName3), S(50, PutText, TmpName4),
        S(51, PutText, TmpName5), S(52, PutText, TmpName6), S(53, PutDate, DateMailed),
        S(54, PutDate, TmpDate1), S(55, PutDate, TmpDate2), S(56, PutDate, TmpDate3),
        S(57, PutAmount, TmpCurrency1), S(58, PutAmount, TmpCurrency2), S(59, PutWord, TmpYear1),
        S(60, PutWord, TmpYear2), S(61, PutWord, TmpTime), S(62, PutText, TmpCounty1),
        S(63, PutText, TmpCounty2), S(64, PutText, TmpLongString),
        GROUP(S, 65, Tmp1), GROUP(S, 70, Tmp2), GROUP(S, 75, Tmp3), GROUP(S, 80, Tmp4), GROUP(S, 85, Tmp5),
        S(90, PutText, NameOfCreditRptAgency), S(91, PutText, CreditRptAgencyAddrStreet),
        S(92, PutText, CreditRptAgencyCityStZip),
    };
    return fields;
}

// The insert codes and their files in the user-data folder.
const std::vector<std::pair<Field, std::string>>& InsertFields()
{
    static const std::vector<std::pair<Field, std::string>> fields = {
        {{93, "[InsertRtf_ChargeDateAmount]", {}}, "kVoxTmp1.TXT"},
        {{94, "[InsertRtf_LegalDescriptionOfProperty]", {}}, "kVoxTmp2.TXT"},
        {{95, "[InsertRtf_ListOfCreditorsAndAddresses]", {}}, "kVoxTmp3.TXT"},
        {{96, "[InsertRtf_ListOfPastAddresses]", {}}, "kVoxTmp4.TXT"},
        {{97, "[InsertRtf_RequestedInfo]", {}}, "kVoxTmp5.TXT"},
        {{98, "[InsertRtf_Tmp]", {}}, "kVoxTmp$.TXT"},
    };
    return fields;
}

class FieldCodes : public GeneratorTest {
protected:
    // The template: one paragraph a code, "code=tag".
    void SetUp() override
    {
        GeneratorTest::SetUp();
        for (const Field& f : Fields()) {
            // A gap or a swapped pair would shift the later paragraphs and compare codes with the
            // wrong lines, so the test stops here before its body runs.
            ASSERT_EQ(f.code, int(paragraphs.size())) << "the list runs in code order";
            paragraphs.push_back(Label(f.code) + f.tag);
        }
        for (const auto& [f, file] : InsertFields())
            paragraphs.push_back(Label(f.code) + f.tag);
    }

    static std::string Label(int code) { return std::to_string(code) + "="; }

    // Merges the template with only the code's field bit set.
    Lines MergeOnly(int code)
    {
        // Every tag is in the template but a single bit is set, so the other tags must survive as
        // plain text. The new Merger keeps one code's merge from affecting the next.
        const std::string rtf = Template(paragraphs);
        Merger m;
        TFormMerge merge(TMergeParts{
            .FormName = "M&DCODES",
            .Record = *MainRecord,
            .Document = m.Document,
            .Reader = m.Reader,
            .FieldBits = m.FieldBits,
            .WorkFile = TFormProcessor::PrintFileName(),
            .Fetch =
                [&](const std::string&, std::uint8_t* bits, const std::string& file) {
                    std::memset(bits, 0, TFieldBits::SizeInBytes());
                    // Bits count from the lowest of each byte: code 20 sets bit 4 of byte 2.
                    bits[code / 8] = static_cast<std::uint8_t>(1u << (code % 8));
                    QFile out(Host(file));
                    // Succeeds only if the whole template was written; out closes on return, which
                    // flushes the file before the merge goes on.
                    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                           out.write(rtf.data(), qint64(rtf.size())) == qint64(rtf.size());
                },
            .Progress = {},
        });
        merge.PrepareDocument();
        return m.Paragraphs();
    }

    // The unmerged paragraphs, indexed by code; they also serve as the expected result for all
    // codes but the one being merged.
    Lines paragraphs;
};

TEST_F(FieldCodes, EachCodeMergesTheFieldItsTagNamesAndNothingElse)
{
    std::map<int, std::string> values;
    // All fields are filled before the first merge, so a code that reads the wrong field shows
    // another code's value and not just a blank.
    for (const Field& f : Fields())
        values[f.code] = f.write(*MainRecord, f.code);
    for (const Field& f : Fields()) {
        Lines want = paragraphs;
        want[std::size_t(f.code)] = Label(f.code) + values[f.code];
        EXPECT_EQ(MergeOnly(f.code), want) << "code " << f.code << " " << f.tag;
    }
}

TEST_F(FieldCodes, EachInsertCodeMergesItsOwnFile)
{
    for (const auto& [f, file] : InsertFields()) {
        QFile out(Host(UserDataFolder + file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each file contains its own name, so a code that inserts the wrong file is caught by the
        // text.
        out.write(("Lines of " + file + "\r\n").c_str());
    }
    for (const auto& [f, file] : InsertFields()) {
        Lines want = paragraphs;
        // The insert paragraphs follow the 93 field codes, so code 95 is at 95 - 93 + 93 = 95.
        const auto at = want.begin() + (f.code - 93 + int(Fields().size()));
        *at = Label(f.code) + "Lines of " + file;
        // Two empty paragraphs are expected after the inserted line. The insertion invalidates the
        // iterator, so the merged text is assigned through it first.
        want.insert(at + 1, {"", ""});
        EXPECT_EQ(MergeOnly(f.code), want) << "code " << f.code << " " << f.tag;
    }
}

}  // namespace

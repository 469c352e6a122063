#include "platform/sysdate/SysDate.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"
#include "support/program/ProgramState.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

const std::string Blank12(12, '_');

// A record with no user table behind it, on a fixed day; the program's
// state is put back after each test.
class MainRecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserTableFound = false;
        UserDataFolder = "C:\\Users\\Data\\";
        SetCurrentDateForTests(today);
        rec = std::make_unique<TMainRecord>();
    }
    const TDayNumber today = DMYtoStDate(5, 3, 1998, 1910);
    // The record goes first, while the folder it was made for is set.
    testsupport::ProgramState state;
    std::unique_ptr<TMainRecord> rec;
};

}  // namespace

TEST_F(MainRecTest, TextSettersCutCompareAsHandedInAndFlagTheirBlock)
{
    const std::string name25(25, 'A');
    rec->SetFirstName(name25);
    EXPECT_EQ(rec->UserBlock.FirstName.Str(), std::string(19, 'A'));
    EXPECT_TRUE(rec->UserModified);
    rec->UserModified = false;
    rec->SetFirstName(name25);  // longer than the field: a change each time
    EXPECT_TRUE(rec->UserModified);
    rec->UserModified = false;
    rec->SetFirstName(std::string(19, 'A'));
    EXPECT_FALSE(rec->UserModified);
    rec->SetFirstName(std::string(19, 'a'));  // capitals count
    EXPECT_TRUE(rec->UserModified);

    rec->UserModified = false;
    rec->SetUserAddrState("Texas");
    EXPECT_EQ(rec->UserBlock.UserAddrState.Str(), "Te");
    rec->UserModified = false;
    rec->SetUserAddrState("Tennessee");  // cut first, so no change
    EXPECT_FALSE(rec->UserModified);

    rec->SetNameOfParty2("Jane Doe");
    rec->SetParty2AGE(30);
    EXPECT_TRUE(rec->PartyModified);
    EXPECT_FALSE(rec->UserModified);
    rec->PartyModified = false;
    rec->SetTmpName1("Scratch");
    rec->SetTmp3AddrState("Ohio");
    rec->SetTmpDate1(12);
    EXPECT_EQ(rec->ScratchBlock.Tmp3AddrState.Str(), "Oh");
    EXPECT_FALSE(rec->PartyModified || rec->UserModified);
}

TEST_F(MainRecTest, ZipSettersStoreTheNormalizedZipButCompareAsTyped)
{
    rec->SetUserAddrZip("12345-    ");
    EXPECT_EQ(rec->UserBlock.UserAddrZip.Str(), "12345");
    rec->UserModified = false;
    rec->SetUserAddrZip("12345-    ");
    EXPECT_TRUE(rec->UserModified);
    rec->SetParty2AddrZip("12345-6789");
    rec->PartyModified = false;
    rec->SetParty2AddrZip("12345-6789");
    EXPECT_FALSE(rec->PartyModified);
    EXPECT_EQ(rec->GetParty2AddrZip(), "12345-6789");

    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"     -    ", ""}, {"-", ""}, {"1234", "1234"}, {"123456", "12345"},
        {"12345-6789", "12345-6789"}, {"\t12345-\r\n", "12345"}, {"12345-67890", "12345-6789"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMainRecord::NormalizeZip(c.in), c.out) << '"' << c.in << '"';
}

TEST_F(MainRecTest, ValueSettersCompareTheWholeValue)
{
    rec->UserModified = false;
    rec->SetDateOfBirth(today);  // the cleared block holds today already
    rec->SetMale(true);
    rec->SetUserAge(0);
    EXPECT_FALSE(rec->UserModified);
    rec->SetMale(false);
    EXPECT_TRUE(rec->UserModified);
    EXPECT_EQ(rec->UserBlock.Male, 0);
}

TEST_F(MainRecTest, FullNameJoinsTheNamesWithSingleBlanks)
{
    struct Case { const char* first; const char* middle; const char* last; std::string full; };
    const Case cases[] = {
        {"Fred", "", "Lee", "Fred Lee"},
        {"Fred", "M", "Lee", "Fred M Lee"},
        {"", "", "", " "},
        {"", "", "Lee", " Lee"},
        {"AAAAAAAAAAAAAAAAAAA", "BBBBBBBBBBBBBBBBBBB", "CCCCCCCCCCCCCCCCCCC",
         "AAAAAAAAAAAAAAAAAAA BBBBBBBBBBBBBBBBBBB CCCCCCCCCCCCCCCCCCC"},
    };
    for (const Case& c : cases) {
        rec->SetFirstName(c.first);
        rec->SetMiddleName(c.middle);
        rec->SetLastName(c.last);
        EXPECT_EQ(rec->GetUserFullName(), c.full);
        EXPECT_EQ(rec->GetFieldText(0), c.full);
    }
}

TEST_F(MainRecTest, FieldTextsByKindOfCode)
{
    rec->SetUserSSN("   -  -    ");
    rec->ScratchBlock.TmpDate1 = BadDate;
    rec->ScratchBlock.TmpCurrency1 = 1234.5;
    rec->ScratchBlock.TmpCurrency2 = -0.004;
    rec->SetTmpTime(7);
    struct Case { int code; std::string text; };
    const std::vector<Case> cases = {
        {1, Blank12}, {7, "March 05, 1998"}, {8, Blank12}, {10, "   -  -    "}, {21, Blank12},
        {53, "March 05, 1998"}, {54, std::string(12, ' ') + "," + std::string(5, ' ')},
        {57, "$1,234.50"}, {58, "$0.00"}, {59, "0"}, {61, "7"}, {93, Blank12}, {98, Blank12},
        {99, Blank12}, {255, Blank12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rec->GetFieldText(static_cast<std::uint8_t>(c.code)), c.text) << "code " << c.code;
    rec->SetUserAddrStreet(" ");
    rec->SetUserAge(42);
    rec->PartyBlock.NewAddrZip.Len = 6;  // as another program may have stored it
    std::memcpy(rec->PartyBlock.NewAddrZip.Chars, "123456", 6);
    rec->ScratchBlock.TmpLongString.Len = 250;  // a length past the field reads as full
    EXPECT_EQ(rec->GetFieldText(1), " ");
    EXPECT_EQ(rec->GetFieldText(8), "42");
    EXPECT_EQ(rec->GetFieldText(26), "12345");
    EXPECT_EQ(rec->GetFieldText(64).size(), 127u);
    rec->SetTmp3AddrCity("Dayton");
    EXPECT_EQ(rec->GetFieldText(76), "Dayton");
    EXPECT_EQ(rec->GetFieldText(75), Blank12);
}

TEST_F(MainRecTest, CurrencyInUnitedStatesFormat)
{
    struct Case { double amount; const char* text; };
    const Case cases[] = {
        {0, "$0.00"}, {1234.5, "$1,234.50"}, {-5, "($5.00)"}, {999.999, "$1,000.00"},
        {1234567.891, "$1,234,567.89"}, {123456789012.34, "$123,456,789,012.00"},
        // Half a cent rounds up, on the decimal digits rather than the binary value.
        {0.125, "$0.13"}, {2.675, "$2.68"}, {-1.005, "($1.01)"}, {0.005, "$0.01"}, {0.0049, "$0.00"},
        {999999.995, "$1,000,000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMainRecord::FormatCurrency(c.amount), c.text) << c.amount;
}

TEST_F(MainRecTest, DefaultsAndInsertFilePaths)
{
    const TUserBlock& u = rec->UserBlock;
    EXPECT_EQ(u.DateOfBirth, today);
    EXPECT_EQ(u.Male, 1);
    EXPECT_TRUE(u.FirstName.Empty() && u.UserSSN.Empty());
    EXPECT_EQ(rec->ScratchBlock.DateMailed, today);
    EXPECT_EQ(rec->ScratchBlock.TmpDate3, today);
    EXPECT_EQ(rec->ScratchBlock.TmpCurrency1, 0.0);
    const std::string zeros(sizeof(TPartyBlock), '\0');
    EXPECT_EQ(std::memcmp(&rec->PartyBlock, zeros.data(), zeros.size()), 0);

    EXPECT_EQ(rec->GetInsertFilePath(93), "C:\\Users\\Data\\kVoxTmp1.TXT");
    EXPECT_EQ(rec->GetInsertFilePath(97), "C:\\Users\\Data\\kVoxTmp5.TXT");
    EXPECT_EQ(rec->GetInsertFilePath(98), "C:\\Users\\Data\\kVoxTmp$.TXT");
    EXPECT_EQ(rec->GetInsertFilePath(92), "");
    EXPECT_EQ(rec->GetInsertFilePath(99), "");
    EXPECT_TRUE(InsertFileCodes.Contains(93) && InsertFileCodes.Contains(98));
    EXPECT_FALSE(InsertFileCodes.Contains(92) || InsertFileCodes.Contains(99));
}

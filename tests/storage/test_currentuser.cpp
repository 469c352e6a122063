/*
 * Checks how the current user passes between the settings, the record in memory, the user table
 * and the work files that hold the long texts. SetUp fills IniData, Start makes the record and
 * opens the table, and a load then either takes over the user's row or adds one. Results are
 * compared with byte images built by Text and LE, which pin the layout of the stored blocks. To
 * see what was really stored, the tests read the table from outside the record, and for that the
 * program's own table is closed first and opened again before its next use.
 */
#include "TablesFixture.h"

#include "platform/dbf/Table.h"
#include "platform/vcl/Screen.h"
#include "storage/MainRec.h"

#include <QFileInfo>
#include <cstring>

using storagetest::TablesTest;
using storagetest::Hex;
using testsupport::TempDir;

namespace {

// The work files expected after a start and gone after DoneMainRec. The first five are saved as
// memos of the user's row, while the one with the dollar sign is scratch text that ResetTemporary
// blanks.
const char* const WorkFiles[] = {"kVoxTmp1.TXT", "kVoxTmp2.TXT", "kVoxTmp3.TXT",
                                 "kVoxTmp4.TXT", "kVoxTmp5.TXT", "kVoxTmp$.TXT"};

// A length byte, the characters, then zeros up to capacity + 1 bytes: Text(19, "Fred") is 04, the
// four letters and 15 zeros, 20 bytes in all. The text has to fit the capacity, because replace
// would otherwise make the result longer and shift whatever is appended after it.
std::string Text(int capacity, const std::string& s)
{
    std::string out(capacity + 1, '\0');
    out[0] = static_cast<char>(s.size());
    out.replace(1, s.size(), s);
    return out;
}

// Low byte first, so LE(0x1234, 4) gives 34 12 00 00. Bits above the requested number of bytes are
// dropped.
std::string LE(std::uint32_t v, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i, v >>= 8)
        out += static_cast<char>(v & 0xFF);
    return out;
}

// A stored memo as the outside reader sees it, in hexadecimal.
std::string PerlMemo(const QString& dbf, int row, const char* field)
{
    // Hexadecimal output keeps zero bytes and line ends intact on the way through the pipe. If
    // Perl or the module fails, the output is empty and the caller's comparison fails. Rows count
    // from 0 here, whereas dbf::Table counts them from 1.
    QProcess p;
    p.start(QStringLiteral("perl"),
            {QStringLiteral("-MXBase"), QStringLiteral("-e"),
             QStringLiteral("my $t = XBase->new($ARGV[0]) or die; my $h = $t->get_record_as_hash($ARGV[1]);"
                            "print unpack('H*', $h->{$ARGV[2]} // '')"),
             dbf, QString::number(row), QString::fromLatin1(field)});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

class CurrentUserTest : public TablesTest {
protected:
    void SetUp() override
    {
        TablesTest::SetUp();
        IniData = new TIniFileData;
        SetIni("Fred", "M", "Lee", DMYtoStDate(7, 3, 1961, 1910));
    }
    void SetIni(const char* f, const char* m, const char* l, TDayNumber dob)
    {
        IniData->FirstName = f;
        IniData->MiddleName = m;
        IniData->LastName = l;
        IniData->DateOfBirth = dob;
    }
    // Kept apart from SetUp so that a test can first put rows into the table or change the
    // settings. Tests of InitMainRec itself do not call it.
    void Start()
    {
        MainRecord = new TMainRecord;
        OpenUsers();
    }
    // The stored memos, read after the program let go of the table.
    std::string Stored(const std::string& name, const char* field)
    {
        // The program's table is closed for the direct read and opened again before returning, so
        // a caller can go on saving but must not count on the old row position. A missing row
        // gives the text "<no row>", which makes a failed comparison readable.
        CloseUserTable();
        dbf::Table t;
        t.Open(QDir(users()).filePath(QStringLiteral("kVoxUser.DBF")), true, true);
        t.SetOrder(0);
        const std::string bytes = t.Seek(name) ? t.GetMemo(t.FieldIndex(field)) : "<no row>";
        t.Close();
        OpenUserTable();
        return bytes;
    }
    QString Dbf() const { return QDir(users()).filePath(QStringLiteral("kVoxUser.DBF")); }
};

}  // namespace

TEST_F(CurrentUserTest, ANewUserIsAddedAtOnceWithTheGoldenBlocks)
{
    Start();
    for (const char* f : WorkFiles)
        EXPECT_EQ(TempDir::read(userFile(f)), " ") << f;
    MainRecord->LoadCurrentUser();
    EXPECT_TRUE(MainRecord->NewUser);
    EXPECT_TRUE(MainRecord->IsModified());
    CloseUserTable();

    // The offsets add up to the whole block: three names of 20 bytes make 60, 142 zeros lead to
    // the birth date at 202, 29 zeros follow its four bytes, and the last byte, at 235, is 1.
    std::string user = Text(19, "Fred") + Text(19, "M") + Text(19, "Lee") + std::string(142, '\0')
                       + LE(static_cast<std::uint32_t>(DMYtoStDate(7, 3, 1961, 1910)), 4)
                       + std::string(2 + 15 + 12, '\0') + '\x01';
    ASSERT_EQ(user.size(), 236u);
    EXPECT_EQ(PerlMemo(Dbf(), 0, "M_USERREC1"), Hex(user));
    EXPECT_EQ(PerlMemo(Dbf(), 0, "M_USERREC2"), Hex(std::string(1011, '\0')));
    for (const char* memo : {"M_RTFMEMO1", "M_RTFMEMO5"})
        EXPECT_EQ(PerlMemo(Dbf(), 0, memo), "20");
    EXPECT_EQ(PerlMemo(Dbf(), 0, "C_FULLNAME"), Hex("Fred M Lee"));
}

// The row and the settings disagree on purpose, in the case of the names and in the birth date, to
// show that the stored values win. The row's date is written month first, so 01/02/1950 is 2
// January.
TEST_F(CurrentUserTest, AKnownUserGetsTheStoredCaseBirthDateAndLongTexts)
{
    AddRow("fred", "lee", {QStringLiteral("MiddleName=M"), QStringLiteral("DateOfBirth=01/02/1950"),
                           QStringLiteral("NameOfParty2=Jane Doe"), QStringLiteral("Party2AddrZip=12345-    ")});
    Start();
    // A long text in the row, as another session stored it.
    UserApollo->Seek("FRED M LEE");
    const std::string text = "Line 1\r\nLine 2 \xe9\r\n";
    UserTable->Edit();
    UserApollo->PutBlob("M_RTFMEMO4", text.data(), text.size());
    UserTable->Post();

    MainRecord->LoadCurrentUser();
    EXPECT_FALSE(MainRecord->NewUser);
    EXPECT_EQ(MainRecord->GetUserFullName(), "fred M lee");
    EXPECT_EQ(MainRecord->UserBlock.DateOfBirth, DMYtoStDate(2, 1, 1950, 1910));
    EXPECT_EQ(MainRecord->PartyBlock.NameOfParty2.Str(), "Jane Doe");
    EXPECT_EQ(TempDir::read(userFile("kVoxTmp4.TXT")), text);
    EXPECT_TRUE(MainRecord->UserModified);  // the settings' names differed from the cleared block

    // The party block as stored, to the byte.
    std::string party(1011, '\0');
    // Nine bytes are the length 8 and "Jane Doe"; the six at 670 are the length 5 and "12345". The
    // ZIP code was given as "12345-    ", so this also proves that the dash and the blanks of an
    // empty extension are not stored.
    party.replace(120, 9, Text(59, "Jane Doe").substr(0, 9));
    party.replace(670, 6, Text(10, "12345").substr(0, 6));
    EXPECT_EQ(Stored("FRED M LEE", "M_USERREC2"), party);

    SetIni("Other", "", "Person", 0);
    MainRecord->LoadCurrentUser();  // a second call changes nothing
    EXPECT_EQ(MainRecord->GetUserFullName(), "fred M lee");
}

// The full name is the key of a row, so saving under a changed name adds a row, and a later save
// under the same name updates that row: the count goes to 2 and stays there.
TEST_F(CurrentUserTest, ANewLastNameSavesANewRowAndLeavesTheOldOne)
{
    AddRow("Fred", "Lee", {QStringLiteral("MiddleName=M"), QStringLiteral("UserAddrCity=Austin")});
    Start();
    MainRecord->LoadCurrentUser();
    const std::string oldUser = Stored("FRED M LEE", "M_USERREC1");
    // The text goes straight into the work file without telling the record, because a save takes
    // the long texts from the disk.
    QFile f(userFile("kVoxTmp1.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("charges");
    f.close();
    MainRecord->SetLastName("Smith");
    MainRecord->SaveCurrentUser();
    EXPECT_FALSE(MainRecord->IsModified());
    EXPECT_EQ(UserApollo->RecCount(), 2);
    EXPECT_EQ(Stored("FRED M LEE", "M_USERREC1"), oldUser);
    EXPECT_EQ(Stored("FRED M SMITH", "M_RTFMEMO1"), "charges");
    EXPECT_EQ(Stored("FRED M SMITH", "M_USERREC1").substr(100, 7), Text(31, "Austin").substr(0, 7));

    MainRecord->SetUserAddrCity("Boston");
    MainRecord->SaveCurrentUser();
    EXPECT_EQ(UserApollo->RecCount(), 2);
    EXPECT_EQ(Stored("FRED M SMITH", "M_USERREC1").substr(100, 7), Text(31, "Boston").substr(0, 7));
    EXPECT_EQ(Stored("FRED M LEE", "M_USERREC1"), oldUser);
}

TEST_F(CurrentUserTest, OnlyTheChangedBlockIsWrittenAndUnsetFieldsSurvive)
{
    Start();
    // A row whose party block holds addresses no setter of ours writes.
    std::string user(236, '\0'), party(1011, '\0');
    std::memcpy(user.data(), Text(19, "Fred").data(), 20);
    std::memcpy(user.data() + 20, Text(19, "M").data(), 20);
    std::memcpy(user.data() + 40, Text(19, "Lee").data(), 20);
    // Each byte gets the low eight bits of i * 7, for example 4767 at i = 681, which is 9F.
    // Neighbours differ, so bytes that were cleared or moved by a save would show.
    for (int i = 681; i < 1011; ++i)
        party[i] = static_cast<char>(i * 7);
    AddUser("Fred M Lee", user.data(), party.data(), "kVoxTmp1.TXT", "kVoxTmp2.TXT", "kVoxTmp3.TXT",
            "kVoxTmp4.TXT", "kVoxTmp5.TXT", UserDataFolder);
    MainRecord->LoadCurrentUser();
    // With this flag still set from the load, the save would have cause to write the user block
    // too, and the pointer check at the end would prove nothing.
    MainRecord->UserModified = false;  // as after a save
    CloseUserTable();
    dbf::Table raw;
    raw.Open(Dbf(), true, true);
    // GetString on a memo field gives the pointer held in the row, not the memo's text. Comparing
    // contents would miss a rewrite with the same bytes.
    const std::string userPointer = raw.GetString(raw.FieldIndex("M_USERREC1"));
    raw.Close();
    OpenUserTable();

    MainRecord->SetNameOfParty2("Jane Doe");
    MainRecord->SaveCurrentUser();
    EXPECT_FALSE(MainRecord->PartyModified);
    const std::string stored = Stored("FRED M LEE", "M_USERREC2");
    std::string expected = party;
    expected.replace(120, 9, Text(59, "Jane Doe").substr(0, 9));
    EXPECT_EQ(stored, expected);
    CloseUserTable();
    raw.Open(Dbf(), true, true);
    EXPECT_EQ(raw.GetString(raw.FieldIndex("M_USERREC1")), userPointer);  // not rewritten
}

TEST_F(CurrentUserTest, ResetTemporaryAndTheEndOfTheProgram)
{
    Start();
    MainRecord->SetTmpName1("Someone");
    MainRecord->ScratchBlock.DateMailed = 0;
    QFile f(userFile("kVoxTmp$.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("grounds");
    f.close();
    MainRecord->ResetTemporary();
    EXPECT_EQ(TempDir::read(userFile("kVoxTmp$.TXT")), " ");
    EXPECT_TRUE(MainRecord->ScratchBlock.TmpName1.Empty());
    // The reset does not leave the mailing date at zero but sets it to the current day.
    EXPECT_EQ(MainRecord->ScratchBlock.DateMailed, today);
    QFile::remove(userFile("kVoxTmp3.TXT"));  // a missing one is no error
    DoneMainRec();
    for (const char* w : WorkFiles)
        EXPECT_FALSE(QFile::exists(userFile(w))) << w;
}

// The work files depend on the user table: without it the start creates none and the end deletes
// none, so a file already there keeps its text.
TEST_F(CurrentUserTest, WithoutTheUserTableNoWorkFileIsTouched)
{
    UserTableFound = false;
    QFile f(userFile("kVoxTmp2.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept");
    f.close();
    InitMainRec();
    EXPECT_FALSE(QFile::exists(userFile("kVoxTmp1.TXT")));
    DoneMainRec();
    EXPECT_EQ(TempDir::read(userFile("kVoxTmp2.TXT")), "kept");
}

// Either all the work files are made or none stay: the ones already created are removed again,
// MainRecord stays null, and the folder in the way is left alone.
TEST_F(CurrentUserTest, AWorkFileThatCannotBeMadeLeavesNoneOfTheOthers)
{
    // A folder where the fourth work file should be.
    ASSERT_TRUE(QDir(users()).mkdir(QStringLiteral("kVoxTmp3.TXT")));
    EXPECT_THROW(InitMainRec(), EInOutError);
    EXPECT_EQ(MainRecord, nullptr);
    for (const char* f : WorkFiles) {
        if (std::strcmp(f, "kVoxTmp3.TXT") != 0) {
            EXPECT_FALSE(QFile::exists(userFile(f))) << f;
        }
    }
    EXPECT_TRUE(QFileInfo(userFile("kVoxTmp3.TXT")).isDir());
}

TEST_F(CurrentUserTest, AFailedSaveRestoresTheCursorAndKeepsTheFlags)
{
    Start();
    MainRecord->LoadCurrentUser();
    MainRecord->SetNameOfParty2("Jane");
    // Closing the table makes the save fail. Both flags must outlive the error, or a later save
    // would take the changes for already stored.
    CloseUserTable();
    Screen->SetCursor(crDefault);
    EXPECT_THROW(MainRecord->SaveCurrentUser(), EDatabaseError);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_TRUE(MainRecord->UserModified);
    EXPECT_TRUE(MainRecord->PartyModified);
}

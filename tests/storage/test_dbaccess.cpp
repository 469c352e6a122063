/*
 * Checks the forms and user tables through the global functions and objects the program itself
 * uses, against real files on the disk. A table is created, opened, worked on, closed and freed in
 * that order, and several tests break the order on purpose to pin down the error that follows.
 * Templates and long texts travel between memo fields and files in the user folder, while
 * fixed-size blocks travel between memo fields and the caller's buffers. FormsTable, UserTable,
 * UserApollo, StartingUp and Screen are shared state, so what one step leaves in them decides what
 * the next one sees.
 */
#include "TablesFixture.h"

#include "components/ABCExcep.h"
#include "platform/dbf/Table.h"
#include "platform/vcl/Screen.h"
#include "storage/FieldBit.h"
#include "storage/MainRecBlocks.h"
#include "support/fulldisk/FullDisk.h"

#include <cstring>
#include <functional>

using storagetest::TablesTest;
using testsupport::TempDir;

namespace {

// Reads the template from the source tree, so a fetched file is compared with what went into the
// table and not with another copy out of it.
std::string Template(const char* name)
{
    return TempDir::read(testsupport::sourcePath(QStringLiteral("content/templates/") + QString::fromLatin1(name)));
}

}  // namespace

TEST_F(TablesTest, FetchFormFindsALowerCaseNameAndCopiesTheTemplateUnchanged)
{
    OpenForms();
    TFieldBits bits;
    const std::string work = UserDataFolder + "kVoxPrn$.RTF";
    ASSERT_TRUE(FetchForm("m&dprenup2", bits.Buffer, work));
    EXPECT_EQ(TempDir::read(userFile("kVoxPrn$.RTF")), Template("prenup2.rtf"));
    // Control bits from the manifest; field bits from the tags it holds.
    EXPECT_TRUE(bits.IsSet(CodeCoverTop) && bits.IsSet(CodeInitialsFooter));
    // The two control bits checked above are therefore the only ones set.
    EXPECT_EQ(bits.CountControlBits(), 2);
    EXPECT_TRUE(bits.IsSet(0) && bits.IsSet(13) && bits.IsSet(53));

    // Not found: bits and file stay as they were.
    std::uint8_t before[16];
    // The copy is taken while the bits from the successful fetch are still set; with an empty
    // mask, a fetch that wrongly cleared it would go unnoticed.
    std::memcpy(before, bits.Buffer, 16);
    // M&DPRENUP is only the beginning of the stored name M&DPRENUP2, so the search must compare
    // whole names.
    EXPECT_FALSE(FetchForm("M&DPRENUP", bits.Buffer, UserDataFolder + "other.rtf"));
    EXPECT_EQ(std::memcmp(before, bits.Buffer, 16), 0);
    EXPECT_FALSE(QFile::exists(userFile("other.rtf")));
    // The template cannot be written: false, after the bits were read.
    bits.Clear();
    // The mask was cleared just before, so the cover bit seen afterwards can only come from this
    // call: the row is read first and the file is written second.
    EXPECT_FALSE(FetchForm("M&DCOMMLAW", bits.Buffer, UserDataFolder + "no/such/folder.rtf"));
    EXPECT_TRUE(bits.IsSet(CodeCoverTop));
}

TEST_F(TablesTest, AFailedOpenRaisesTheTableOpenErrorAndLeavesTheTableClosed)
{
    // The DBF stays in place and only its index goes, so the open fails partway and not for want
    // of a table.
    QFile::remove(QDir(data()).filePath(QStringLiteral("Pelmora4.CDX")));
    vcl::testing::Recorder recorder;
    StartingUp = true;
    Screen->SetCursor(crDefault);
    CreateFormsTable(nullptr, true, false);
    try {
        OpenFormsTable(4);
        FAIL() << "opened without its index";
    } catch (const EDbfOpenError& e) {
        EXPECT_EQ(e.Message(), "Unable to open " + DataFolder + "Pelmora4.DBF"
                                   + "  Usually caused by a dirty CD-ROM disc or drive.");
        EXPECT_STREQ(e.ClassName(), "EDbfOpenError");
        // The error raised is EDbfOpenError, but it carries the class and text of the engine's
        // error that caused it, so the cause is not lost behind the CD-ROM message.
        EXPECT_EQ(e.SysClass, "EDatabaseError");
        EXPECT_FALSE(e.SysMsg.empty());
        EXPECT_EQ(e.SysAddr.size(), 8u);
    }
    // The table object outlives the failed open and keeps its names; only the open flag is false.
    EXPECT_FALSE(FormsTableOpen);
    EXPECT_EQ(FormsTable->TableName(), "Pelmora4");
    EXPECT_EQ(FormsTable->IndexName(), "FORMNAMES");
    EXPECT_EQ(Screen->Cursor(), crDefault);
    TFieldBits bits;
    try {
        // A closed table raises here; a false answer is kept for a form that is not found or a
        // file that cannot be written.
        FetchForm("M&DCOMMLAW", bits.Buffer, UserDataFolder + "x.rtf");
        FAIL() << "a closed table was read";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Cannot perform this operation on a closed dataset");
    }
    // Closing must be harmless for a table that never opened, since this one is closed after its
    // failed open.
    CloseFormsTable();
    FreeFormsTable();
    EXPECT_EQ(FormsTable, nullptr);

    // The other table is not affected, and an open while starting shows the hourglass.
    OpenUsers();
    EXPECT_TRUE(UserTableOpen);
    // StartingUp is still true from above. A successful open leaves the hourglass showing, whereas
    // the failed one ended with the default cursor, so the test puts it back itself.
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    Screen->SetCursor(crDefault);
}

TEST_F(TablesTest, ASecondOpenOfTheUserTableFails)
{
    OpenUsers();
    TTable other(nullptr);
    other.SetDatabaseName(users());
    other.SetTableName("kVoxUser");
    other.SetExclusive(true);
    EXPECT_THROW(other.Open(), EDatabaseError);
    TTable wrongTag(nullptr);
    // The first table is closed before the wrong tag is tried; otherwise the open could fail
    // because the table is in use and prove nothing about the tag.
    CloseUserTable();
    wrongTag.SetDatabaseName(users());
    wrongTag.SetTableName("kVoxUser");
    wrongTag.SetIndexName("NOSUCHTAG");
    EXPECT_THROW(wrongTag.Open(), EDatabaseError);
    EXPECT_FALSE(wrongTag.Active());
}

TEST_F(TablesTest, UserRowsAreFoundWithoutRegardToCaseAndKeepTheNameAsWritten)
{
    OpenUsers();
    // The blocks start out filled, so the zeros expected after loading an unknown user show that
    // LoadUser cleared them and did not just leave them alone.
    std::string user(UserBlockSize, 'u'), party(PartyBlockSize, '\0');
    party[0] = 3;
    EXPECT_FALSE(FindUser("Fred Lee"));  // empty table
    LoadUser("Fred Lee", user.data(), party.data(), "kVoxTmp1.TXT", "kVoxTmp2.TXT", "kVoxTmp3.TXT",
             "kVoxTmp4.TXT", "kVoxTmp5.TXT", UserDataFolder);
    EXPECT_EQ(user, std::string(UserBlockSize, '\0'));
    EXPECT_EQ(party, std::string(PartyBlockSize, '\0'));
    EXPECT_EQ(TempDir::read(userFile("kVoxTmp5.TXT")), " ");

    QFile::remove(userFile("kVoxTmp3.TXT"));  // missing long text: created blank
    QFile f(userFile("kVoxTmp2.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("line one\r\nline two\r\n");
    f.close();
    user.assign(UserBlockSize, '\x01');
    // A zero byte in the middle of the block shows that it is stored by its length: text handling
    // that stops at a zero would keep only the first five bytes.
    user[5] = '\0';
    AddUser("Fred M Lee", user.data(), party.data(), "kVoxTmp1.TXT", "kVoxTmp2.TXT", "kVoxTmp3.TXT",
            "kVoxTmp4.TXT", "kVoxTmp5.TXT", UserDataFolder);
    EXPECT_EQ(TempDir::read(userFile("kVoxTmp3.TXT")), " ");
    EXPECT_TRUE(FindUser("FRED m lee"));
    EXPECT_FALSE(FindUser("Fred M"));  // the beginning of a name is not the name
    SaveUserRec1("Nobody", user.data());  // not found: nothing written, nothing raised

    std::string u2(UserBlockSize, '\0'), p2(PartyBlockSize, '\0');
    // The row is loaded into files of other names, so their contents must come from the memos and
    // cannot be left over from the files that were added.
    LoadUser("fred m lee", u2.data(), p2.data(), "a1.TXT", "a2.TXT", "a3.TXT", "a4.TXT", "a5.TXT",
             UserDataFolder);
    EXPECT_EQ(u2, user);
    EXPECT_EQ(p2, party);
    EXPECT_EQ(TempDir::read(userFile("a2.TXT")), "line one\r\nline two\r\n");
    EXPECT_EQ(TempDir::read(userFile("a3.TXT")), " ");
    EXPECT_EQ(UserTable->Engine().GetString(UserTable->Engine().FieldIndex("C_FULLNAME")), "Fred M Lee");
}

TEST_F(TablesTest, BlankFilesHoldOneBlank)
{
    const std::string path = UserDataFolder + "blank.TXT";
    QFile f(userFile("blank.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(std::string(5000, 'z').c_str());
    f.close();
    EnsureFile(path);  // exists: kept
    // The 5000 bytes also serve the next check: CreateBlankFile must cut the old contents off, not
    // just overwrite the first byte.
    EXPECT_EQ(TempDir::read(userFile("blank.TXT")).size(), 5000u);
    CreateBlankFile(path);
    EXPECT_EQ(TempDir::read(userFile("blank.TXT")), " ");
    EXPECT_THROW(CreateBlankFile(UserDataFolder + "missing/folder/file.TXT"), EInOutError);
}

TEST_F(TablesTest, RowOperationsOnAnUnopenedTableRaiseTheClosedDatasetError)
{
    // Creates the table object without opening it, so the calls below reach a real but closed
    // table.
    CreateUserTable(nullptr, true, false);
    std::string user(UserBlockSize, '\0');
    for (auto op : std::initializer_list<std::function<void()>>{
             [] { SeekUser("A B"); }, [] { UserApollo->Insert(); }, [] { UserTable->Edit(); },
             [&] { SaveUserRec1("A B", user.data()); }}) {
        try {
            op();
            // ADD_FAILURE lets the loop go on to the remaining operations, where FAIL would leave
            // the test at the first one.
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_STREQ(e.what(), "Cannot perform this operation on a closed dataset");
        }
    }
    OpenUserTable();
    // The table is open and a row is begun, so the errors below can only be about the unknown
    // field names.
    UserApollo->Insert();
    EXPECT_THROW(UserApollo->Replace("C_NOSUCH", 1024, "x"), EDatabaseError);
    try {
        UserApollo->PutBlob("M_NOSUCH", user.data(), 4);
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'M_NOSUCH' not found");
    }
}

TEST_F(TablesTest, GetBlobNeverWritesPastItsBuffer)
{
    OpenUsers();
    UserApollo->Insert();
    UserApollo->Replace("C_FULLNAME", 1024, "Long Block");
    const std::string big(5000, 'b');
    UserApollo->PutBlob("M_USERREC1", big.data(), big.size());
    UserTable->Post();
    // Eight guard bytes follow the space GetBlob is told of. The memo holds 5000 bytes, more than
    // that space, so the call must stop at UserBlockSize, return that count and leave the guard
    // bytes as they were.
    std::string buffer(UserBlockSize + 8, 'g');
    EXPECT_EQ(UserApollo->GetBlob("M_USERREC1", buffer.data(), UserBlockSize), std::size_t(UserBlockSize));
    EXPECT_EQ(buffer, std::string(UserBlockSize, 'b') + std::string(8, 'g'));
}

TEST_F(TablesTest, AnAddThatFailsMidwayLeavesNoHalfRowAndTheUserCanBeAddedAgain)
{
    OpenUsers();
    const std::string user(UserBlockSize, 'u'), party(PartyBlockSize, 'p');
    auto add = [&] {
        AddUser("Fred M Lee", user.data(), party.data(), "kVoxTmp1.TXT", "kVoxTmp2.TXT", "kVoxTmp3.TXT",
                "kVoxTmp4.TXT", "kVoxTmp5.TXT", UserDataFolder);
    };
    // The third long text cannot be read: the add fails after the name,
    // the blocks and two memos were given.
    QFile::remove(userFile("kVoxTmp3.TXT"));
    // A folder takes the place of the long text. Removing the file would not be enough, because
    // AddUser makes a missing long text as a blank file and goes on.
    ASSERT_TRUE(QDir().mkpath(userFile("kVoxTmp3.TXT")));
    EXPECT_THROW(add(), EInOutError);
    EXPECT_EQ(UserApollo->RecCount(), 0);
    EXPECT_FALSE(FindUser("Fred M Lee"));
    EXPECT_EQ(TempDir::read(userFile("kVoxUser.FPT")).size(), 512u);  // no memo was written

    ASSERT_TRUE(QDir().rmdir(userFile("kVoxTmp3.TXT")));
    add();
    // Closing and opening again makes the checks read what reached the disk, not what the open
    // table still holds.
    CloseUserTable();
    OpenUserTable();
    EXPECT_EQ(UserApollo->RecCount(), 1);
    ASSERT_TRUE(FindUser("Fred M Lee"));
    EXPECT_EQ(UserApollo->GetBlobBytes("M_USERREC2"), party);
    // The folder is gone and no file took its place, so the second add made the third text itself,
    // as one blank.
    EXPECT_EQ(UserApollo->GetBlobBytes("M_RTFMEMO3"), " ");
}

// Every kind of write a work file has: a long text loaded from the row, a
// blank file, and the template fetched into the generator's work file.
// Each is written whole without a sync (a work file is made anew at each
// use); on a full disk at every write point, and with no room or 4 KiB,
// it replaces the old file whole or leaves it byte for byte. The blank
// file that could not be made says so, the fetch answers false, the load
// (which is not told) goes on.
TEST_F(TablesTest, WorkFilesOnAFullDiskAreWrittenWholeOrLeftAsTheyWere)
{
    using namespace testsupport;
    OpenUsers();
    OpenForms();
    std::string list;
    // Lines are added until the text reaches 6000 bytes: it ends with creditor 143 at 6041 bytes.
    // That is more than the 4096 bytes of room tried below, so this text cannot fit there, while
    // the one-byte blank file can.
    for (int n = 1; list.size() < 6000; ++n)
        list += "Creditor " + std::to_string(n) + ", 12 Main Street, Springfield\r\n";
    const QString longText = userFile("kVoxTmp3.TXT");
    QFile f(longText);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(list.data(), static_cast<qint64>(list.size()));
    f.close();
    std::string user(UserBlockSize, '\0'), party(PartyBlockSize, '\0');
    AddUser("Fred Lee", user.data(), party.data(), "kVoxTmp1.TXT", "kVoxTmp2.TXT", "kVoxTmp3.TXT",
            "kVoxTmp4.TXT", "kVoxTmp5.TXT", UserDataFolder);
    const std::string old = "What the file held before.\r\n";
    TFieldBits bits;

    struct Write {
        const char* what;
        const char* file;
        std::function<std::string()> run;  // what it reported
        std::string bytes;                 // the whole new file
        std::string message;               // the error it reports; empty: not told
    } const writes[] = {
        {"the row's long text", "kVoxTmp3.TXT",
         [&] {
             LoadUser("Fred Lee", user.data(), party.data(), "kVoxTmp1.TXT", "kVoxTmp2.TXT", "kVoxTmp3.TXT",
                      "kVoxTmp4.TXT", "kVoxTmp5.TXT", UserDataFolder);
             return std::string();
         },
         list, ""},
        {"a blank file", "kVoxTmp3.TXT",
         [&] {
             try {
                 CreateBlankFile(UserDataFolder + "kVoxTmp3.TXT");
             } catch (const EInOutError& e) {
                 return e.Message();
             }
             return std::string();
         },
         " ", "Unable to create file " + UserDataFolder + "kVoxTmp3.TXT: No space left on device"},
        {"the fetched template", "kVoxPrn$.RTF",
         [&] {
             return FetchForm("M&DPRENUP2", bits.Buffer, UserDataFolder + "kVoxPrn$.RTF") ? std::string()
                                                                                           : "not fetched";
         },
         Template("prenup2.rtf"), "not fetched"},
    };
    for (const Write& w : writes) {
        const QString file = userFile(w.file);
        // Puts the old contents back; each case needs this, since the one before may have replaced
        // the file.
        auto put = [&] {
            QFile back(file);
            ASSERT_TRUE(back.open(QIODevice::WriteOnly | QIODevice::Truncate));
            back.write(old.data(), static_cast<qint64>(old.size()));
        };
        put();
        // Listed after the old file is put back, because kVoxPrn$.RTF does not exist before that.
        // Any temporary file left behind later shows up as a difference from this list.
        const QStringList folder = FilesIn(users());
        const std::vector<std::string> points = WritePointsOf(w.file, [&] { EXPECT_EQ(w.run(), "") << w.what; });
        // The exact list also shows that no sync is made, and its length sets how many points are
        // made to fail below.
        EXPECT_EQ(points, (std::vector<std::string>{"write", "close", "rename"})) << w.what;
        for (const FullDiskCase& c : FullDiskCases(static_cast<long>(points.size()), {0, 4096})) {
            put();
            SaveOnFullDisk save;
            {
                // The inner block limits the full disk to the write itself; Failed is asked before
                // it ends, and the file and folder are read after it.
                FullDisk disk(w.file, c);
                save.Error = w.run();
                save.Failed = disk.Failed();
            }
            save.Bytes = TempDir::read(file);
            save.Folder = FilesIn(users());
            if (w.message.empty()) {  // not told: the file tells
                EXPECT_EQ(save.Error, "") << w.what;
                // LoadUser reports nothing, so the disk's own record of a failure stands in for
                // the message, and the same check then serves all three writes.
                save.Error = save.Failed ? "failed" : "";
            }
            EXPECT_TRUE(KeptOrWholeNew(save, old, w.bytes, w.message.empty() ? "failed" : w.message, folder))
                << w.what << ", " << c.Name();
        }
    }
}

#include "TablesFixture.h"

#include "platform/winpath/WinPath.h"
#include "storage/FieldBit.h"

using storagetest::RunContent;
using storagetest::TablesTest;
using testsupport::TempDir;

namespace {

QStringList FormsArgs(const TempDir& dir)
{
    return {QStringLiteral("forms"), QStringLiteral("--templates"), dir.path(), QStringLiteral("--manifest"),
            dir.file(QStringLiteral("manifest.tsv")), QStringLiteral("--out"), dir.file(QStringLiteral("out"))};
}

}  // namespace

TEST(ContentBuilder, BadManifestsAndTemplatesAreRefusedNamingTheFile)
{
    struct Case { const char* manifest; const char* says; };
    const Case cases[] = {
        {"A\tone.rtf\n", "manifest.tsv line 1: expected form name"},
        {"# forms\nTOOLONGNAME12\tone.rtf\t-\n", "manifest.tsv line 2: form name must have 1 to 11"},
        {"A\tone.rtf\t-\na\tone.rtf\t-\n", "manifest.tsv line 2: form name a appears twice"},
        {"A\tone.rtf\t119\n", "manifest.tsv line 1: control bit \"119\""},
        {"A\tone.rtf\t120,x\n", "manifest.tsv line 1: control bit \"x\""},
        {"# nothing\n", "manifest.tsv: no forms listed"},
        {"A\tmissing.rtf\t-\n", "Cannot read "},
        // Both separators name folders; the message prints one kind.
        {"A\tsub\\missing.rtf\t-\n", "/sub/missing.rtf"},
        {"A\tone.rtf\t-\nB\tpicture.bmp\t-\n", "picture.bmp: not an RTF document or plain text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        TempDir dir;
        dir.write(QStringLiteral("one.rtf"), "{\\rtf1 [UserFullName]}");
        dir.write(QStringLiteral("picture.bmp"), std::string("BM\x36\x00\x00\x00\x00\x00\xff\x01", 10));
        dir.write(QStringLiteral("manifest.tsv"), c.manifest);
        std::string err;
        EXPECT_EQ(RunContent(FormsArgs(dir), &err), 1);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(err.find('\\'), std::string::npos) << err;
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("out/Pelmora4.DBF"))));
    }
    std::string err;
    EXPECT_EQ(RunContent({QStringLiteral("forms"), QStringLiteral("--out")}, &err), 2);
    EXPECT_NE(err.find("usage:"), std::string::npos);
}

TEST_F(TablesTest, FieldBitsComeFromTheTagsATemplateHoldsInAnyCase)
{
    dir.write(QStringLiteral("t.rtf"), "{\\rtf1 [useraddrcity] [USERADDRSTATELONG] [InsertRtf_TMP]"
                                       " [Letterhead] [NoSuchTag]}");
    dir.write(QStringLiteral("manifest.tsv"), "X&Y\tt.rtf\t125\n");
    QFile::remove(QDir(data()).filePath(QStringLiteral("Pelmora4.DBF")));
    ASSERT_EQ(RunContent({QStringLiteral("forms"), QStringLiteral("--templates"), dir.path(),
                          QStringLiteral("--manifest"), dir.file(QStringLiteral("manifest.tsv")),
                          QStringLiteral("--out"), data()}), 0);
    OpenForms();
    TFieldBits bits;
    ASSERT_TRUE(FetchForm("x&y", bits.Buffer, UserDataFolder + "t.rtf"));
    std::vector<int> codes;
    bits.ForEachFieldBit([&](std::uint8_t c, const std::string&) { codes.push_back(c); return true; });
    EXPECT_EQ(codes, (std::vector<int>{2, 4, 98}));  // not [UserAddrState]
    EXPECT_EQ(bits.FirstControlBit(), CodeAsIs);
    EXPECT_FALSE(FetchForm("M&DPRENUP1", bits.Buffer, UserDataFolder + "t.rtf"));  // table replaced
}

TEST_F(TablesTest, TheInstallFileLeadsTheLookupToTheUserTable)
{
    const QString windir = dir.file(QStringLiteral("windows"));
    ASSERT_EQ(RunContent({QStringLiteral("install-ini"), QStringLiteral("--windir"), windir,
                          QStringLiteral("--user-data"), users()}), 0);
    winpath::SetWindowsFolder(Bytes(windir));
    UserDataFolder.clear();
    UserTableFound = false;
    FindInstallation();
    winpath::ReloadSettings();
    EXPECT_TRUE(UserTableFound);
    EXPECT_EQ(UserDataFolder.substr(0, Bytes(users()).size()), Bytes(users()));
}

TEST(ContentBuilder, PlainTextAndRtfTemplatesAreTaken)
{
    TempDir dir;
    dir.write(QStringLiteral("one.rtf"), "\r\n{\\rtf1\\ansi [UserFullName]}");
    dir.write(QStringLiteral("two.txt"), "Dear [UserFullName],\r\n\tthis is \xe9 plain.\f\r\n");
    dir.write(QStringLiteral("manifest.tsv"), "A\tone.rtf\t-\nB\ttwo.txt\t-\n");
    std::string err;
    EXPECT_EQ(RunContent(FormsArgs(dir), &err), 0) << err;
}

TEST_F(TablesTest, UsersRefusesToReplaceAUserTableUnlessForced)
{
    AddRow("Fred", "Lee");
    const QStringList make{QStringLiteral("users"), QStringLiteral("--out"), users()};
    std::string err;
    EXPECT_EQ(RunContent(make, &err), 1);
    EXPECT_NE(err.find("kVoxUser.DBF already holds a user table; --force replaces it"), std::string::npos) << err;
    OpenUsers();
    EXPECT_EQ(UserApollo->RecCount(), 1);
    CloseUserTable();
    EXPECT_EQ(RunContent(make + QStringList{QStringLiteral("--force")}, &err), 0) << err;
    OpenUsers();
    EXPECT_EQ(UserApollo->RecCount(), 0);
}

TEST_F(TablesTest, AToolsTableOpenFailureGivesTheEnginesReasonOnASecondLine)
{
    struct Case { const char* what; const char* file; std::string bytes; const char* reason; };
    const Case cases[] = {
        {"index cut short", "kVoxUser.CDX", "short", "Index file is damaged (size)"},
        {"memo file missing", "kVoxUser.FPT", "", "No such file or directory"},
        {"table header damaged", "kVoxUser.DBF", std::string(40, '\x03'), "Table file is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RunContent({QStringLiteral("users"), QStringLiteral("--out"), users(), QStringLiteral("--force")}), 0);
        QFile::remove(userFile(c.file));
        if (!c.bytes.empty())
            dir.write(QStringLiteral("users/") + QString::fromLatin1(c.file), c.bytes);
        std::string err;
        EXPECT_EQ(RunContent({QStringLiteral("add-user"), QStringLiteral("--out"), users(), QStringLiteral("--first"),
                              QStringLiteral("A"), QStringLiteral("--last"), QStringLiteral("B")}, &err), 1);
        const std::size_t line = err.find('\n');
        ASSERT_NE(line, std::string::npos) << err;
        EXPECT_EQ(err.substr(0, line), "corvanta-content: Unable to open " + Bytes(users()) + "/kVoxUser.DBF"
                                           + "  Usually caused by a dirty CD-ROM disc or drive.");
        const std::string second = err.substr(line + 1);
        EXPECT_EQ(second.rfind("corvanta-content: ", 0), 0u) << second;
        EXPECT_NE(second.find(Bytes(users()) + "/" + c.file), std::string::npos) << second;
        EXPECT_NE(second.find(c.reason), std::string::npos) << second;
        EXPECT_EQ(err.find('\\'), std::string::npos) << err;
    }
}

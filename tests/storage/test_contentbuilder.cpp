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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        TempDir dir;
        dir.write(QStringLiteral("one.rtf"), "{\\rtf1 [UserFullName]}");
        dir.write(QStringLiteral("manifest.tsv"), c.manifest);
        std::string err;
        EXPECT_EQ(RunContent(FormsArgs(dir), &err), 1);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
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

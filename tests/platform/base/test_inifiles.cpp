/*
 * Exercises TIniFile against real files, each test in its own temporary folder. Reads are checked
 * for name matching, trimming, unquoting and defaults. Writes edit the existing text in place, so
 * the tests compare the file's bytes and then often read the value back through the same object. A
 * write that cannot be done must raise EIniFileException and, where a file was there, leave its
 * content as it was. The last test installs a path resolver that lives outside the object and must
 * be taken away again.
 */
#include "platform/base/IniFiles.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using testsupport::TempDir;

namespace {

// The same key stands in both sections with different values, so a lookup that ran past the end of
// its section would show.
const std::string Sample =
    "; settings\r\n"
    "[Quillmont]\r\n"
    "40714-6Long=C:\\Data\r\n"
    "  40712-2long =  E:\\Users\\Ann\\   \r\n"
    "Quoted=\"  padded  \"\r\n"
    "Single='x'\r\n"
    "Half=\"x\r\n"
    "Empty=\r\n"
    ";Hidden=1\r\n"
    "\r\n"
    "[Other]\r\n"
    "40714-6Long=wrong section\r\n";

}  // namespace

TEST(IniFiles, ReadsValuesTheWayTheProfileRoutinesDo)
{
    TempDir dir;
    // The object is made before the file is written, so the values have to come from the disk at
    // reading time.
    TIniFile ini(dir.fileBytes(QStringLiteral("QMT_LOG_.INI")));
    dir.write(QStringLiteral("QMT_LOG_.INI"), Sample);
    struct Case { const char* section; const char* key; const char* expected; };
    const Case cases[] = {
        {"Quillmont", "40714-6Long", "C:\\Data"},
        {"QUILLMONT", "40714-6LONG", "C:\\Data"},       // names match in any case
        {"Quillmont", "40712-2Long", "E:\\Users\\Ann\\"},  // blanks around trimmed
        {"Quillmont", "Quoted", "  padded  "},           // enclosing quotes removed
        {"Quillmont", "Single", "x"},
        {"Quillmont", "Half", "\"x"},
        {"Quillmont", "Empty", ""},
        {"Quillmont", ";Hidden", "dflt"},               // a comment is no key
        {"Quillmont", "Missing", "dflt"},
        {"Missing", "40714-6Long", "dflt"},
        {"Other", "40714-6Long", "wrong section"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
    // A key with nothing after the equals sign exists, although its value reads as empty.
    EXPECT_TRUE(ini.ValueExists("quillmont", "empty"));
    EXPECT_FALSE(ini.ValueExists("Quillmont", "Nope"));
}

TEST(IniFiles, AMissingFileReadsAsTheDefault)
{
    TempDir dir;
    TIniFile ini(dir.fileBytes(QStringLiteral("none.ini")));
    EXPECT_EQ(ini.ReadString("Corvanta", "FirstName", ""), "");
    // An empty result could also be an empty value; a second default proves that the default
    // itself comes back.
    EXPECT_EQ(ini.ReadString("Corvanta", "FirstName", "d"), "d");
    EXPECT_FALSE(ini.ValueExists("Corvanta", "FirstName"));
}

TEST(IniFiles, LongValuesAreCutTo1023Characters)
{
    TempDir dir;
    dir.write(QStringLiteral("a.ini"), "[S]\nK=" + std::string(1500, 'x') + "\n");
    TIniFile ini(dir.fileBytes(QStringLiteral("a.ini")));
    // Of the 1500 characters 1023 come back; the rest is dropped without an error.
    EXPECT_EQ(ini.ReadString("S", "K", ""), std::string(1023, 'x'));
}

TEST(IniFiles, WritingCreatesTheFileThenTheSectionThenTheKey)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("Dravik.ini"));
    TIniFile ini(path.toStdString());
    ini.WriteString("Corvanta", "FirstName", "Ann");
    // A new file gets CR LF line ends, as there are none to follow yet.
    EXPECT_EQ(TempDir::read(path), "[Corvanta]\r\nFirstName=Ann\r\n");
    ini.WriteString("Corvanta", "LastName", "Lee");
    ini.WriteString("Extra", "K", "v");
    EXPECT_EQ(TempDir::read(path), "[Corvanta]\r\nFirstName=Ann\r\nLastName=Lee\r\n[Extra]\r\nK=v\r\n");
    EXPECT_EQ(ini.ReadString("Corvanta", "LastName", ""), "Lee");
}

TEST(IniFiles, WritingOneKeyKeepsTheRestOfTheFileByteForByte)
{
    TempDir dir;
    const std::string before =
        "; keep me\r\n[Corvanta]\r\nFirstName = Old \r\nMiddleName=Q\r\n\r\n[Tail]\nodd=line\n";
    const QString path = dir.write(QStringLiteral("Dravik.ini"), before);
    TIniFile ini(path.toStdString());
    ini.WriteString("corvanta", "FIRSTNAME", "J\xE9r\xF4me");
    // The section is found in any case and its header keeps its spelling, but the key's line is
    // written anew with the caller's spelling and without the old blanks. The high bytes go out
    // unconverted, and the lone LF ends in the last section stay.
    EXPECT_EQ(TempDir::read(path),
              "; keep me\r\n[Corvanta]\r\nFIRSTNAME=J\xE9r\xF4me\r\nMiddleName=Q\r\n\r\n[Tail]\nodd=line\n");
    // A new key goes after the section's last key, before the blank line.
    ini.WriteString("Corvanta", "DateOfBirth", "03/07/1961");
    EXPECT_EQ(TempDir::read(path),
              "; keep me\r\n[Corvanta]\r\nFIRSTNAME=J\xE9r\xF4me\r\nMiddleName=Q\r\nDateOfBirth=03/07/1961\r\n"
              "\r\n[Tail]\nodd=line\n");
}

TEST(IniFiles, WritingFollowsTheFilesLineEndsAndMendsAMissingLastOne)
{
    TempDir dir;
    const QString path = dir.write(QStringLiteral("u.ini"), "[S]\nA=1");
    TIniFile ini(path.toStdString());
    ini.WriteString("S", "B", "2");
    // The last line had no end, so it gets one first; otherwise the file would read "A=1B=2".
    EXPECT_EQ(TempDir::read(path), "[S]\nA=1\nB=2\n");
    ini.WriteString("S", "A", "line\r\nB=injected");
    // The CR and the LF in the value each become a blank, so the value stays on one line and
    // cannot overwrite B.
    EXPECT_EQ(ini.ReadString("S", "A", ""), "line  B=injected");
    EXPECT_EQ(ini.ReadString("S", "B", ""), "2");
}

TEST(IniFiles, LinesEndAtCrLfLfOrALoneCrAndAWriteNeverGluesThem)
{
    struct Case { const char* what; std::string before; std::string after; };
    // In each row the added line takes the ending of the file's first line: CR LF in the first
    // row, LF in the mixed one. Ends already there are kept, even a lone CR just before the new
    // line.
    const Case cases[] = {
        {"last line ends in a lone CR", "[Corvanta]\r\nFirstName=Ann\r",
         "[Corvanta]\r\nFirstName=Ann\rLastName=Lee\r\n"},
        {"every line ends in a lone CR", "[Corvanta]\rFirstName=Ann\rMiddleName=Q\r",
         "[Corvanta]\rFirstName=Ann\rMiddleName=Q\rLastName=Lee\r"},
        {"lone CR, no end on the last line", "[Corvanta]\rFirstName=Ann",
         "[Corvanta]\rFirstName=Ann\rLastName=Lee\r"},
        {"mixed ends", "[Corvanta]\nFirstName=Ann\r\nMiddleName=Q\r",
         "[Corvanta]\nFirstName=Ann\r\nMiddleName=Q\rLastName=Lee\n"},
        {"other section after a lone CR", "[Other]\rK=v\r", "[Other]\rK=v\r[Corvanta]\rLastName=Lee\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString path = dir.write(QStringLiteral("Dravik.ini"), c.before);
        TIniFile ini(path.toStdString());
        // Read before the write, so that the later comparison shows whether the write changed how
        // the old lines are split.
        const std::string first = ini.ReadString("Corvanta", "FirstName", "none");
        ini.WriteString("Corvanta", "LastName", "Lee");
        EXPECT_EQ(TempDir::read(path), c.after);
        EXPECT_EQ(ini.ReadString("Corvanta", "LastName", ""), "Lee");
        EXPECT_EQ(ini.ReadString("Corvanta", "FirstName", "none"), first);
        EXPECT_EQ(ini.ReadString("Corvanta", "MiddleName", "none"),
                  c.before.find("MiddleName") == std::string::npos ? "none" : "Q");
    }
}

TEST(IniFiles, ANameThatALineCannotHoldIsRefusedAndChangesNothing)
{
    TempDir dir;
    const std::string before = "[Corvanta]\r\nFirstName=Ann\r\n[x]\r\nK=1\r\n";
    const QString path = dir.write(QStringLiteral("Dravik.ini"), before);
    TIniFile ini(path.toStdString());
    struct Case { const char* section; const char* key; };
    // Each name would read back as something else: an equals sign ends the key early, a leading
    // bracket makes a section, a semicolon makes a comment, a line break starts a new line, and a
    // closing bracket ends the section name.
    const Case refused[] = {
        {"Corvanta", "First=Name"}, {"Corvanta", "[x]"}, {"Corvanta", ";FirstName"}, {"Corvanta", ""},
        {"Corvanta", "  "}, {"Corvanta", "A\nFirstName"}, {"x]\r\n[Corvanta", "FirstName"},
        {"x]y", "K"}, {"Corv\ranta", "K"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.key);
        EXPECT_THROW(ini.WriteString(c.section, c.key, "Bob"), EIniFileException);
        EXPECT_EQ(TempDir::read(path), before);
    }
    // Blanks around a name are not part of it, in a write as in a read.
    ini.WriteString(" Corvanta ", " FirstName ", "Bob");
    EXPECT_EQ(ini.ReadString("Corvanta", "FirstName", ""), "Bob");
    EXPECT_EQ(ini.ReadString(" corvanta", "firstname  ", ""), "Bob");
    EXPECT_EQ(ini.ReadString("x", "K", ""), "1");
}

TEST(IniFiles, AFailedWriteNamesTheFileAndKeepsEarlierKeys)
{
    TempDir dir;
    const QString path = dir.write(QStringLiteral("Dravik.ini"), "[Corvanta]\r\nFirstName=Ann\r\n");
    const std::string name = path.toStdString();
    TIniFile ini(name);
    ini.WriteString("Corvanta", "LastName", "Lee");
    const std::string before = TempDir::read(path);

    // A file-size limit makes the next write fail even with rights that
    // ignore file permissions.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default; ignored, it lets
    // the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // The new line needs 20 bytes ("MiddleName=Quentin" and CR LF) and only 4 are left, so even a
    // plain append cannot fit.
    tight.rlim_cur = before.size() + 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    std::string message;
    try {
        ini.WriteString("Corvanta", "MiddleName", "Quentin");
    } catch (const EIniFileException& e) {
        message = e.Message();
    }
    // The limit and the handler are put back before the checks, since the test's own output may go
    // to a file too.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, "Unable to write to " + name);
    EXPECT_EQ(before, "[Corvanta]\r\nFirstName=Ann\r\nLastName=Lee\r\n");
    // The key written earlier is still there and no part of the new line is.
    EXPECT_EQ(TempDir::read(path), before);
}

TEST(IniFiles, WritingWhereNoFileCanBeRaises)
{
    TempDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Dravik.ini"));
    // The first path lacks its parent folders, which a write does not create; in the second a
    // folder already has the file's name.
    for (const QString& where : {QStringLiteral("no/such/folder/x.ini"), QStringLiteral("Dravik.ini")}) {
        const std::string name = dir.fileBytes(where);
        TIniFile ini(name);
        try {
            ini.WriteString("S", "K", "v");
            // Reached only if the write did not throw.
            ADD_FAILURE() << name;
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message(), "Unable to write to " + name);
        }
    }
}

TEST(IniFiles, TheResolverPlacesBareNames)
{
    TempDir dir;
    dir.write(QStringLiteral("QMT_LOG_.INI"), "[Quillmont]\r\n40714-6Long=C:\\Data\r\n");
    vcl::SetIniPathResolver([&dir](const std::string& name) { return dir.file(QString::fromStdString(name)); });
    TIniFile ini("QMT_LOG_.INI");
    EXPECT_EQ(ini.ReadString("Quillmont", "40714-6Long", ""), "C:\\Data");
    // The object keeps the name it was given; the resolver decides only where the file is looked
    // for.
    EXPECT_EQ(ini.FileName(), "QMT_LOG_.INI");
    // The resolver holds a reference to dir, so it must be removed before dir is destroyed at the
    // end of the test.
    vcl::SetIniPathResolver(nullptr);
}

#include "storage/Settings.h"

#include "platform/base/IniFiles.h"
#include "platform/sysdate/DatePicture.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/TestHooks.h"
#include "platform/winpath/WinPath.h"
#include "support/TempDir.h"
#include "support/fulldisk/FullDisk.h"
#include "support/program/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// Drive C holds the Windows folder and a user-data folder, drive E the
// program; the install file is written per test. The program's state
// is put back after each.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* f : {"c/WINDOWS", "c/Data", "c/Users/Ann", "c/Users/Bob", "e/Kyr", "host/kyr", "d"})
            QDir().mkpath(dir.file(QString::fromLatin1(f)));
        winpath::SetDriveMap({{'C', dir.file(QStringLiteral("c"))}, {'E', dir.file(QStringLiteral("e"))},
                             {'D', dir.file(QStringLiteral("d"))}});
        winpath::SetWindowsFolder("C:\\WINDOWS");
        winpath::SetProgramFile(dir.write(QStringLiteral("e/Kyr/corvanta"), "program"));
        Reset();
    }
    static void Reset()
    {
        DoneSettings();
        UserTableFound = false;
        TestMode = false;
    }
    void Install(const std::string& body)
    {
        dir.write(QStringLiteral("c/WINDOWS/QMT_LOG_.INI"), "[Quillmont]\r\n" + body);
    }
    void UserTableIn(const char* folder)
    {
        dir.write(QString::fromLatin1(folder) + QStringLiteral("/kVoxUser.DBF"), "table");
    }
    TempDir dir;
    testsupport::ProgramState state;
};

}  // namespace

TEST_F(SettingsTest, ContentFoldersLieOnTheProgramsDrive)
{
    InitSettings();
    EXPECT_EQ(ProgramFolder, "E:\\Kyr\\");
    EXPECT_EQ(DataFolder, "E:\\Dravik\\Pelmora\\");
    EXPECT_EQ(VideoFolder, "E:\\Dravik\\Video\\");
    EXPECT_EQ(ImagesFolder, "E:\\Dravik\\Images\\");
    EXPECT_EQ(HelpFolder, "E:\\Dravik\\Help\\");
    DoneSettings();
    EXPECT_EQ(ProgramFolder, "");
    EXPECT_EQ(DataFolder, "");
}

TEST_F(SettingsTest, InstallLookupTriesThisEditionFirstThenAllInOrder)
{
    const std::string host = dir.pathBytes() + "/host/kyr";
    struct Case {
        const char* name;
        std::string install;
        const char* tableIn;
        std::string folder;
        bool found;
        const char* alsoIn = nullptr;  // a second folder with the table
    };
    const Case cases[] = {
        {"own code without table, 40712-2 with it",
         "40714-6Long=C:\\Data\r\n40712-2Long=C:\\Users\\Ann\r\n40713-9Long=C:\\Users\\Bob\\\r\n",
         "c/Users/Ann", "C:\\Users\\Ann\\", true},
        {"only 40711-5", "40711-5Long=C:\\Users\\Ann\\\r\n", "c/Users/Ann", "C:\\Users\\Ann\\", true},
        {"own code", "40711-5Long=C:\\Users\\Ann\r\n40714-6Long=C:\\Users\\Bob\r\n", "c/Users/Bob",
         "C:\\Users\\Bob\\", true},
        {"no key", "Other=1\r\n", "c/Users/Ann", "", false},
        {"own code names a folder without the table", "40714-6Long=C:\\Data\r\n", "c/Users/Ann",
         "C:\\Data\\", false},
        {"last attempt reads the own code again",
         "40714-6Long=C:\\Data\r\n40711-5Long=C:\\Users\\Bob\r\n", "c/Users/Ann", "C:\\Data\\", false},
        {"names matched in any case", "40714-6LONG=c:\\users\\ANN\r\n", "c/Users/Ann", "c:\\users\\ANN\\",
         true},
        {"a host folder", "40714-6Long=" + host + "\r\n", "host/kyr", host + "\\", true},
        {"a bare drive gets no backslash", "40714-6Long=D:\r\n", "c/Users/Ann", "D:", false},
        {"a bare drive is looked at in its current folder", "40714-6Long=D:\r\n", "d", "D:", true},
        {"own code first, though 40711-5 holds the table too",
         "40711-5Long=C:\\Users\\Ann\r\n40714-6Long=C:\\Users\\Bob\r\n", "c/Users/Ann",
         "C:\\Users\\Bob\\", true, "c/Users/Bob"},
        {"then 40711-5 before 40712-2",
         "40712-2Long=C:\\Users\\Bob\r\n40711-5Long=C:\\Users\\Ann\r\n", "c/Users/Ann",
         "C:\\Users\\Ann\\", true, "c/Users/Bob"},
        {"then 40712-2 before 40713-9",
         "40713-9Long=C:\\Users\\Bob\r\n40712-2Long=C:\\Users\\Ann\r\n", "c/Users/Ann",
         "C:\\Users\\Ann\\", true, "c/Users/Bob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"c/Data", "c/Users/Ann", "c/Users/Bob", "host/kyr", "d"})
            QFile::remove(dir.file(QString::fromLatin1(f) + QStringLiteral("/kVoxUser.DBF")));
        Install(c.install);
        UserTableIn(c.tableIn);
        if (c.alsoIn)
            UserTableIn(c.alsoIn);
        FindInstallation();
        EXPECT_EQ(UserDataFolder, c.folder);
        EXPECT_EQ(UserTableFound, c.found);
    }
}

TEST_F(SettingsTest, AMissingInstallFileOrAFolderNamedLikeTheTableFindsNothing)
{
    FindInstallation();
    EXPECT_FALSE(UserTableFound);
    EXPECT_EQ(UserDataFolder, "");
    Install("40714-6Long=C:\\Data\r\n");
    QDir().mkpath(dir.file(QStringLiteral("c/Data/kVoxUser.DBF")));
    FindInstallation();
    EXPECT_FALSE(UserTableFound);
}

TEST_F(SettingsTest, WithoutTheUserTableThereIsNoDocumentFolderAndNoSettings)
{
    Install("40714-6Long=C:\\Data\r\n");
    dir.write(QStringLiteral("c/Data/Dravik.ini"), "[Corvanta]\r\nFirstName=Ann\r\n");
    InitSettings();
    EXPECT_FALSE(UserTableFound);
    EXPECT_EQ(UserDataFolder, "C:\\Data\\");
    EXPECT_EQ(DocumentFolder, "");
    EXPECT_EQ(IniData, nullptr);
}

TEST_F(SettingsTest, WithTheUserTableTheSettingsFileIsLoaded)
{
    Install("40714-6Long=C:\\Users\\Ann\r\n");
    UserTableIn("c/Users/Ann");
    dir.write(QStringLiteral("c/Users/Ann/Dravik.ini"),
              "[Corvanta]\r\nFirstName=Annabelle Josephine Mariel\r\nMiddleName=Q\r\nLastName=Lee\r\n"
              "DateOfBirth=03/07/1961\r\n");
    InitSettings();
    ASSERT_TRUE(UserTableFound);
    EXPECT_EQ(DocumentFolder, "C:\\Users\\Ann\\Document");
    EXPECT_EQ(Printer()->PdfFolder(), dir.file(QStringLiteral("c/Users/Ann/Document")));
    Printer()->SetPdfFolder(QString());
    ASSERT_NE(IniData, nullptr);
    EXPECT_EQ(IniData->IniFileName, "C:\\Users\\Ann\\Dravik.ini");
    EXPECT_EQ(IniData->FirstName, "Annabelle Josephine");  // 19 characters
    EXPECT_EQ(IniData->MiddleName, "Q");
    EXPECT_EQ(IniData->LastName, "Lee");
    EXPECT_EQ(IniData->DateOfBirth, DMYtoStDate(7, 3, 1961, 1910));
    EXPECT_EQ(IniData->IniFile, nullptr);
}

TEST_F(SettingsTest, AMissingDocumentFolderIsMadeAndAnExistingOneKept)
{
    Install("40714-6Long=C:\\Users\\Ann\r\n");
    UserTableIn("c/Users/Ann");
    InitSettings();
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("c/Users/Ann/Document"))).isDir());
    Printer()->SetPdfFolder(QString());
    Reset();
    // A saved document stays where it is.
    dir.write(QStringLiteral("c/Users/Ann/Document/Will.RTF"), "{\\rtf1 will}");
    InitSettings();
    EXPECT_EQ(TempDir::read(dir.file(QStringLiteral("c/Users/Ann/Document/Will.RTF"))), "{\\rtf1 will}");
    Printer()->SetPdfFolder(QString());
}

TEST_F(SettingsTest, DatesOfBirthReadByTheirPicture)
{
    Install("40714-6Long=C:\\Users\\Ann\r\n");
    UserTableIn("c/Users/Ann");
    FindInstallation();
    int d = 0, m = 0, y = 0;
    StDateToDMY(CurrentDate(), d, m, y);
    const TDayNumber firstOfMonth = DMYtoStDate(1, m, y, 1910);
    const TDayNumber march7 = DMYtoStDate(7, 3, 1961, 1910);
    struct Case { std::string value; TDayNumber expected; };
    const Case cases[] = {
        {"03/07/1961", march7}, {"03.07.1961", march7}, {"03-07-1961", march7},
        {"3/7/61", firstOfMonth}, {"03/07/  61", march7}, {"03/07/0005", DMYtoStDate(7, 3, 2005, 1910)},
        {"03/07/19612", march7}, {"02/30/1990", BadDate}, {"ab/cd/efgh", BadDate},
        {"13/01/1990", BadDate}, {"", CurrentDate()},
    };
    for (const Case& c : cases) {
        dir.write(QStringLiteral("c/Users/Ann/Dravik.ini"), "[Corvanta]\r\nDateOfBirth=" + c.value + "\r\n");
        TIniFileData data;
        EXPECT_EQ(data.DateOfBirth, c.expected) << c.value;
    }
}

TEST_F(SettingsTest, AMissingSettingsFileGivesEmptyNamesAndToday)
{
    Install("40714-6Long=C:\\Users\\Ann\r\n");
    UserTableIn("c/Users/Ann");
    InitSettings();
    ASSERT_NE(IniData, nullptr);
    EXPECT_EQ(IniData->FirstName, "");
    EXPECT_EQ(IniData->LastName, "");
    EXPECT_EQ(IniData->DateOfBirth, CurrentDate());
}

TEST_F(SettingsTest, SaveWritesTheFourKeysAndReadsBack)
{
    Install("40714-6Long=C:\\Users\\Ann\r\n");
    UserTableIn("c/Users/Ann");
    dir.write(QStringLiteral("c/Users/Ann/Dravik.ini"), "; mine\r\n[Other]\r\nK=v\r\n");
    InitSettings();
    IniData->FirstName = "Ann";
    IniData->MiddleName = "";
    IniData->LastName = "Lee";
    IniData->DateOfBirth = DMYtoStDate(7, 3, 1961, 1910);
    IniData->Save();
    EXPECT_EQ(IniData->IniFile, nullptr);
    const std::string text = TempDir::read(dir.file(QStringLiteral("c/Users/Ann/Dravik.ini")));
    const std::string sep(1, DateSeparator());
    EXPECT_EQ(text, "; mine\r\n[Other]\r\nK=v\r\n[Corvanta]\r\nFirstName=Ann\r\nMiddleName=\r\nLastName=Lee\r\n"
                    "DateOfBirth=03" + sep + "07" + sep + "1961\r\n");
    TIniFileData again;
    EXPECT_EQ(again.FirstName, "Ann");
    EXPECT_EQ(again.DateOfBirth, IniData->DateOfBirth);
}

TEST_F(SettingsTest, AFailedSaveNamesTheSettingsFile)
{
    Install("40714-6Long=C:\\Users\\Ann\r\n");
    UserTableIn("c/Users/Ann");
    QDir().mkpath(dir.file(QStringLiteral("c/Users/Ann/Dravik.ini")));
    InitSettings();
    ASSERT_NE(IniData, nullptr);
    try {
        IniData->Save();
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to C:\\Users\\Ann\\Dravik.ini");
    }
    EXPECT_EQ(IniData->IniFile, nullptr);
}

TEST_F(SettingsTest, TheTestSwitchIsTheFirstParameterInAnyCase)
{
    struct Case { QStringList params; bool on; };
    const Case cases[] = {
        {{QStringLiteral("zovuzozer")}, true}, {{QStringLiteral("ZoVuZoZeR"), QStringLiteral("x")}, true},
        {{QStringLiteral("ZOVUZOZER")}, true}, {{QStringLiteral("ZOVUZOZERX")}, false},
        {{QStringLiteral("x"), QStringLiteral("ZOVUZOZER")}, false}, {{}, false},
        {{QStringLiteral(" ZOVUZOZER")}, false},
    };
    for (const Case& c : cases) {
        TestMode = false;
        CheckTestSwitch(c.params);
        EXPECT_EQ(TestMode, c.on) << c.params.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(SettingsTest, ShowInfoMessageSoundsThenShowsAPlainBox)
{
    vcl::testing::Recorder rec;
    ShowInfoMessage("User Information", "Your information has been saved.");
    EXPECT_EQ(rec.beeps(), (std::vector<unsigned>{MB_ICONASTERISK}));
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].caption, "User Information");
    EXPECT_EQ(rec.boxes()[0].text, "Your information has been saved.");
    EXPECT_EQ(rec.boxes()[0].flags, MB_OK);
}

TEST_F(SettingsTest, VideoTableRows)
{
    EXPECT_STREQ(VideoTable[1].FileName, "MarDiv.avi");
    EXPECT_STREQ(VideoTable[1].Title, "Marriage and Divorce Video");
    EXPECT_STREQ(VideoTable[2].FileName, "Divorce.avi");
    EXPECT_STREQ(VideoTable[2].Title, "Divorce Video");
    for (int row = 3; row <= 7; ++row)
        EXPECT_STREQ(VideoTable[row].FileName, "");
    EXPECT_THROW(VideoTable[0], EInvalidOperation);
    EXPECT_TRUE(StartingUp);
}

TEST_F(SettingsTest, SavingUsesTheSystemDateSeparator)
{
    Install("40714-6Long=C:\\Users\\Ann\r\n");
    UserTableIn("c/Users/Ann");
    InitSettings();
    SetDateSeparator('-');
    IniData->DateOfBirth = DMYtoStDate(7, 3, 1961, 1910);
    IniData->Save();
    ResetRegionalSettings();
    TIniFile ini(dir.fileBytes(QStringLiteral("c/Users/Ann/Dravik.ini")));
    EXPECT_EQ(ini.ReadString("Corvanta", "DateOfBirth", ""), "03-07-1961");
    IniData->DateOfBirth = BadDate;
    IniData->Save();
    // No date is written as the picture's blanks; the read trims them, and
    // the short rest reads back as the first day of this month.
    EXPECT_EQ(ini.ReadString("Corvanta", "DateOfBirth", "x"), "/  /");
    int d = 0, m = 0, y = 0;
    StDateToDMY(CurrentDate(), d, m, y);
    EXPECT_EQ(TIniFileData().DateOfBirth, DMYtoStDate(1, m, y, 1910));
    const std::string text = TempDir::read(dir.file(QStringLiteral("c/Users/Ann/Dravik.ini")));
    EXPECT_NE(text.find("DateOfBirth=  /  /    \r\n"), std::string::npos) << text;
}

// The four keys are written one at a time, each write replacing the file
// whole: a full disk at any write point, or with little room, leaves the
// file as the last whole key's write left it (the keys before stay
// written), reports the file, and leaves nothing beside it.
TEST_F(SettingsTest, ASaveOntoAFullDiskLeavesTheFileAsTheLastWholeKeyLeftIt)
{
    using namespace testsupport;
    Install("40714-6Long=C:\\Users\\Ann\r\n");
    UserTableIn("c/Users/Ann");
    const QString ini = dir.file(QStringLiteral("c/Users/Ann/Dravik.ini"));
    const std::string old = "; mine\r\n[Corvanta]\r\nFirstName=Bob\r\nMiddleName=Q\r\nLastName=Roe\r\n"
                            "DateOfBirth=01/02/1950\r\n";
    dir.write(QStringLiteral("c/Users/Ann/Dravik.ini"), old);
    InitSettings();
    ASSERT_NE(IniData, nullptr);
    auto save = [&] {
        IniData->FirstName = "Annabelle";
        IniData->MiddleName = "";
        IniData->LastName = "Lee-Smith";
        IniData->DateOfBirth = DMYtoStDate(7, 3, 1961, 1910);
        IniData->Save();
    };
    const long points = [&] {
        FullDisk count("Dravik.ini", {});
        save();
        return count.Points();
    }();
    ASSERT_GE(points, 12) << "a write, a sync and a rename a key at least";
    // The file after each key's write, from the save with room enough.
    std::vector<std::string> states{old};
    {
        const std::string whole = TempDir::read(ini);
        TIniFile file(IniData->IniFileName);
        std::vector<std::pair<const char*, std::string>> keys;
        for (const char* key : {"FirstName", "MiddleName", "LastName", "DateOfBirth"})
            keys.emplace_back(key, file.ReadString("Corvanta", key, "?"));
        dir.write(QStringLiteral("c/Users/Ann/Dravik.ini"), old);
        for (const auto& [key, value] : keys) {
            file.WriteString("Corvanta", key, value);
            states.push_back(TempDir::read(ini));
        }
        ASSERT_EQ(states.back(), whole);
    }
    const std::vector<long long> rooms{0, static_cast<long long>(states[1].size()) + 10};
    for (const FullDiskCase& c : FullDiskCases(points, rooms)) {
        dir.write(QStringLiteral("c/Users/Ann/Dravik.ini"), old);
        std::string error;
        bool failed = false;
        {
            FullDisk disk("Dravik.ini", c);
            try {
                save();
            } catch (const EIniFileException& e) {
                error = e.Message();
            }
            failed = disk.Failed();
        }
        const std::string now = TempDir::read(ini);
        EXPECT_EQ(FilesIn(dir.file(QStringLiteral("c/Users/Ann"))),
                  (QStringList{QStringLiteral("Dravik.ini"), QStringLiteral("kVoxUser.DBF")}))
            << c.Name();
        EXPECT_EQ(IniData->IniFile, nullptr);
        ASSERT_TRUE(failed) << c.Name();
        EXPECT_EQ(error, "Unable to write to C:\\Users\\Ann\\Dravik.ini") << c.Name();
        const auto at = std::find(states.begin(), states.end() - 1, now);
        EXPECT_NE(at, states.end() - 1) << c.Name() << ": the file is no earlier key's whole write:\n" << now;
    }
}

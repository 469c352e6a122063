// The shared fixture of the program-wide state: a real installation laid
// out as the program's start-up finds it, and every global put back after.
#include "support/program/ProgramState.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Printers.h"
#include "platform/winpath/WinPath.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"
#include "storage/USStates.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Adds nothing to the shared fixture; the tests below check that fixture itself, on which other
// tests in this folder rely.
class ProgramFixture : public testsupport::ProgramTest {};

TEST_F(ProgramFixture, InstallLaysOutARealInstallationAsStartUpFindsIt)
{
    Install();
    EXPECT_TRUE(UserTableFound);
    EXPECT_EQ(ProgramFolder, "E:\\Corvanta\\");
    EXPECT_EQ(DataFolder, "E:\\Dravik\\Pelmora\\");
    EXPECT_EQ(ImagesFolder, "E:\\Dravik\\Images\\");
    EXPECT_EQ(UserDataFolder, "C:\\Corvanta\\");
    // Unlike the folders above, this one has no backslash at its end, so code that appends a file
    // name must add one.
    EXPECT_EQ(DocumentFolder, "C:\\Corvanta\\Document");
    EXPECT_TRUE(winpath::DirectoryExists(DocumentFolder));
    ASSERT_NE(IniData, nullptr);
    EXPECT_EQ(IniData->LastName, "Doe");
    ASSERT_NE(StateCodes, nullptr);
    EXPECT_TRUE(FormsTableOpen);
    EXPECT_TRUE(UserTableOpen);
    EXPECT_TRUE(SeekForm("M&DPRENUP1"));
    ASSERT_NE(MainRecord, nullptr);
    // A false NewUser and the full name below go together: the record was filled from the existing
    // row and not started empty.
    EXPECT_FALSE(MainRecord->NewUser) << "the user's row was there";
    EXPECT_EQ(MainRecord->GetUserFullName(), "Anna Marie Doe");
    EXPECT_EQ(MainRecord->UserBlock.UserAddrCity.Str(), "Springfield");
    EXPECT_TRUE(winpath::FileExists(MainRecord->GetScratchFilePath()));
    EXPECT_TRUE(winpath::FileExists(MainRecord->GetInsertFile1Path()));
}

TEST_F(ProgramFixture, EveryGlobalIsPutBackAndWhatATestMadeIsFreed)
{
    // These three are read before the inner state exists, because they are what the checks after
    // the block compare with.
    const std::string folder = UserDataFolder;
    const QString current = QDir::currentPath();
    const QString pdfFolder = Printer()->PdfFolder();
    QString scratch;
    bool undone = false;
    {
        // The block's end is what is under test: the destructor of inner puts everything back, so
        // the checks on the restored state must stand after the closing brace.
        testsupport::ProgramState inner;
        inner.AtRestore([&] {
            undone = true;
            EXPECT_NE(MainRecord, nullptr) << "windows go before the record they use";
        });
        Install();
        // The path is turned into a host path while the drives are still mapped to this
        // installation. After the block the same Windows path would no longer lead to the file.
        scratch = Host(MainRecord->GetScratchFilePath());
        QDir::setCurrent(root.path());
        // Both flags get the opposite of the value expected after the block, so those checks would
        // fail if nothing were restored.
        TestMode = true;
        StartingUp = false;
        Application->Terminate();
    }
    EXPECT_TRUE(undone);
    EXPECT_EQ(MainRecord, nullptr);
    EXPECT_EQ(IniData, nullptr);
    EXPECT_EQ(FormsTable, nullptr);
    EXPECT_EQ(UserTable, nullptr);
    EXPECT_FALSE(FormsTableOpen);
    EXPECT_FALSE(UserTableOpen);
    EXPECT_EQ(UserDataFolder, folder);
    EXPECT_FALSE(UserTableFound);
    EXPECT_FALSE(TestMode);
    EXPECT_TRUE(StartingUp);
    EXPECT_EQ(QDir::currentPath(), current);
    EXPECT_EQ(Printer()->PdfFolder(), pdfFolder);
    EXPECT_FALSE(Application->Terminated());
    // Two outcomes are right: the drive is not mapped at all, or it is mapped somewhere outside
    // this test's root.
    EXPECT_TRUE(winpath::ToHost("C:\\Corvanta\\").isEmpty() ||
                !winpath::ToHost("C:\\Corvanta\\").startsWith(root.path()))
        << "the drive map is the environment's again";
    EXPECT_FALSE(QFileInfo::exists(scratch)) << "the record's work files are gone";
}

}  // namespace

// The drive box, folder list and file list, linked as the save dialog
// links them, on real folders mapped as drives.
#include "platform/base/Exceptions.h"
#include "platform/vcl/FileCtrls.h"
#include "platform/winpath/WinPath.h"
#include "support/TempDir.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using testsupport::TempDir;

class FileControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(c.path()).mkpath(QStringLiteral("Corvanta/Document/Old"));
        QDir(c.path()).mkpath(QStringLiteral("Corvanta/Empty"));
        c.write(QStringLiteral("Corvanta/Document/Prenup2.rtf"), "{\\rtf1 }");
        c.write(QStringLiteral("Corvanta/Document/ALPHA.RTF"), "{\\rtf1 }");
        c.write(QStringLiteral("Corvanta/Document/notes.txt"), "x");
        QDir(e.path()).mkpath(QStringLiteral("Dravik"));
        winpath::SetDriveMap({{'C', c.path()}, {'E', e.path()}});
        previous = QDir::currentPath();

        drive = new TDriveComboBox(&window);
        drive->setObjectName(QStringLiteral("CBoxDrive"));
        drive->SetDirListName(QStringLiteral("LBoxDirectory"));
        folders = new TDirectoryListBox(&window);
        folders->setObjectName(QStringLiteral("LBoxDirectory"));
        folders->SetDirLabelName(QStringLiteral("LblDirectory"));
        folders->SetFileListName(QStringLiteral("LBoxFile"));
        label = new QLabel(&window);
        label->setObjectName(QStringLiteral("LblDirectory"));
        edit = new QLineEdit(&window);
        edit->setObjectName(QStringLiteral("EditFileName"));
        files = new TFileListBox(&window);
        files->setObjectName(QStringLiteral("LBoxFile"));
        files->SetFileEditName(QStringLiteral("EditFileName"));
        files->SetMask("*.RTF");
        drive->BuildList();
    }
    void TearDown() override
    {
        QDir::setCurrent(previous);
        winpath::ReloadSettings();
    }

    QStringList Names(const QListWidget* list) const
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text().trimmed();
        return names;
    }

    TempDir c, e;
    QString previous;
    QWidget window;
    TDriveComboBox* drive = nullptr;
    TDirectoryListBox* folders = nullptr;
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
    TFileListBox* files = nullptr;
};

TEST_F(FileControls, TheDriveBoxListsTheMappedDrivesInUpperCase)
{
    ASSERT_EQ(drive->count(), 2);
    EXPECT_EQ(drive->itemText(0), QStringLiteral("C:"));
    EXPECT_EQ(drive->itemText(1), QStringLiteral("E:"));
    drive->SetDrive('e');
    EXPECT_EQ(drive->Drive(), 'E');
    EXPECT_EQ(folders->Drive(), 'E');
    EXPECT_THROW(drive->SetDrive('Q'), EInOutError);
}

TEST_F(FileControls, AFolderChangeMovesTheCurrentFolderTheLabelAndTheFileList)
{
    int changed = 0;
    QObject::connect(folders, &TDirectoryListBox::OnChange, [&] { ++changed; });
    edit->setText(QStringLiteral("PROPOSED.RTF"));
    folders->SetDirectory("c:\\corvanta\\document");
    EXPECT_EQ(folders->Directory(), "C:\\Corvanta\\Document");
    EXPECT_EQ(winpath::GetCurrentDir(), "C:\\Corvanta\\Document");
    EXPECT_EQ(label->text(), QStringLiteral("C:\\Corvanta\\Document"));
    // Only the RTF files, whatever the case of their extension, in order.
    EXPECT_EQ(Names(files), (QStringList{QStringLiteral("ALPHA.RTF"), QStringLiteral("Prenup2.rtf")}));
    EXPECT_EQ(edit->text(), QStringLiteral("*.RTF"));
    EXPECT_EQ(changed, 1);
    // The tree: the levels down to the folder, then its subfolders.
    EXPECT_EQ(Names(folders), (QStringList{QStringLiteral("C:\\"), QStringLiteral("Corvanta"),
                                           QStringLiteral("Document"), QStringLiteral("Old")}));
    EXPECT_EQ(folders->ItemPath(3), "C:\\Corvanta\\Document\\Old");
}

TEST_F(FileControls, ClickingAFileWritesItsNameAndAFolderChangeWritesTheMask)
{
    folders->SetDirectory("C:\\Corvanta\\Document");
    QListWidgetItem* item = files->item(1);
    files->setCurrentItem(item);
    emit files->itemClicked(item);
    EXPECT_EQ(edit->text(), QStringLiteral("Prenup2.rtf"));
    EXPECT_EQ(files->FileName(), "C:\\Corvanta\\Document\\Prenup2.rtf");

    // Opening a folder of the tree is a change of folder.
    emit folders->itemActivated(folders->item(1));
    EXPECT_EQ(folders->Directory(), "C:\\Corvanta");
    EXPECT_TRUE(Names(files).isEmpty());
    EXPECT_EQ(edit->text(), QStringLiteral("*.RTF"));
    EXPECT_EQ(files->FileName(), "");
}

TEST_F(FileControls, RefreshListsNewFilesAndKeepsTheFileNameBox)
{
    folders->SetDirectory("C:\\Corvanta\\Empty");
    edit->setText(QStringLiteral("PRENUP2.RTF"));
    c.write(QStringLiteral("Corvanta/Empty/New.RTF"), "{\\rtf1 }");
    files->Refresh();
    EXPECT_EQ(Names(files), QStringList{QStringLiteral("New.RTF")});
    EXPECT_EQ(edit->text(), QStringLiteral("PRENUP2.RTF"));
}

TEST_F(FileControls, AMissingFolderIsAnErrorAndChangesNothing)
{
    folders->SetDirectory("C:\\Corvanta\\Document");
    EXPECT_THROW(folders->SetDirectory("C:\\Corvanta\\Nowhere"), EInOutError);
    EXPECT_EQ(folders->Directory(), "C:\\Corvanta\\Document");
    EXPECT_EQ(winpath::GetCurrentDir(), "C:\\Corvanta\\Document");
}

TEST_F(FileControls, ADriveRootKeepsOneBackslash)
{
    folders->SetDirectory("E:\\");
    EXPECT_EQ(folders->Directory(), "E:\\");
    EXPECT_EQ(Names(folders), (QStringList{QStringLiteral("E:\\"), QStringLiteral("Dravik")}));
    EXPECT_EQ(folders->ItemPath(1), "E:\\Dravik");
}

}  // namespace

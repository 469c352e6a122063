// The help viewer on the program's real help files: the contents command
// opens the file at its top in a window of its own, a second request
// opens it again, and a missing or unreadable file is told by the viewer.
#include "platform/shell/HelpViewer.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TestHooks.h"
#include "platform/winpath/WinPath.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

using testsupport::TempDir;
using vcl::testing::Recorder;

class HelpViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        vcl::testing::ResetApplication();
        QDir(e.path()).mkpath(QStringLiteral("Dravik/Help"));
        for (const char* name : {"glossary", "statutes"})
            QFile::copy(testsupport::sourcePath(QStringLiteral("content/help/%1.rtf").arg(QLatin1String(name))),
                        e.file(QStringLiteral("Dravik/Help/%1.hlp").arg(QLatin1String(name))));
        e.write(QStringLiteral("Dravik/Help/Plain.hlp"), "Not a help file at all.");
        winpath::SetDriveMap({{'E', e.path()}});
        shell::InstallHelpViewer();
    }
    void TearDown() override
    {
        delete shell::HelpViewerWindow();
        winpath::ReloadSettings();
        vcl::testing::ResetApplication();
    }

    static bool Contents(const std::string& file)
    {
        Application->SetHelpFile(file);
        return Application->HelpCommand(HELP_CONTENTS, 0);
    }

    TempDir e;
    Recorder rec;
};

TEST_F(HelpViewer, TheContentsCommandShowsTheFileFromItsTopInAWindowOfItsOwn)
{
    ASSERT_TRUE(Contents("E:\\Dravik\\Help\\glossary.hlp"));
    shell::THelpViewer* viewer = shell::HelpViewerWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_FALSE(viewer->isModal());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Glossary of Legal Terms"));
    EXPECT_EQ(viewer->FileName(), "E:\\Dravik\\Help\\glossary.hlp");
    const QString text = viewer->Browser()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Glossary of Legal Terms"))) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Acknowledgment")));
    EXPECT_EQ(viewer->Browser()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(rec.boxes().empty());

    viewer->Browser()->grab().save(QStringLiteral(CORVANTA_BINARY_DIR "/screenshots/help-viewer.png"));
}

TEST_F(HelpViewer, ASecondRequestOpensTheContentsAgainInTheSameWindow)
{
    ASSERT_TRUE(Contents("E:\\Dravik\\Help\\glossary.hlp"));
    shell::THelpViewer* viewer = shell::HelpViewerWindow();
    viewer->resize(400, 200);
    QScrollBar* bar = viewer->Browser()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_GT(bar->value(), 0);
    viewer->close();
    ASSERT_FALSE(viewer->isVisible());

    ASSERT_TRUE(Contents("E:\\Dravik\\Help\\glossary.hlp"));
    EXPECT_EQ(shell::HelpViewerWindow(), viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(bar->value(), 0);

    // Another file replaces the text in the same window.
    ASSERT_TRUE(Contents("E:\\Dravik\\Help\\statutes.hlp"));
    EXPECT_EQ(shell::HelpViewerWindow(), viewer);
    EXPECT_FALSE(viewer->Browser()->toPlainText().contains(QStringLiteral("Acknowledgment")));
}

TEST_F(HelpViewer, AMissingOrUnreadableFileIsToldWithItsNameAndNothingElseChanges)
{
    ASSERT_TRUE(Contents("E:\\Dravik\\Help\\glossary.hlp"));
    const QString shown = shell::HelpViewerWindow()->Browser()->toPlainText();
    for (const char* file : {"E:\\Dravik\\Help\\Missing.hlp", "E:\\Dravik\\Help\\Plain.hlp",
                             "E:\\Dravik\\Help", "Q:\\Help\\glossary.hlp"}) {
        vcl::testing::ClearRecords();
        EXPECT_FALSE(Contents(file)) << file;
        ASSERT_EQ(rec.boxes().size(), 1u) << file;
        EXPECT_NE(rec.boxes()[0].text.find(file), std::string::npos) << rec.boxes()[0].text;
        EXPECT_EQ(rec.boxes()[0].flags & MB_TYPEMASK, MB_OK);
        EXPECT_EQ(shell::HelpViewerWindow()->FileName(), "E:\\Dravik\\Help\\glossary.hlp");
        EXPECT_EQ(shell::HelpViewerWindow()->Browser()->toPlainText(), shown);
    }
}

TEST_F(HelpViewer, QuitClosesTheViewerAndOtherCommandsAreRefused)
{
    ASSERT_TRUE(Contents("E:\\Dravik\\Help\\glossary.hlp"));
    EXPECT_FALSE(Application->HelpCommand(1, 0));  // a context number
    EXPECT_TRUE(shell::HelpViewerWindow()->isVisible());
    EXPECT_TRUE(Application->HelpCommand(2, 0));
    EXPECT_FALSE(shell::HelpViewerWindow()->isVisible());
}

}  // namespace

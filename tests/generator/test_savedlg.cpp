// The save-file dialog on real folders: where it opens, the proposed name,
// the forced extension, and where the next use opens.
#include "generator/SaveDlg.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TestHooks.h"
#include "platform/winpath/WinPath.h"
#include "storage/Settings.h"
#include "support/program/ProgramState.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {


// Keeps one dialog for the length of a test, since much of what is checked is what the dialog
// remembers from one use to the next.
class SaveDialog : public testsupport::ProgramTest {
protected:
    // The drives are mapped first so that c/Corvanta under the root answers to C:\Corvanta. The
    // folder holds one document with a small-letter extension and one subfolder, which the file
    // list must tell apart.
    void SetUp() override
    {
        MapDrives();
        QDir(root.path()).mkpath(QStringLiteral("c/Corvanta/Document/Drafts"));
        root.write(QStringLiteral("c/Corvanta/Document/Old Will.rtf"), "{\\rtf1 old}");
        DocumentFolder = "C:\\Corvanta\\Document";
    }

    // Kept apart from Use so that a test can look at the dialog before it is shown, or at the
    // errors its construction reports.
    void Make() { dialog = std::make_unique<TSaveDialogBox>(); }

    // Shows the dialog modally; the user's action runs inside the loop.
    TModalResult Use(const std::string& proposal, std::function<void(TSaveDialogBox&)> user)
    {
        // Only the first use in a test makes the dialog. Making a new one each time would lose the
        // folder and the typed name that later uses must find.
        if (!dialog)
            Make();
        dialog->SetFileName(proposal);
        // The action has to be queued before ShowModal, which does not return until the dialog
        // closes. It must end by closing the dialog with Save, Cancel or the close box, or the
        // test hangs. The captured references stay valid because Use is still waiting.
        QTimer::singleShot(0, qApp, [&] { user(*dialog); });
        return dialog->ShowModal();
    }

    static void Type(TSaveDialogBox& d, const char* text)
    {
        d.EditFileName->setText(QString::fromLatin1(text));
    }

    std::unique_ptr<TSaveDialogBox> dialog;
};

TEST_F(SaveDialog, TheLayout)
{
    Make();
    EXPECT_EQ(dialog->Caption(), "Save File Name");
    EXPECT_EQ(dialog->ClientWidth(), 504);
    EXPECT_EQ(dialog->ClientHeight(), 353);
    EXPECT_EQ(dialog->BtnSave->geometry(), QRect(10, 246, 100, 42));
    EXPECT_EQ(dialog->BtnCancel->geometry(), QRect(10, 302, 100, 42));
    EXPECT_EQ(dialog->LBoxFile->Mask(), "*.RTF");
    EXPECT_EQ(dialog->DefaultButton(), nullptr);  // only while shown
    EXPECT_EQ(dialog->LBoxFile->toolTip(), QStringLiteral("Existing files"));
}

TEST_F(SaveDialog, TheFirstUseOpensInTheDocumentFolderWithTheProposalInTheBox)
{
    QString shown;
    const TModalResult result = Use("PRENUP2.RTF", [&](TSaveDialogBox& d) {
        shown = d.EditFileName->text();
        EXPECT_EQ(d.LblDirectory->text(), QStringLiteral("C:\\Corvanta\\Document"));
        // Old Will.rtf is listed although the mask is *.RTF, so the mask ignores case; the Drafts
        // folder is not counted as a file.
        EXPECT_EQ(d.LBoxFile->count(), 1);
        EXPECT_EQ(d.CBoxDrive->currentText(), QStringLiteral("C:"));
        EXPECT_EQ(d.DefaultButton(), d.BtnSave);
        d.BtnSave->click();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(shown, QStringLiteral("PRENUP2.RTF"));
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(dialog->FullPath(), "C:\\Corvanta\\Document\\PRENUP2.RTF");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveDialog, TheTypedNameGetsTheExtensionRtf)
{
    // Only the part after the last dot is replaced: my.will.txt becomes my.will.RTF, and will.rtf
    // keeps its small letters before the dot. An empty name gets no extension, so the path is the
    // folder with a backslash at its end.
    struct Case {
        const char* typed;
        const char* path;
    } const cases[] = {
        {"Will", "C:\\Corvanta\\Document\\Will.RTF"},
        {"Will.doc", "C:\\Corvanta\\Document\\Will.RTF"},
        {"will.rtf", "C:\\Corvanta\\Document\\will.RTF"},
        {"my.will.txt", "C:\\Corvanta\\Document\\my.will.RTF"},
        {"", "C:\\Corvanta\\Document\\"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Use("PRENUP2.RTF", [&](TSaveDialogBox& d) {
                      Type(d, k.typed);
                      d.BtnSave->click();
                  }),
                  mrOk);
        // One dialog serves all the cases, so this also shows that no path is left over from the
        // case before.
        EXPECT_EQ(dialog->FullPath(), k.path) << k.typed;
    }
}

TEST_F(SaveDialog, AFolderChangeWritesTheMaskAndTheNextUseOpensThere)
{
    Use("PRENUP2.RTF", [&](TSaveDialogBox& d) {
        d.LBoxDirectory->SetDirectory("C:\\Corvanta\\Document\\Drafts");
        EXPECT_EQ(d.EditFileName->text(), QStringLiteral("*.RTF"));
        d.BtnCancel->click();
    });
    // Cancelled, yet the next use opens in the folder left.
    Use("SEPARAT1.RTF", [&](TSaveDialogBox& d) {
        // The box held *.RTF when the dialog was cancelled; a proposal other than the last one
        // replaces it.
        EXPECT_EQ(d.EditFileName->text(), QStringLiteral("SEPARAT1.RTF"));
        d.BtnSave->click();
    });
    EXPECT_EQ(dialog->FullPath(), "C:\\Corvanta\\Document\\Drafts\\SEPARAT1.RTF");
    // Confirming the mask itself gives a name no file system takes.
    Use("SEPARAT1.RTF", [&](TSaveDialogBox& d) {
        // The folder change puts the mask in the box, and Save then treats it like a typed name:
        // C:\Corvanta, a backslash and *.RTF. The dialog does not refuse it; that is left to the
        // code that writes the file.
        d.LBoxDirectory->SetDirectory("C:\\Corvanta");
        d.BtnSave->click();
    });
    EXPECT_EQ(dialog->FullPath(), "C:\\Corvanta\\*.RTF");
}

TEST_F(SaveDialog, AFolderAtTheRootHasOneBackslash)
{
    Use("PRENUP2.RTF", [&](TSaveDialogBox& d) {
        // The root already ends in a backslash, so joining it with the name must not add another.
        d.LBoxDirectory->SetDirectory("C:\\");
        Type(d, "ROOT");
        d.BtnSave->click();
    });
    EXPECT_EQ(dialog->FullPath(), "C:\\ROOT.RTF");
}

TEST_F(SaveDialog, TheSameProposalAfterATypedNameAndCancelKeepsTheTypedName)
{
    // Both uses propose PRENUP2.RTF. Since the proposal has not changed, the second use leaves
    // Mine in the box, even though the first was cancelled.
    EXPECT_EQ(Use("PRENUP2.RTF", [&](TSaveDialogBox& d) {
                  Type(d, "Mine");
                  d.BtnCancel->click();
              }),
              mrCancel);
    QString shown;
    Use("PRENUP2.RTF", [&](TSaveDialogBox& d) {
        shown = d.EditFileName->text();
        d.close();
    });
    EXPECT_EQ(shown, QStringLiteral("Mine"));
}

TEST_F(SaveDialog, ClickingAFileFillsTheBoxWithItsName)
{
    Use("PRENUP2.RTF", [&](TSaveDialogBox& d) {
        QListWidgetItem* item = d.LBoxFile->item(0);
        d.LBoxFile->setCurrentItem(item);
        // Selecting an item from code does not make Qt send itemClicked, so the signal is sent by
        // hand. The box shows the name as it is on disk; only the path built by Save has the
        // extension in capitals.
        emit d.LBoxFile->itemClicked(item);
        EXPECT_EQ(d.EditFileName->text(), QStringLiteral("Old Will.rtf"));
        d.BtnSave->click();
    });
    EXPECT_EQ(dialog->FullPath(), "C:\\Corvanta\\Document\\Old Will.RTF");
}

TEST_F(SaveDialog, TheCloseBoxCancels)
{
    EXPECT_EQ(Use("A.RTF", [](TSaveDialogBox& d) { d.close(); }), mrCancel);
    EXPECT_FALSE(dialog->Visible());
}

TEST_F(SaveDialog, AMissingDocumentFolderIsReportedAndTheDialogStillOpens)
{
    // Both folders must be set before Make, because the dialog picks its starting folder while it
    // is constructed. With Gone missing it reports one error and stays in the current folder,
    // hence C:\Corvanta\A.RTF at the end.
    DocumentFolder = "C:\\Corvanta\\Gone";
    winpath::SetCurrentDir("C:\\Corvanta");
    Make();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Gone"), std::string::npos);
    EXPECT_EQ(Use("A.RTF", [](TSaveDialogBox& d) { d.BtnSave->click(); }), mrOk);
    EXPECT_EQ(dialog->FullPath(), "C:\\Corvanta\\A.RTF");
}

}  // namespace

// The generator window's states: the show-time reset, Ok, Print, Save,
// Exit and the close box, the work file; saved documents read back by
// LibreOffice and printed ones by pdftotext.
#include "GeneratorFixture.h"

#include "generator/SaveDlg.h"
#include "platform/base/Codec.h"
#include "platform/entry/TextFileEditor.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/TestHooks.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cstring>

namespace {

using namespace gentest;

// Gives the tests two forms: M&DPRENUP2 has a title and one code, M&DSEPARAT1 has no title and two
// codes. The proposed file name and the length of the progress bar depend on that difference.
class Window : public GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        MakeForms({{"M&DPRENUP2", Template({"This agreement of [UserFullName]."}, "Prenuptial Agreement"), {}},
                   {"M&DSEPARAT1", Template({"Separation of [UserFullName], [UserAddrCity]."}), {124}}});
    }

    // Clicks Save and answers the dialog: the name typed (null: as
    // proposed), Save or Cancel. Answers what the dialog proposed.
    std::string Save(TFormProcessor& w, const char* typed, bool confirm = true)
    {
        std::string proposed;
        // The answer is queued before the click because the click on Save returns only once the
        // dialog is closed. The timer fires while the dialog is open, and so before the locals it
        // captures by reference go away.
        QTimer::singleShot(0, qApp, [&] {
            proposed = vcl::FromQ(SaveDialogBox->EditFileName->text());
            // Null and the empty string differ: null keeps the proposed name, while "" clears the
            // field, which the failing save relies on.
            if (typed)
                SaveDialogBox->EditFileName->setText(QString::fromLatin1(typed));
            (confirm ? SaveDialogBox->BtnSave : SaveDialogBox->BtnCancel)->click();
        });
        w.BtnSave->click();
        return proposed;
    }

    // Asks through the static file name and not through the window, so it still works after
    // FormProcessor is deleted.
    static bool WorkFileExists()
    {
        return QFile::exists(Host(TFormProcessor::PrintFileName()));
    }
};

TEST_F(Window, TheLayout)
{
    TFormProcessor& w = *FormProcessor;
    EXPECT_EQ(w.Caption(), "Preparing Legal Form");
    EXPECT_EQ(w.Width(), 480);
    EXPECT_EQ(w.Height(), 322);
    // The client area is 8 narrower and 31 lower than the outer size (480 - 472, 322 - 291), so
    // the two pairs of numbers must change together.
    EXPECT_EQ(w.ClientWidth(), 472);
    EXPECT_EQ(w.ClientHeight(), 291);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.BtnInitiator->geometry(), QRect(187, 217, 97, 49));
    EXPECT_EQ(w.BtnPrint->geometry(), QRect(175, 230, 121, 50));
    EXPECT_EQ(w.ProgBar1->geometry(), QRect(32, 92, 393, 33));
    EXPECT_EQ(w.ProgBar1->BackColor(), clGray);
    EXPECT_EQ(w.OvcController1->CancelButton(), w.BtnExit);
    // isVisible would be false for any child of a window that is not showing; isVisibleTo tells
    // whether the control itself is hidden.
    EXPECT_FALSE(w.MwpPrinter->isVisibleTo(&w));
    EXPECT_NE(SaveDialogBox, nullptr);
}

TEST_F(Window, TheFirstShowingWaitsForOkWithTheButtonsDisabled)
{
    Show("M&DPRENUP2", [&](TFormProcessor& w) {
        EXPECT_TRUE(w.InitiatorPanel->isVisible());
        EXPECT_EQ(w.DefaultButton(), w.BtnInitiator);
        EXPECT_EQ(Status(w), "Loading data...");
        EXPECT_EQ(Pages(w), "...");
        EXPECT_EQ(w.ProgBar1->Value(), 0);
        EXPECT_EQ(w.ProgBar1->ForeColor(), clLime);
        EXPECT_FALSE(w.BtnSave->isEnabled());
        EXPECT_FALSE(w.BtnPrint->isEnabled());
        EXPECT_FALSE(w.BtnExit->isEnabled());
        w.BtnExit->click();  // disabled: nothing happens
        EXPECT_TRUE(w.Visible());
        // Closing here, before Ok, leaves the document unmerged; the second showing below must not
        // take it for a prepared one.
        w.close();
    });
    // Closed before Ok: the next showing starts with the Ok panel again.
    Show("M&DPRENUP2", [&](TFormProcessor& w) {
        EXPECT_TRUE(w.InitiatorPanel->isVisible());
        w.BtnInitiator->click();
        EXPECT_FALSE(w.InitiatorPanel->isVisible());
        EXPECT_EQ(Status(w), "Document is ready to print!");
        EXPECT_EQ(Pages(w), "1");
        // The default button moves from Ok to Print once the merge is done, so Enter then prints.
        EXPECT_EQ(w.DefaultButton(), w.BtnPrint);
        EXPECT_TRUE(w.BtnSave->isEnabled());
        EXPECT_TRUE(w.BtnPrint->isEnabled());
        EXPECT_TRUE(w.BtnExit->isEnabled());
        w.BtnExit->click();
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(Window, SaveProposesTheTitleOrTheFormNameAndOpensInLibreOffice)
{
    std::string proposed;
    // Generate calls back when the merge is over, whereas Show calls back while the Ok panel still
    // waits.
    Generate("M&DPRENUP2", [&](TFormProcessor& w) {
        proposed = Save(w, nullptr);
        EXPECT_EQ(Status(w), "Document Saved!");
        EXPECT_EQ(vcl::FromQ(w.LblDocTitle->text()), "Prenuptial Agreement.RTF");
        // One document can be saved once; only Save is switched off, so printing and leaving
        // remain possible.
        EXPECT_FALSE(w.BtnSave->isEnabled());
        EXPECT_TRUE(w.BtnPrint->isEnabled());
        EXPECT_TRUE(w.BtnExit->isEnabled());
        // Saving under the user's name must not redirect the print control, which keeps pointing
        // at the work file.
        EXPECT_EQ(w.MwpPrinter->Filename, TFormProcessor::PrintFileName());
        EXPECT_EQ(Screen->Cursor(), crDefault);
    });
    EXPECT_EQ(proposed, "Prenuptial Agreement.RTF");
    const QString saved = Host("C:\\Corvanta\\Document\\Prenuptial Agreement.RTF");
    ASSERT_TRUE(QFile::exists(saved));
    const std::string rtf = testsupport::TempDir::read(saved);
    EXPECT_NE(rtf.find("Anna Marie Doe"), std::string::npos);
    // The author entry is looked for in the raw RTF because it is not part of the body text that
    // LibreOffice gives back.
    EXPECT_NE(rtf.find("\\author"), std::string::npos);
    const std::string text = LibreOfficeText(saved);
    EXPECT_NE(text.find("This agreement of Anna Marie Doe."), std::string::npos) << text;

    // Without a title: the form name without "M&D".
    Generate("M&DSEPARAT1", [&](TFormProcessor& w) { proposed = Save(w, nullptr, false); });
    // The name was read from the dialog before Cancel was clicked, so a cancelled save is enough
    // to learn the proposal.
    EXPECT_EQ(proposed, "SEPARAT1.RTF");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Window, ACancelledSaveChangesNothingAndAFailedOneStillDisablesSave)
{
    Generate("M&DSEPARAT1", [&](TFormProcessor& w) {
        Save(w, "Mine", false);
        EXPECT_TRUE(w.BtnSave->isEnabled());
        EXPECT_EQ(Status(w), "Document is ready to print!");
        // An empty name makes the path end in a backslash: the write fails.
        Save(w, "");
        // Inside a lambda a failed ASSERT leaves only the lambda, not the test.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_FALSE(w.BtnSave->isEnabled());
        EXPECT_TRUE(w.BtnPrint->isEnabled());
        EXPECT_TRUE(w.BtnExit->isEnabled());
        // The status changes only on success, so after the failure it still shows the text from
        // the end of the merge, although Save is now off.
        EXPECT_EQ(Status(w), "Document is ready to print!");
        EXPECT_EQ(Screen->Cursor(), crDefault);
    });
}

TEST_F(Window, TheMaskOrAWildcardAsTheNameIsRefusedAndNothingIsWritten)
{
    // A POSIX file system would accept all three names, so the refusal has to come from the
    // program and cannot be left to the write.
    for (const char* typed : {"*.RTF", "Will?", "a<b>"}) {
        // Errors pile up over the rounds; without this the count of one would fail from the second
        // name on.
        errors.clear();
        Generate("M&DSEPARAT1", [&](TFormProcessor& w) {
            Save(w, typed);
            ASSERT_EQ(errors.size(), 1u) << typed;
            EXPECT_NE(errors[0].find("Cannot write file"), std::string::npos) << errors[0];
            EXPECT_FALSE(w.BtnSave->isEnabled());
        });
        // Listing the whole folder also catches a file written under an altered name, such as one
        // with the extension added.
        EXPECT_EQ(QDir(Host(DocumentFolder)).entryList(QDir::Files), QStringList()) << typed;
    }
}

TEST_F(Window, ASecondDocumentStartsAfreshAndMaySaveAgain)
{
    Generate("M&DPRENUP2", [&](TFormProcessor& w) {
        Save(w, "FIRST");
        w.BtnPrint->click();
        // Printing turns the bar blue, so the lime colour checked in the next showing proves a
        // reset and not a bar that was never touched.
        EXPECT_EQ(w.ProgBar1->ForeColor(), clBlue);
    });
    // Show and not Generate, because the reset values can be seen only before Ok is clicked.
    Show("M&DSEPARAT1", [&](TFormProcessor& w) {
        EXPECT_TRUE(w.InitiatorPanel->isVisible());
        EXPECT_EQ(Status(w), "Loading data...");
        EXPECT_EQ(Pages(w), "...");
        EXPECT_EQ(w.ProgBar1->Value(), 0);
        EXPECT_EQ(w.ProgBar1->ForeColor(), clLime);
        w.BtnInitiator->click();
        EXPECT_EQ(Paragraphs(w), std::vector<std::string>{"Separation of Anna Marie Doe, Springfield."});
        EXPECT_TRUE(w.BtnSave->isEnabled());
        // The dialog opens where the last save left it.
        Save(w, "SECOND");
        w.BtnExit->click();
    });
    // Both names were typed without folder or extension; each gains .RTF and lands in the document
    // folder.
    EXPECT_TRUE(QFile::exists(Host("C:\\Corvanta\\Document\\FIRST.RTF")));
    EXPECT_TRUE(QFile::exists(Host("C:\\Corvanta\\Document\\SECOND.RTF")));
}

TEST_F(Window, PrintTwiceToPdfWithTheInitialsFooterOnEveryPage)
{
    std::vector<std::string> paragraphs;
    // Ninety clauses are enough to fill more than one page, which the footer count needs to mean
    // anything.
    for (int i = 0; i < 90; ++i)
        paragraphs.push_back("Clause " + std::to_string(i + 1) + " binds [UserFullName].");
    MakeForms({{"M&DLONG", Template(paragraphs), {124}}});
    std::string pages;
    std::vector<std::string> texts;
    Generate("M&DLONG", [&](TFormProcessor& w) {
        pages = Pages(w);
        for (int copy = 0; copy < 2; ++copy) {
            // Each copy gets its own file, so the second print cannot pass on the output of the
            // first.
            const QString pdf = root.file(QStringLiteral("copy%1.pdf").arg(copy));
            Printer()->SetPdfFile(pdf);
            w.BtnPrint->click();
            EXPECT_EQ(Status(w), "Document Printed!");
            // Printing leaves Save available, and the second round shows that Print can be used
            // again as well.
            EXPECT_TRUE(w.BtnSave->isEnabled());
            texts.push_back(PdfText(pdf));
        }
    });
    // Had the label stayed at "...", stoi would throw and the test would fail here.
    const int pageCount = std::stoi(pages);
    EXPECT_GE(pageCount, 2);
    for (const std::string& text : texts) {
        int footers = 0;
        // Searching on from at + 1 counts each footer once; the total must equal the page count,
        // one per page.
        for (auto at = text.find("Initials:"); at != std::string::npos; at = text.find("Initials:", at + 1))
            ++footers;
        EXPECT_EQ(footers, pageCount);
        // pdftotext ends each page with a form feed, so their number is the number of printed
        // pages.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), pageCount);
        // The last clause is there only if the print reached the end of the document.
        EXPECT_NE(text.find("Clause 90 binds Anna Marie Doe."), std::string::npos);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Window, TheCloseBoxAfterTheMergeEmptiesTheDocumentAndTheWorkFile)
{
    Show("M&DPRENUP2", [&](TFormProcessor& w) {
        w.BtnInitiator->click();
        // The work file still has the code in it although the merge is over, so the merged text
        // must not be looked for there at this point.
        EXPECT_NE(testsupport::TempDir::read(Host(TFormProcessor::PrintFileName())).find("[UserFullName]"),
                  std::string::npos);
        w.close();
    });
    EXPECT_EQ(FormProcessor->MwpPrinter->PlainText(), "");
    const std::string work = testsupport::TempDir::read(Host(TFormProcessor::PrintFileName()));
    // The file is not deleted on closing but rewritten as a valid RTF without the text; rfind with
    // position 0 tests only the start of the string.
    EXPECT_EQ(work.rfind("{\\rtf", 0), 0u);
    EXPECT_EQ(work.find("agreement"), std::string::npos);
    // With Prepared false, the next showing begins at the Ok panel instead of offering an emptied
    // document for printing.
    EXPECT_FALSE(FormProcessor->Prepared());
    Show("M&DPRENUP2", [&](TFormProcessor& w) {
        EXPECT_TRUE(w.InitiatorPanel->isVisible());
        EXPECT_FALSE(w.BtnExit->isEnabled());
        w.close();
    });
}

TEST_F(Window, TheCloseBoxDuringTheMergeTakesEffectAfterItsEnd)
{
    std::string statusAfterOk;
    bool visibleAfterOk = false;
    // Both flags start at the value that fails, so the test cannot pass if the timer's code never
    // runs.
    bool okPanelDuringMerge = true;
    bool okIsDefaultDuringMerge = true;
    Show("M&DSEPARAT1", [&](TFormProcessor& w) {
        // Handled by the merge's first hand-over of pending messages. The
        // Ok panel must not come back while the merge runs, or Ok (and
        // Enter) could start a second merge inside the first.
        QTimer::singleShot(0, &w, [&] {
            w.close();
            okPanelDuringMerge = w.InitiatorPanel->isVisibleTo(&w);
            okIsDefaultDuringMerge = w.DefaultButton() == w.BtnInitiator;
        });
        w.BtnInitiator->click();
        statusAfterOk = Status(w);
        // The window is still visible when the Ok click returns: a close asked for during the
        // merge neither breaks it off nor hides the window at once.
        visibleAfterOk = w.Visible();
        EXPECT_EQ(Paragraphs(w), std::vector<std::string>{"Separation of Anna Marie Doe, Springfield."});
    });
    EXPECT_EQ(statusAfterOk, "Document is ready to print!");
    EXPECT_TRUE(visibleAfterOk);
    EXPECT_FALSE(okPanelDuringMerge);
    EXPECT_FALSE(okIsDefaultDuringMerge);
    // Nothing else closed the window, so the empty document shows that the early close was
    // remembered and carried out.
    EXPECT_EQ(FormProcessor->MwpPrinter->PlainText(), "");
    Show("M&DSEPARAT1", [&](TFormProcessor& w) {
        EXPECT_TRUE(w.InitiatorPanel->isVisible());
        w.close();
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(Window, TheMergesProgressShowsInTheLabelsAndTheBar)
{
    // The template's title, the status, a full bar of one step a code and
    // the page count; then "Unknown" for a form that is not there.
    Generate("M&DPRENUP2", [&](TFormProcessor& w) {
        EXPECT_EQ(vcl::FromQ(w.LblDocTitle->text()), "Prenuptial Agreement");
        EXPECT_EQ(Status(w), "Document is ready to print!");
        // One code plus one further step gives 2. The missing form below has no codes, so its
        // maximum is 1.
        EXPECT_EQ(w.ProgBar1->MaxValue(), 2);
        EXPECT_EQ(w.ProgBar1->Value(), 2);
        EXPECT_EQ(w.ProgBar1->ForeColor(), clLime);
        EXPECT_EQ(Pages(w), "1");
    });
    Generate("M&DNOSUCH", [&](TFormProcessor& w) {
        EXPECT_EQ(vcl::FromQ(w.LblDocTitle->text()), "Unknown");
        // A missing form is no error: it yields one paragraph holding a single blank, which makes
        // one page and can be printed.
        EXPECT_EQ(Paragraphs(w), std::vector<std::string>{" "});
        EXPECT_EQ(Pages(w), "1");
        EXPECT_EQ(w.ProgBar1->MaxValue(), 1);
        EXPECT_TRUE(w.BtnPrint->isEnabled());
        EXPECT_TRUE(w.BtnExit->isEnabled());
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(Window, AnErrorInTheMergeIsReportedAndLeavesTheButtonsDisabled)
{
    MakeForms({{"M&DMISSING", Template({"[UserFullName] [InsertRtf_Tmp]"}), {}}});
    // Without the file that the second code inserts, the merge fails after the first code has
    // already been replaced.
    QFile::remove(Host(MainRecord->GetInsertFilePath(98)));
    Show("M&DMISSING", [&](TFormProcessor& w) {
        w.BtnInitiator->click();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("kVoxTmp$.TXT"), std::string::npos) << errors[0];
        // The error ends the merge where it stands, so the status is never moved on and the
        // buttons are never enabled. With Exit off, only the close box is left.
        EXPECT_EQ(Status(w), "Generating Legal Document...");
        EXPECT_FALSE(w.BtnSave->isEnabled());
        EXPECT_FALSE(w.BtnPrint->isEnabled());
        EXPECT_FALSE(w.BtnExit->isEnabled());
        EXPECT_EQ(w.OvcTFE->ParaCount(), 1);
        // Codes are replaced one after the other: the name is filled in, and the failing code
        // stays in the text as written.
        EXPECT_EQ(Paragraphs(w), std::vector<std::string>{"Anna Marie Doe [InsertRtf_Tmp]"});
        w.close();
    });
}

TEST_F(Window, LoadingAheadLeavesTheWindowAsItWasForTheFirstDocument)
{
    // It merges a scratch document too: no file of the user's is touched
    // and the record is not changed.
    const auto userFiles = [] {
        QStringList files;
        for (const QFileInfo& f : QDir(Host(UserDataFolder)).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            files << f.fileName() + QLatin1Char(' ') + QString::number(f.size()) + QLatin1Char(' ') +
                         f.lastModified().toString(Qt::ISODateWithMs);
        return files;
    };
    const QStringList before = userFiles();
    // These are copies and not references; a reference would change along with the record and the
    // comparison would always hold.
    const TUserBlock user = MainRecord->UserBlock;
    const TPartyBlock party = MainRecord->PartyBlock;
    const bool userModified = MainRecord->UserModified, partyModified = MainRecord->PartyModified;
    const int value = FormProcessor->ProgBar1->Value(), maxValue = FormProcessor->ProgBar1->MaxValue();
    FormProcessor->LoadAhead();
    EXPECT_EQ(userFiles(), before);
    EXPECT_EQ(std::memcmp(&MainRecord->UserBlock, &user, sizeof user), 0);
    EXPECT_EQ(std::memcmp(&MainRecord->PartyBlock, &party, sizeof party), 0);
    // The flags are checked apart from the blocks, since a value changed and put back would leave
    // the bytes equal but could leave a flag set.
    EXPECT_EQ(MainRecord->UserModified, userModified);
    EXPECT_EQ(MainRecord->PartyModified, partyModified);
    // The scratch merge may move the bar while it runs, but position and maximum must be as before
    // once it returns.
    EXPECT_EQ(FormProcessor->ProgBar1->Value(), value);
    EXPECT_EQ(FormProcessor->ProgBar1->MaxValue(), maxValue);
    Show("M&DPRENUP2", [&](TFormProcessor& w) {
        EXPECT_TRUE(w.InitiatorPanel->isVisible());
        EXPECT_EQ(Status(w), "Loading data...");
        w.BtnInitiator->click();
        EXPECT_EQ(Status(w), "Document is ready to print!");
        EXPECT_EQ(Paragraphs(w), std::vector<std::string>{"This agreement of Anna Marie Doe."});
        w.BtnExit->click();
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(Window, TheWorkFileIsGoneWhenTheWindowIsDestroyed)
{
    Generate("M&DPRENUP2", [](TFormProcessor&) {});
    // Closing the window leaves the work file in place; only the destruction below removes it.
    EXPECT_TRUE(WorkFileExists());
    delete FormProcessor;
    // Delete leaves the global pointing at freed memory, so it is cleared before anything later
    // can use it.
    FormProcessor = nullptr;
    EXPECT_FALSE(WorkFileExists());
    // The save dialog goes with the window, and its global is null again afterwards.
    EXPECT_EQ(SaveDialogBox, nullptr);
}

TEST_F(Window, SetFormNameKeepsElevenCharacters)
{
    // The name has 14 characters; the first 11 stay, "M&D" and the eight after it, and "XYZ" is
    // dropped without an error.
    FormProcessor->SetFormName("M&DSEPARAT1XYZ");
    EXPECT_EQ(FormProcessor->FormName(), "M&DSEPARAT1");
}

}  // namespace

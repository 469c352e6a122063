// The frame every wizard shares: its layout part, applied beside each
// wizard's own pages; the walk with Back and Next on the real windows;
// Exit; and the Create sequence when the user table cannot be written.
#include "WizardFixture.h"

#include "generator/QzPrint.h"
#include "platform/base/Codec.h"
#include "platform/entry/PictureField.h"
#include "platform/vcl/TestHooks.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "windows/QzKyrDIV.h"
#include "windows/QzKyrLIC.h"
#include "windows/QzKyrPGS.h"
#include "windows/QzKyrPRN.h"
#include "windows/QzKyrSEP.h"
#include "windows/QzVideo.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <memory>

namespace {

using wiztest::WizardTest;

struct Kind {
    const char* name;
    std::function<TWizardFrame*()> make;
    std::vector<const char*> pages;
    const char* steps;
};

const std::vector<Kind>& Wizards()
{
    static const std::vector<Kind> all = {
        {"QzDataKyrPRN", [] { return new TQzDataKyrPRN; }, {"Start", "Page1", "Finish"}, "2 Steps"},
        {"QzDataKyrPGS", [] { return new TQzDataKyrPGS; },
         {"Start", "Postnup", "CommonLaw", "Consent", "Finish"}, "2 Steps"},
        {"QzDataKyrLIC", [] { return new TQzDataKyrLIC; }, {"Start", "Page1", "Page2", "Finish"}, "3 Steps"},
        {"QzDataKyrSEP", [] { return new TQzDataKyrSEP; }, {"Start", "Page1", "Page2", "Finish"}, "3 Steps"},
        {"QzDataKyrDIV", [] { return new TQzDataKyrDIV; },
         {"Start", "Page1", "Page2", "Page3", "Finish"}, "4 Steps"},
    };
    return all;
}

std::string PageName(TWizardFrame& w)
{
    return w.Notebook1->currentWidget()->objectName().toStdString();
}

// Page name and the two buttons' enabling, as one text.
std::string State(TWizardFrame& w)
{
    return PageName(w) + (w.BtnBack->isEnabled() ? " B" : " b") + (w.BtnNext->isEnabled() ? "N" : "n");
}

using Frame = WizardTest;

TEST_F(Frame, EveryWizardHasTheSharedFrameAroundItsOwnPages)
{
    for (const Kind& k : Wizards()) {
        std::unique_ptr<TWizardFrame> w(k.make());
        SCOPED_TRACE(k.name);
        EXPECT_EQ(w->objectName().toStdString(), k.name);
        EXPECT_EQ(w->Width(), 640);
        EXPECT_EQ(w->Height(), 480);
        EXPECT_EQ(w->ClientWidth(), 632);
        EXPECT_EQ(w->ClientHeight(), 449);
        ASSERT_EQ(w->Notebook1->count(), static_cast<int>(k.pages.size()));
        for (std::size_t i = 0; i < k.pages.size(); ++i)
            EXPECT_EQ(w->Notebook1->widget(static_cast<int>(i))->objectName().toStdString(), k.pages[i]);
        EXPECT_EQ(w->Walk().Last(), static_cast<int>(k.pages.size()) - 1);
        EXPECT_EQ(w->LblNumSteps->Caption(), k.steps);
        // The stack that carried the wizard's pages is gone.
        EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("WizardPages")), nullptr);

        EXPECT_EQ(w->BtnVideo->geometry(), QRect(112, 408, 97, 36));
        EXPECT_EQ(w->BtnBack->geometry(), QRect(319, 408, 97, 36));
        EXPECT_EQ(w->BtnNext->geometry(), QRect(416, 408, 97, 36));
        EXPECT_EQ(w->BtnExit->geometry(), QRect(528, 408, 97, 36));
        EXPECT_EQ(w->Panel1->geometry(), QRect(8, 8, 617, 393));
        EXPECT_EQ(w->BtnCreate->size(), QSize(69, 69));
        EXPECT_EQ(w->BtnVideo->toolTip(), QStringLiteral("Watch the video..."));
        EXPECT_EQ(w->BtnBack->toolTip(), QStringLiteral("Back to the previous step..."));
        EXPECT_EQ(w->BtnNext->toolTip(), QStringLiteral("Forward to the next step..."));
        EXPECT_EQ(w->BtnExit->toolTip(), QStringLiteral("Return to the document menu..."));
        EXPECT_EQ(w->BtnCreate->toolTip(), QStringLiteral("Create the specified document..."));
        EXPECT_EQ(w->BtnNext->property("Layout").toByteArray(), "blGlyphRight");
        EXPECT_EQ(w->BtnCreate->property("Glyph").toByteArray(), "create");
        // Tab order: Video, Back, Next, Exit.
        EXPECT_EQ(w->BtnVideo->nextInFocusChain(), w->BtnBack);
        EXPECT_EQ(w->BtnBack->nextInFocusChain(), w->BtnNext);
        EXPECT_EQ(w->BtnNext->nextInFocusChain(), w->BtnExit);
        EXPECT_EQ(w->OvcController1->CancelButton(), w->BtnExit);

        EXPECT_EQ(w->FdLabel1->Caption(), "Documents:  Step-By-Step");
        EXPECT_EQ(w->FdLabel2->Caption(), "Finished!");
        EXPECT_EQ(w->FdLabel1->clTextStyle(), tsRaised);
        EXPECT_EQ(w->FdLabel1->clTextColor(), clSilver);
        // Applied while loading: the labels keep the layout's sizes.
        EXPECT_EQ(w->LblNumSteps->geometry(), QRect(233, 312, 146, 48));
        EXPECT_EQ(vcl::FromQ(w->Label6->text()), "\x95");
        EXPECT_EQ(vcl::FromQ(w->Label12->text()), "Click the \"Create\" button to create the document...");
    }
}

TEST_F(Frame, BackAndNextWalkEveryPageAndChangeNothingAtTheEnds)
{
    for (const Kind& k : Wizards()) {
        if (std::string(k.name) == "QzDataKyrPGS")
            continue;  // its walk is that of its kind (three-document tests)
        std::unique_ptr<TWizardFrame> w(k.make());
        SCOPED_TRACE(k.name);
        Run(*w, [&] {
            EXPECT_EQ(State(*w), "Start bN");
            w->BtnBackClick();
            EXPECT_EQ(State(*w), "Start bN");
            const std::size_t last = k.pages.size() - 1;
            for (std::size_t i = 1; i <= last; ++i) {
                w->BtnNext->click();
                EXPECT_EQ(State(*w), std::string(k.pages[i]) + (i == last ? " Bn" : " BN"));
            }
            w->BtnNextClick();
            EXPECT_EQ(State(*w), std::string("Finish Bn"));
            w->BtnBack->click();
            EXPECT_EQ(State(*w), std::string(k.pages[last - 1]) + (last == 1 ? " bN" : " BN"));
            for (std::size_t i = last - 1; i > 0; --i)
                w->BtnBack->click();
            EXPECT_EQ(State(*w), "Start bN");
            w->BtnExit->click();
        });
    }
}

TEST_F(Frame, ExitAndTheCloseBoxEndTheShowingWithCancelAndClearTheScratchBlock)
{
    TQzDataKyrLIC w;
    EXPECT_EQ(Run(w,
                  [&] {
                      w.BtnNext->click();
                      w.BtnNext->click();
                      Type(w.FldTmpName1, QStringLiteral("Proxy Person"));
                      EXPECT_EQ(Create(w), "M&DMARLCNSE");
                      EXPECT_EQ(MainRecord->ScratchBlock.TmpName1.Str(), "Proxy Person");
                      w.BtnExit->click();
                  }),
              mrCancel);
    EXPECT_FALSE(w.Visible());
    EXPECT_TRUE(MainRecord->ScratchBlock.TmpName1.Empty());
    EXPECT_EQ(ScratchFile(), " ");

    TQzDataKyrSEP other;
    EXPECT_EQ(Run(other, [&] { other.close(); }), mrCancel);
    EXPECT_FALSE(other.Visible());
}

TEST_F(Frame, AFailedSaveOfTheOtherPartyLeavesTheWizardOpenWithoutTheGenerator)
{
    TQzDataKyrPRN w;
    Run(w, [&] {
        w.BtnNext->click();
        Type(w.FldNameOfParty2, QStringLiteral("John Public"));
        Check(w.RBtnNameYes);
        Type(w.FldTmpName1, QStringLiteral("Public"));
        CloseUserTable();
        EXPECT_EQ(Create(w), "");
        EXPECT_FALSE(errors.empty());
        EXPECT_TRUE(w.Visible());
        EXPECT_FALSE(FormProcessor->Visible());
        // The document-only answers were stored before the save.
        EXPECT_EQ(MainRecord->ScratchBlock.TmpName1.Str(), "Public");
        EXPECT_EQ(w.FldNameOfParty2->AsString(), "John Public");
        // The record holds the name, still marked modified, so the save at
        // the end of the run writes it; another Create finds no change.
        EXPECT_EQ(MainRecord->PartyBlock.NameOfParty2.Str(), "John Public");
        EXPECT_TRUE(MainRecord->PartyModified);
        OpenUserTable();
        errors.clear();
        EXPECT_EQ(Create(w), "M&DPRENUP1");
        w.BtnExit->click();
    });
    EXPECT_TRUE(errors.empty());
    MainRecord->SaveCurrentUser();
    EXPECT_EQ(StoredParty().NameOfParty2.Str(), "John Public");
}

}  // namespace

namespace {

TEST_F(Frame, VideoPlaysTheWizardsEntryOfTheVideoTable)
{
    VideoForm = new TVideoForm();
    struct Case {
        std::function<TWizardFrame*()> make;
        const char* file;
    };
    const Case cases[] = {
        {[] { return new TQzDataKyrPRN; }, "E:\\Dravik\\Video\\MarDiv.avi"},
        {[] { return new TQzDataKyrSEP; }, "E:\\Dravik\\Video\\MarDiv.avi"},
        {[] { return new TQzDataKyrDIV; }, "E:\\Dravik\\Video\\Divorce.avi"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TWizardFrame> w(c.make());
        vcl::testing::Recorder boxes;
        Run(*w, [&] { w->BtnVideo->click(); });
        // No video on this disc: the video window names the file it was given.
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.file;
        EXPECT_EQ(boxes.boxes()[0].text, std::string("Requested video not found:  ") + c.file);
    }
    delete VideoForm;
    VideoForm = nullptr;
}

}  // namespace

namespace {

// The controls Tab reaches, from the first one given, as their names.
std::vector<std::string> TabWalk(QWidget* first, int steps)
{
    std::vector<std::string> names;
    WizardTest::Focus(first);
    for (int i = 0; i < steps; ++i) {
        QWidget* f = QApplication::focusWidget();
        // An editable combo box's own edit stands for the box.
        if (f && f->parentWidget() && qobject_cast<QComboBox*>(f->parentWidget()))
            f = f->parentWidget();
        names.push_back(f ? f->objectName().toStdString() : "(none)");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return names;
}

using Names = std::vector<std::string>;

TEST_F(Frame, TabWalksEachPageInTheLaidOutOrder)
{
    {
        TQzDataKyrPRN w;
        Run(w, [&] {
            w.BtnNext->click();
            Check(w.RBtnNameYes);
            Check(w.RBtnReligionYes);
            EXPECT_EQ(TabWalk(w.FldNameOfParty2, 5),
                      (Names{"FldNameOfParty2", "RBtnNameYes", "FldTmpName1", "RBtnReligionYes", "FldTmpName2"}));
        });
    }
    {
        TQzDataKyrDIV w;
        Run(w, [&] {
            w.BtnNext->click();
            w.BtnNext->click();
            EXPECT_EQ(TabWalk(w.FldNameOfParty2, 10),
                      (Names{"FldNameOfParty2", "FldParty2AddrStreet", "FldParty2AddrCity", "CBoxParty2AddrState",
                             "FldParty2AddrStateLong", "FldParty2Zip", "FldTmpCounty1", "FldParty2SSN",
                             "FldParty2AGE", "FldTmpDate1"}));
        });
    }
    {
        TQzDataKyrSEP w;
        Run(w, [&] {
            w.BtnNext->click();
            w.BtnNext->click();
            EXPECT_EQ(TabWalk(w.RBtnSeparate2, 8),
                      (Names{"RBtnSeparate2", "FldTmpDate1", "FldTmp3AddrCity", "FldTmpCounty2", "CBoxTmp3AddrState",
                             "FldTmp3AddrStateLong", "FldTmpName1", "FldTmpName2"}));
        });
    }
}

}  // namespace

// The prenuptial agreement's interview, opened through the chooser over
// real tables: its page, the enabling of the follow-up questions, the four
// form names, and what Create stores.
#include "WizardFixture.h"

#include "generator/QzPrint.h"
#include "platform/base/Codec.h"
#include "platform/entry/PictureField.h"
#include "storage/MainRec.h"
#include "windows/QzKyrPRN.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>

namespace {

using wiztest::WizardTest;

class PrenuptialWizard : public WizardTest {
protected:
    TModalResult Open(const std::function<void(TQzDataKyrPRN&)>& user)
    {
        return Interview<TQzDataKyrPRN>(0, 0, user);
    }
    static void Click(QRadioButton* b) { Check(b); }
};

TEST_F(PrenuptialWizard, ItsPageShowsTheUserAndStartsWithTheFollowUpsDisabled)
{
    Open([](TQzDataKyrPRN& w) {
        EXPECT_EQ(w.Caption(), "Prenuptial Agreements");
        EXPECT_EQ(w.objectName(), QStringLiteral("QzDataKyrPRN"));
        ASSERT_EQ(w.Notebook1->count(), 3);
        EXPECT_EQ(w.Notebook1->widget(1), w.Page1);
        EXPECT_EQ(w.LblNumSteps->Caption(), "2 Steps");
        EXPECT_EQ(w.LblUserFullName->text(), QStringLiteral("Anna Marie Doe"));
        EXPECT_TRUE(w.RBtnNameNo->isChecked());
        EXPECT_TRUE(w.RBtnReligionNo->isChecked());
        EXPECT_FALSE(w.FldTmpName1->isEnabled());
        EXPECT_FALSE(w.Label15->isEnabled());
        EXPECT_FALSE(w.FldTmpName2->isEnabled());
        EXPECT_FALSE(w.Label17->isEnabled());
    });
}

TEST_F(PrenuptialWizard, EachYesEnablesItsOwnFollowUpAndNoDisablesItKeepingTheText)
{
    Open([&](TQzDataKyrPRN& w) {
        w.BtnNext->click();
        Click(w.RBtnNameYes);
        EXPECT_TRUE(w.FldTmpName1->isEnabled());
        EXPECT_TRUE(w.Label15->isEnabled());
        EXPECT_FALSE(w.FldTmpName2->isEnabled());
        Type(w.FldTmpName1, QStringLiteral("Doe-Smith"));
        Click(w.RBtnNameNo);
        EXPECT_FALSE(w.FldTmpName1->isEnabled());
        EXPECT_EQ(w.FldTmpName1->AsString(), "Doe-Smith");
        Click(w.RBtnReligionYes);
        EXPECT_TRUE(w.FldTmpName2->isEnabled());
        EXPECT_TRUE(w.Label17->isEnabled());
        EXPECT_FALSE(w.FldTmpName1->isEnabled());
        // A disabled field's text is stored all the same.
        EXPECT_EQ(Create(w), "M&DPRENUP4");
        EXPECT_EQ(MainRecord->ScratchBlock.TmpName1.Str(), "Doe-Smith");
    });
}

TEST_F(PrenuptialWizard, TheTwoYesButtonsChooseTheFormNameAndWriteNothing)
{
    struct Case {
        bool religion, name;
        const char* form;
    };
    const Case cases[] = {
        {false, false, "M&DPRENUP3"},
        {true, true, "M&DPRENUP2"},
        {true, false, "M&DPRENUP4"},
        {false, true, "M&DPRENUP1"},
    };
    const QByteArray before = UserTableBytes();
    Open([&](TQzDataKyrPRN& w) {
        for (const Case& c : cases) {
            Click(c.religion ? w.RBtnReligionYes : w.RBtnReligionNo);
            Click(c.name ? w.RBtnNameYes : w.RBtnNameNo);
            EXPECT_EQ(Create(w), c.form) << c.religion << c.name;
        }
    });
    EXPECT_EQ(generated.size(), 4u);
    EXPECT_EQ(UserTableBytes(), before);
}

TEST_F(PrenuptialWizard, CreateStoresTheAnswersAndSavesTheSpousesNameOnce)
{
    Open([&](TQzDataKyrPRN& w) {
        w.BtnNext->click();
        Type(w.FldNameOfParty2, QStringLiteral("John Q. Public"));
        Click(w.RBtnNameYes);
        Type(w.FldTmpName1, QStringLiteral("Public"));
        Click(w.RBtnReligionYes);
        Type(w.FldTmpName2, QStringLiteral("St. Mary's"));
        w.BtnNext->click();
        EXPECT_EQ(Create(w), "M&DPRENUP2");
        EXPECT_EQ(MainRecord->ScratchBlock.TmpName1.Str(), "Public");
        EXPECT_EQ(MainRecord->ScratchBlock.TmpName2.Str(), "St. Mary's");
        EXPECT_EQ(MainRecord->PartyBlock.NameOfParty2.Str(), "John Q. Public");
        EXPECT_FALSE(MainRecord->PartyModified);
        EXPECT_EQ(StoredParty().NameOfParty2.Str(), "John Q. Public");
        // The second Create without a change writes nothing.
        const QByteArray before = UserTableBytes();
        EXPECT_EQ(Create(w), "M&DPRENUP2");
        EXPECT_EQ(UserTableBytes(), before);
    });
    // Hiding the wizard clears the document-only answers.
    EXPECT_TRUE(MainRecord->ScratchBlock.TmpName1.Empty());
    EXPECT_EQ(StoredParty().NameOfParty2.Str(), "John Q. Public");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PrenuptialWizard, ASpousesNameLeftByExitIsDiscarded)
{
    MakeUser({{"NameOfParty2", "Jane Roe"}});
    const QByteArray before = UserTableBytes();
    EXPECT_EQ(Open([&](TQzDataKyrPRN& w) {
                  EXPECT_EQ(w.FldNameOfParty2->AsString(), "Jane Roe");
                  Clear(w.FldNameOfParty2);
                  Type(w.FldNameOfParty2, QStringLiteral("Mary Major"));
                  w.BtnExit->click();
              }),
              mrCancel);
    EXPECT_EQ(MainRecord->PartyBlock.NameOfParty2.Str(), "Jane Roe");
    EXPECT_EQ(UserTableBytes(), before);
    EXPECT_TRUE(generated.empty());
}

}  // namespace

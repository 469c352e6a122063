// The three-document interview: the kind chooses the caption, the one
// question page visited and the form name; other kinds are refused.
#include "WizardFixture.h"

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/entry/PictureField.h"
#include "storage/MainRec.h"
#include "windows/QzKyrPGS.h"

#include <QRadioButton>
#include <QTest>

namespace {

using wiztest::WizardTest;

class ThreeDocumentWizard : public WizardTest {
protected:
    // Rows 1, 3 and 5 of the Marriage tab are the kinds 0, 1 and 2.
    TModalResult Open(int kind, const std::function<void(TQzDataKyrPGS&)>& user)
    {
        return Interview<TQzDataKyrPGS>(0, 1 + 2 * kind, user);
    }
    static std::string Page(TQzDataKyrPGS& w)
    {
        return w.Notebook1->currentWidget()->objectName().toStdString();
    }
};

TEST_F(ThreeDocumentWizard, EachKindVisitsOnlyItsOwnPage)
{
    const char* pages[3] = {"Postnup", "CommonLaw", "Consent"};
    const char* captions[3] = {"Postnuptial Agreements", "Common Law Marriage", "Consent to Marriage"};
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        Open(kind, [&](TQzDataKyrPGS& w) {
            EXPECT_EQ(w.Kind(), kind);
            EXPECT_EQ(w.Caption(), captions[kind]);
            EXPECT_EQ(w.LblNumSteps->Caption(), "2 Steps");
            w.BtnNext->click();
            EXPECT_EQ(Page(w), pages[kind]);
            EXPECT_TRUE(w.BtnBack->isEnabled());
            w.BtnNext->click();
            EXPECT_EQ(Page(w), "Finish");
            EXPECT_FALSE(w.BtnNext->isEnabled());
            w.BtnBack->click();
            EXPECT_EQ(Page(w), pages[kind]);
            EXPECT_TRUE(w.BtnNext->isEnabled());
            w.BtnBack->click();
            EXPECT_EQ(Page(w), "Start");
            EXPECT_FALSE(w.BtnBack->isEnabled());
        });
    }
}

TEST_F(ThreeDocumentWizard, ThePostnuptialOptionsChooseTheFormAndTheSpouseIsSaved)
{
    Open(0, [&](TQzDataKyrPGS& w) {
        w.BtnNext->click();
        EXPECT_EQ(vcl::FromQ(w.LblUserFullName1->text()), "Anna Marie Doe");
        EXPECT_TRUE(w.RBtnPostnup1->isChecked());
        EXPECT_EQ(Create(w), "M&DPOSTNUP1");
        Type(w.FldNameOfParty2a, QStringLiteral("John Public"));
        Check(w.RBtnPostnup2);
        EXPECT_EQ(Create(w), "M&DPOSTNUP2");
        EXPECT_EQ(MainRecord->PartyBlock.NameOfParty2.Str(), "John Public");
    });
    EXPECT_EQ(StoredParty().NameOfParty2.Str(), "John Public");
}

TEST_F(ThreeDocumentWizard, CommonLawUsesItsOwnSpouseField)
{
    MakeUser({{"NameOfParty2", "Jane Roe"}});
    Open(1, [&](TQzDataKyrPGS& w) {
        w.BtnNext->click();
        EXPECT_EQ(w.FldNameOfParty2b->AsString(), "Jane Roe");
        w.FldNameOfParty2b->SetAsString("");
        Type(w.FldNameOfParty2b, QStringLiteral("Jane Roe-Public"));
        EXPECT_EQ(Create(w), "M&DCOMMLAW");
    });
    EXPECT_EQ(StoredParty().NameOfParty2.Str(), "Jane Roe-Public");
}

TEST_F(ThreeDocumentWizard, ConsentStoresTheChildrenAndLeavesTheSpouseAlone)
{
    MakeUser({{"NameOfParty2", "Jane Roe"}});
    const QByteArray before = UserTableBytes();
    Open(2, [&](TQzDataKyrPGS& w) {
        w.BtnNext->click();
        Type(w.FldTmpName1, QStringLiteral("Billy Doe"));
        Type(w.FldTmpName2, QStringLiteral("Sally Smith"));
        EXPECT_EQ(Create(w), "M&DCONSENT");
        EXPECT_EQ(MainRecord->ScratchBlock.TmpName1.Str(), "Billy Doe");
        EXPECT_EQ(MainRecord->ScratchBlock.TmpName2.Str(), "Sally Smith");
        EXPECT_EQ(MainRecord->PartyBlock.NameOfParty2.Str(), "Jane Roe");
    });
    EXPECT_EQ(UserTableBytes(), before);
}

TEST_F(ThreeDocumentWizard, AnotherKindIsRefusedAndTheKindIsClearedOnHiding)
{
    TQzDataKyrPGS w;
    EXPECT_EQ(w.Kind(), -1);
    for (int kind : {-1, 3, 127}) {
        EXPECT_THROW(w.SetDocumentKind(static_cast<std::int8_t>(kind)), EInvalidOperation);
        EXPECT_EQ(w.Kind(), -1);
    }
    w.SetDocumentKind(1);
    EXPECT_EQ(w.Caption(), "Common Law Marriage");
    EXPECT_TRUE(WizardPageVisible[2]);
    EXPECT_FALSE(WizardPageVisible[1] || WizardPageVisible[3]);
    Run(w, [&] { EXPECT_EQ(w.Kind(), 1); });
    EXPECT_EQ(w.Kind(), -1);
    // The pages of the last kind stay until the next kind is set.
    EXPECT_TRUE(WizardPageVisible[2]);
}

}  // namespace

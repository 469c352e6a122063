// The marriage licence interview over real tables: the user panel, the
// date of marriage, the future spouse's address with its state pair, the
// reason for the absence and the proxy, and what Create stores.
#include "WizardFixture.h"

#include "platform/base/Codec.h"
#include "platform/entry/PictureField.h"
#include "platform/vcl/TestHooks.h"
#include "storage/MainRec.h"
#include "windows/QzKyrDIV.h"
#include "windows/QzKyrLIC.h"
#include "windows/QzKyrSEP.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

using wiztest::Today;
using wiztest::WizardTest;

class LicenceWizard : public WizardTest {
protected:
    TModalResult Open(const std::function<void(TQzDataKyrLIC&)>& user)
    {
        return Interview<TQzDataKyrLIC>(0, 2, user);
    }
    static std::string Text(QLabel* l) { return vcl::FromQ(l->text()); }
    static std::string Code(QComboBox* b) { return vcl::FromQ(b->currentText()); }
    // Types the spouse's whole address on page 2.
    static void TypeAddress(TQzDataKyrLIC& w)
    {
        Type(w.FldNameOfParty2, QStringLiteral("John Q. Public"));
        Type(w.FldParty2AddrStreet, QStringLiteral("400 Congress Ave"));
        Type(w.FldParty2AddrCity, QStringLiteral("Austin"));
        Focus(w.CBoxParty2State);
        QTest::keyClicks(w.CBoxParty2State->lineEdit(), QStringLiteral("tx"));
        Type(w.FldParty2Zip, QStringLiteral("787011234"));
    }
};

TEST_F(LicenceWizard, AFreshWizardShowsTheUserTodayAndEmptyAnswers)
{
    Open([](TQzDataKyrLIC& w) {
        EXPECT_EQ(w.Caption(), "Marriage License Application in Absentia");
        EXPECT_EQ(w.LblNumSteps->Caption(), "3 Steps");
        EXPECT_EQ(Text(w.LblUserFullName1), "Anna Marie Doe");
        EXPECT_EQ(Text(w.LblUserAddrStreet), "12 Elm Street");
        EXPECT_EQ(Text(w.LblUserAddrCity), "Springfield");
        EXPECT_EQ(Text(w.LblUserAddrState), "IL");
        EXPECT_EQ(Text(w.LblUserAddrStateLong), "Illinois");
        EXPECT_EQ(Text(w.LblUserAddrZip), "62704");
        EXPECT_EQ(Text(w.LblUserCounty), "Sangamon");
        EXPECT_EQ(Text(w.LblUserSSN), "123-45-6789");
        EXPECT_EQ(w.FldTmpDate1->AsDate(), Today());
        EXPECT_EQ(w.FldTmpDate1->Text(), "12/18/2026");
        EXPECT_TRUE(w.FldNameOfParty2->IsEmpty());
        EXPECT_TRUE(w.FldTmpLongString->IsEmpty());
        EXPECT_TRUE(w.FldTmpName1->IsEmpty());
        // An empty stored code leaves the box empty: the layout's TX never shows.
        EXPECT_EQ(Code(w.CBoxParty2State), "");
        EXPECT_EQ(w.CBoxParty2State->count(), 52);
        EXPECT_EQ(w.FldParty2Zip->AsString(), "     -    ");
    });
}

TEST_F(LicenceWizard, EveryAnswerTypedReachesItsBlockAndTheUserTable)
{
    Open([&](TQzDataKyrLIC& w) {
        w.BtnNext->click();
        Focus(w.FldTmpDate1);
        QTest::keyClick(w.FldTmpDate1, Qt::Key_Home);
        QTest::keyClicks(w.FldTmpDate1, QStringLiteral("06202027"));
        w.BtnNext->click();
        TypeAddress(w);
        EXPECT_EQ(Code(w.CBoxParty2State), "TX");
        EXPECT_EQ(w.FldParty2AddrStateLong->AsString(), "Texas");
        Type(w.FldTmpLongString, QStringLiteral("Deployed overseas"));
        Type(w.FldTmpName1, QStringLiteral("Mary Proxy"));
        w.BtnNext->click();
        EXPECT_EQ(Create(w), "M&DMARLCNSE");

        const TScratchBlock& s = MainRecord->ScratchBlock;
        EXPECT_EQ(s.TmpDate1, DMYtoStDate(20, 6, 2027, 1950));
        EXPECT_EQ(s.TmpLongString.Str(), "Deployed overseas");
        EXPECT_EQ(s.TmpName1.Str(), "Mary Proxy");
        const TPartyBlock p = StoredParty();
        EXPECT_EQ(p.NameOfParty2.Str(), "John Q. Public");
        EXPECT_EQ(p.Party2AddrStreet.Str(), "400 Congress Ave");
        EXPECT_EQ(p.Party2AddrCity.Str(), "Austin");
        EXPECT_EQ(p.Party2AddrState.Str(), "TX");
        EXPECT_EQ(p.Party2AddrStateLong.Str(), "Texas");
        EXPECT_EQ(p.Party2AddrZip.Str(), "78701-1234");
        // Again without a change: nothing is written.
        const QByteArray before = UserTableBytes();
        EXPECT_EQ(Create(w), "M&DMARLCNSE");
        EXPECT_EQ(UserTableBytes(), before);
    });
    EXPECT_EQ(generated.size(), 2u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LicenceWizard, TheSpousesAddressComesBackInTheSeparationAndDivorceWizards)
{
    Open([&](TQzDataKyrLIC& w) {
        w.BtnNext->click();
        w.BtnNext->click();
        TypeAddress(w);
        Create(w);
    });
    const auto check = [](TOvcPictureField* name, TOvcPictureField* city, QComboBox* state,
                          TOvcPictureField* zip) {
        EXPECT_EQ(name->AsString(), "John Q. Public");
        EXPECT_EQ(city->AsString(), "Austin");
        EXPECT_EQ(Code(state), "TX");
        EXPECT_EQ(zip->AsString(), "78701-1234");
    };
    Interview<TQzDataKyrSEP>(0, 4, [&](TQzDataKyrSEP& w) {
        check(w.FldNameOfParty2, w.FldParty2AddrCity, w.CBoxParty2AddrState, w.FldParty2Zip);
    });
    Interview<TQzDataKyrDIV>(1, 0, [&](TQzDataKyrDIV& w) {
        check(w.FldNameOfParty2, w.FldParty2AddrCity, w.CBoxParty2AddrState, w.FldParty2Zip);
    });
}

TEST_F(LicenceWizard, TheReasonHoldsAtMost127CharactersAndTheProxy59)
{
    Open([&](TQzDataKyrLIC& w) {
        w.BtnNext->click();
        w.BtnNext->click();
        Type(w.FldTmpLongString, QString(130, QLatin1Char('r')));
        Type(w.FldTmpName1, QString(62, QLatin1Char('p')));
        EXPECT_EQ(w.FldTmpLongString->AsString(), std::string(127, 'r'));
        EXPECT_EQ(w.FldTmpName1->AsString(), std::string(59, 'p'));
        Create(w);
        EXPECT_EQ(MainRecord->ScratchBlock.TmpLongString.Str(), std::string(127, 'r'));
        EXPECT_EQ(MainRecord->ScratchBlock.TmpName1.Str(), std::string(59, 'p'));
    });
}

TEST_F(LicenceWizard, AClearedDateStoresNoDate)
{
    Open([&](TQzDataKyrLIC& w) {
        w.BtnNext->click();
        Clear(w.FldTmpDate1);
        EXPECT_EQ(w.FldTmpDate1->Text(), "  /  /    ");
        EXPECT_EQ(w.FldTmpDate1->AsDate(), BadDate);
        Focus(w.BtnNext);
        EXPECT_TRUE(vcl::testing::Boxes().empty());
        Create(w);
        EXPECT_EQ(MainRecord->ScratchBlock.TmpDate1, BadDate);
    });
}

TEST_F(LicenceWizard, DatesOutsideTheRangeOrImpossibleAreRefusedOnLeaving)
{
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"12311879", "Value is not within required range"},
        {"01012100", "Value is not within required range"},
        {"02302027", "Value is not a valid date"},
    };
    Open([&](TQzDataKyrLIC& w) {
        w.BtnNext->click();
        for (const Case& c : cases) {
            vcl::testing::ClearRecords();
            Focus(w.FldTmpDate1);
            QTest::keyClick(w.FldTmpDate1, Qt::Key_Home);
            QTest::keyClicks(w.FldTmpDate1, QLatin1String(c.typed));
            Focus(w.BtnNext);
            ASSERT_EQ(vcl::testing::Boxes().size(), 1u) << c.typed;
            EXPECT_EQ(vcl::testing::Boxes()[0].text, c.message);
            EXPECT_TRUE(w.FldTmpDate1->hasFocus()) << c.typed;
        }
        // Leaving for Exit skips the check, so the user can always leave.
        vcl::testing::ClearRecords();
        Focus(w.BtnExit);
        EXPECT_TRUE(vcl::testing::Boxes().empty());
    });
}

}  // namespace

namespace {

TEST_F(LicenceWizard, AZipOfFiveDigitsOrNoneEqualsTheStoredOneAndNineDigitsAreStoredWithTheHyphen)
{
    struct Case {
        const char* stored;
        const char* typed;  // nullptr: the field left as loaded
        bool written;
        const char* after;
    };
    const Case cases[] = {
        {"", nullptr, false, ""},
        {"78701", nullptr, false, "78701"},
        {"78701", "78701", false, "78701"},
        {"78701-1234", nullptr, false, "78701-1234"},
        {"78701", "787011234", true, "78701-1234"},
        {"78701-1234", "78702", true, "78702"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + (c.typed ? c.typed : "-"));
        MakeUser({{"Party2AddrZip", c.stored}});
        const QByteArray before = UserTableBytes();
        Open([&](TQzDataKyrLIC& w) {
            w.BtnNext->click();
            w.BtnNext->click();
            if (c.typed)
                Type(w.FldParty2Zip, QLatin1String(c.typed));
            Create(w);
        });
        EXPECT_EQ(UserTableBytes() != before, c.written);
        EXPECT_EQ(StoredParty().Party2AddrZip.Str(), c.after);
    }
}

}  // namespace

// The separation interview over real tables: the two templates chosen by
// the divorce question, the document-only place of marriage with its own
// state pair, and both directions of the spouse's state pair.
#include "WizardFixture.h"

#include "platform/base/Codec.h"
#include "platform/entry/PictureField.h"
#include "storage/MainRec.h"
#include "windows/QzKyrSEP.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

namespace {

using wiztest::WizardTest;

class SeparationWizard : public WizardTest {
protected:
    TModalResult Open(const std::function<void(TQzDataKyrSEP&)>& user)
    {
        return Interview<TQzDataKyrSEP>(0, 4, user);
    }
    static std::string Code(QComboBox* b) { return vcl::FromQ(b->currentText()); }
    static void TypeCode(QComboBox* box, const char* code)
    {
        Focus(box);
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(box->lineEdit(), QLatin1String(code));
    }
};

TEST_F(SeparationWizard, TheDivorceQuestionChoosesTheTemplate)
{
    Open([&](TQzDataKyrSEP& w) {
        EXPECT_EQ(w.Caption(), "Separation Agreements");
        EXPECT_TRUE(w.RBtnSeparate2->isChecked());
        EXPECT_EQ(Create(w), "M&DSEPARAT2");
        w.BtnNext->click();
        w.BtnNext->click();
        Check(w.RBtnSeparate1b);
        EXPECT_EQ(Create(w), "M&DSEPARAT1");
        Check(w.RBtnSeparate1a);
        EXPECT_EQ(Create(w), "M&DSEPARAT1");
        Check(w.RBtnSeparate2);
        EXPECT_EQ(Create(w), "M&DSEPARAT2");
    });
}

TEST_F(SeparationWizard, ThePlaceOfMarriageAndTheSupportNamesAreDocumentOnly)
{
    Open([&](TQzDataKyrSEP& w) {
        w.BtnNext->click();
        Type(w.FldNameOfParty2, QStringLiteral("John Public"));
        TypeCode(w.CBoxParty2AddrState, "il");
        w.BtnNext->click();
        Focus(w.FldTmpDate1);
        QTest::keyClick(w.FldTmpDate1, Qt::Key_Home);
        QTest::keyClicks(w.FldTmpDate1, QStringLiteral("05141999"));
        Type(w.FldTmp3AddrCity, QStringLiteral("Reno"));
        Type(w.FldTmpCounty2, QStringLiteral("Washoe"));
        TypeCode(w.CBoxTmp3AddrState, "nv");
        // The place's pair fills its own name field, never the spouse's.
        EXPECT_EQ(Code(w.CBoxTmp3AddrState), "NV");
        EXPECT_EQ(w.FldTmp3AddrStateLong->AsString(), "Nevada");
        EXPECT_EQ(w.FldParty2AddrStateLong->AsString(), "Illinois");
        EXPECT_EQ(Code(w.CBoxParty2AddrState), "IL");
        Type(w.FldTmpName1, QStringLiteral("John Public"));
        Type(w.FldTmpName2, QStringLiteral("Anna Marie Doe"));
        EXPECT_EQ(Create(w), "M&DSEPARAT2");
        const TScratchBlock& s = MainRecord->ScratchBlock;
        EXPECT_EQ(s.TmpDate1, DMYtoStDate(14, 5, 1999, 1950));
        EXPECT_EQ(s.Tmp3AddrCity.Str(), "Reno");
        EXPECT_EQ(s.TmpCounty2.Str(), "Washoe");
        EXPECT_EQ(s.Tmp3AddrState.Str(), "NV");
        EXPECT_EQ(s.Tmp3AddrStateLong.Str(), "Nevada");
        EXPECT_EQ(s.TmpName1.Str(), "John Public");
        EXPECT_EQ(s.TmpName2.Str(), "Anna Marie Doe");
    });
    const TPartyBlock p = StoredParty();
    EXPECT_EQ(p.Party2AddrState.Str(), "IL");
    EXPECT_EQ(p.Party2AddrStateLong.Str(), "Illinois");
    // Opened again: the spouse comes back, the place and the names do not.
    Open([&](TQzDataKyrSEP& w) {
        EXPECT_EQ(w.FldNameOfParty2->AsString(), "John Public");
        EXPECT_EQ(Code(w.CBoxParty2AddrState), "IL");
        EXPECT_TRUE(w.FldTmp3AddrCity->IsEmpty());
        EXPECT_TRUE(w.FldTmpCounty2->IsEmpty());
        EXPECT_EQ(Code(w.CBoxTmp3AddrState), "");
        EXPECT_TRUE(w.FldTmp3AddrStateLong->IsEmpty());
        EXPECT_TRUE(w.FldTmpName1->IsEmpty());
        EXPECT_TRUE(w.FldTmpName2->IsEmpty());
        EXPECT_EQ(w.FldTmpDate1->AsDate(), wiztest::Today());
    });
}

TEST_F(SeparationWizard, TheStatePairWorksBothWays)
{
    struct Case {
        const char* code;  // typed into the box first ("" for none)
        const char* name;  // then typed into the name field, which is left
        const char* shownCode;
        const char* shownName;
    };
    const Case cases[] = {
        {"tx", "", "TX", "Texas"},               // a code in small letters
        {"ca", "texas", "TX", "Texas"},          // a name in small letters, another code shown
        {"tx", "texas", "TX", "texas"},          // the name of the state already shown
        {"ca", "Atlantis", "CA", "Atlantis"},    // an unknown name changes nothing
        {"t", "", "t", ""},                      // one letter: nothing happens
    };
    Open([&](TQzDataKyrSEP& w) {
        w.BtnNext->click();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.code + std::string("/") + c.name);
            w.FldParty2AddrStateLong->SetAsString("");
            TypeCode(w.CBoxParty2AddrState, c.code);
            if (*c.name) {
                Focus(w.FldParty2AddrStateLong);
                w.FldParty2AddrStateLong->SetAsString("");
                QTest::keyClicks(w.FldParty2AddrStateLong, QLatin1String(c.name));
                Focus(w.FldParty2Zip);
            }
            EXPECT_EQ(Code(w.CBoxParty2AddrState), c.shownCode);
            EXPECT_EQ(w.FldParty2AddrStateLong->AsString(), c.shownName);
        }
    });
}

}  // namespace

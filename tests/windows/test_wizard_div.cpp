// The divorce interview over real tables: the years of residence, the
// spouse's county, number and age, and the grounds, which travel through
// the scratch insert file to the template's "[InsertRtf_Tmp]".
#include "WizardFixture.h"

#include "generator/QzPrint.h"
#include "platform/base/Codec.h"
#include "platform/entry/PictureField.h"
#include "platform/entry/TextFileEditor.h"
#include "platform/vcl/TestHooks.h"
#include "storage/MainRec.h"
#include "support/fulldisk/FullDisk.h"
#include "windows/QzKyrDIV.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <algorithm>

namespace {

using wiztest::WizardTest;

class DivorceWizard : public WizardTest {
protected:
    TModalResult Open(const std::function<void(TQzDataKyrDIV&)>& user)
    {
        return Interview<TQzDataKyrDIV>(1, 0, user);
    }
    static void ToPage(TQzDataKyrDIV& w, int page)
    {
        while (w.Notebook1->currentIndex() < page)
            w.BtnNext->click();
    }
    // Types paragraphs into the grounds editor, Enter between them.
    static void TypeGrounds(TQzDataKyrDIV& w, const QStringList& paragraphs)
    {
        Focus(w.OvcTFEtmp);
        for (int i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                QTest::keyClick(w.OvcTFEtmp, Qt::Key_Return);
            QTest::keyClicks(w.OvcTFEtmp, paragraphs[i]);
        }
    }
    static std::vector<std::string> Paras(TOvcTextFileEditor& e)
    {
        std::vector<std::string> list;
        for (int i = 1; i <= e.ParaCount(); ++i)
            list.push_back(e.GetPara(i));
        return list;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(DivorceWizard, AFreshWizardShowsTwoEmptyLinesZeroYearsTodayAndTheStoredSpouse)
{
    MakeUser({{"UserAge", "41"}, {"NameOfParty2", "John Public"}, {"Party2AGE", "44"}});
    Open([&](TQzDataKyrDIV& w) {
        EXPECT_EQ(w.Caption(), "Divorce Petition and Decree");
        EXPECT_EQ(w.LblNumSteps->Caption(), "4 Steps");
        EXPECT_EQ(vcl::FromQ(w.LblUserAge->text()), "41");
        EXPECT_EQ(w.FldTmpTime->AsInteger(), 0);
        EXPECT_EQ(w.FldTmpTime->Text(), "0  ");
        EXPECT_EQ(w.FldTmpDate1->AsDate(), wiztest::Today());
        EXPECT_EQ(w.FldNameOfParty2->AsString(), "John Public");
        EXPECT_EQ(w.FldParty2AGE->AsInteger(), 44);
        // An empty number: three blanks, a hyphen, two blanks, a hyphen, four blanks.
        EXPECT_EQ(w.FldParty2SSN->AsString(), "   -  -    ");
        EXPECT_EQ(Paras(*w.OvcTFEtmp), (Lines{"", ""}));
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(DivorceWizard, GroundsOfSeveralParagraphsReachTheTemplateInOrder)
{
    Open([&](TQzDataKyrDIV& w) {
        ToPage(w, 3);
        Focus(w.OvcTFEtmp);
        QTest::keyClick(w.OvcTFEtmp, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.OvcTFEtmp, Qt::Key_Delete);
        TypeGrounds(w, {QStringLiteral("Irreconcilable differences."),
                        QStringLiteral("Separate lives for three years."),
                        QStringLiteral("No prospect of reconciliation.")});
        std::vector<std::string> merged;
        EXPECT_EQ(Create(w, [&](TFormProcessor& g) { merged = Paragraphs(g); }), "M&DPETITNDV");
        EXPECT_EQ(ScratchFile(),
                  "Irreconcilable differences.\r\nSeparate lives for three years.\r\n"
                  "No prospect of reconciliation.\r\n");
        const auto first = std::find(merged.begin(), merged.end(), "Irreconcilable differences.");
        ASSERT_NE(first, merged.end());
        ASSERT_GE(merged.end() - first, 3);
        EXPECT_EQ(first[1], "Separate lives for three years.");
        EXPECT_EQ(first[2], "No prospect of reconciliation.");
        for (const std::string& p : merged)
            EXPECT_EQ(p.find("[InsertRtf_Tmp]"), std::string::npos) << p;

        // A second Create after editing writes the file again.
        QTest::keyClick(w.OvcTFEtmp, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(w.OvcTFEtmp, Qt::Key_Return);
        QTest::keyClicks(w.OvcTFEtmp, QStringLiteral("Added later."));
        merged.clear();
        Create(w, [&](TFormProcessor& g) { merged = Paragraphs(g); });
        EXPECT_NE(ScratchFile().find("No prospect of reconciliation.\r\nAdded later.\r\n"), std::string::npos);
        EXPECT_NE(std::find(merged.begin(), merged.end(), "Added later."), merged.end());
    });
    // Hiding makes the file blank again.
    EXPECT_EQ(ScratchFile(), " ");
}

TEST_F(DivorceWizard, NoGroundsWriteOneEmptyLineAndOneParagraphOneLine)
{
    Open([&](TQzDataKyrDIV& w) {
        Create(w);
        EXPECT_EQ(ScratchFile(), "\r\n");
        ToPage(w, 3);
        Focus(w.OvcTFEtmp);
        QTest::keyClick(w.OvcTFEtmp, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(w.OvcTFEtmp, QStringLiteral("Adultery."));
        Create(w);
        EXPECT_EQ(ScratchFile(), "Adultery.\r\n");
    });
}

TEST_F(DivorceWizard, TheDocumentOnlyAnswersAndTheSpousesDetailsAreStored)
{
    Open([&](TQzDataKyrDIV& w) {
        ToPage(w, 1);
        Focus(w.FldTmpTime);
        QTest::keyClick(w.FldTmpTime, Qt::Key_Home);
        QTest::keyClicks(w.FldTmpTime, QStringLiteral("12"));
        ToPage(w, 2);
        Type(w.FldNameOfParty2, QStringLiteral("John Public"));
        Type(w.FldTmpCounty1, QStringLiteral("Cook"));
        Focus(w.FldParty2SSN);
        QTest::keyClick(w.FldParty2SSN, Qt::Key_Home);
        QTest::keyClicks(w.FldParty2SSN, QStringLiteral("987654321"));
        Focus(w.FldParty2AGE);
        QTest::keyClick(w.FldParty2AGE, Qt::Key_Home);
        QTest::keyClicks(w.FldParty2AGE, QStringLiteral("45"));
        Focus(w.FldTmpDate1);
        QTest::keyClick(w.FldTmpDate1, Qt::Key_Home);
        QTest::keyClicks(w.FldTmpDate1, QStringLiteral("07041990"));
        EXPECT_EQ(Create(w), "M&DPETITNDV");
        const TScratchBlock& s = MainRecord->ScratchBlock;
        EXPECT_EQ(s.TmpTime, 12);
        EXPECT_EQ(s.TmpCounty1.Str(), "Cook");
        EXPECT_EQ(s.TmpDate1, DMYtoStDate(4, 7, 1990, 1950));
    });
    const TPartyBlock p = StoredParty();
    EXPECT_EQ(p.NameOfParty2.Str(), "John Public");
    EXPECT_EQ(p.Party2SSN.Str(), "987-65-4321");
    EXPECT_EQ(p.Party2AGE, 45);
    EXPECT_TRUE(errors.empty());
}

TEST_F(DivorceWizard, AnEmptyNumberCountsAsAChangeOnceAndIsStoredWithItsLiterals)
{
    Open([&](TQzDataKyrDIV& w) {
        Create(w);
        EXPECT_EQ(StoredParty().Party2SSN.Str(), "   -  -    ");
        const QByteArray before = UserTableBytes();
        Create(w);
        EXPECT_EQ(UserTableBytes(), before);
    });
}

TEST_F(DivorceWizard, MoreThan150YearsAreRefused)
{
    Open([&](TQzDataKyrDIV& w) {
        for (TOvcPictureField* f : {w.FldTmpTime, w.FldParty2AGE}) {
            ToPage(w, f == w.FldTmpTime ? 1 : 2);
            vcl::testing::ClearRecords();
            Focus(f);
            QTest::keyClick(f, Qt::Key_Home);
            QTest::keyClicks(f, QStringLiteral("151"));
            Focus(w.BtnNext);
            ASSERT_EQ(vcl::testing::Boxes().size(), 1u) << f->objectName().toStdString();
            EXPECT_EQ(vcl::testing::Boxes()[0].text, "Value is not within required range");
            EXPECT_TRUE(f->hasFocus());
            QTest::keyClick(f, Qt::Key_Home);
            QTest::keyClicks(f, QStringLiteral("150"));
            vcl::testing::ClearRecords();
            Focus(w.BtnNext);
            EXPECT_TRUE(vcl::testing::Boxes().empty());
        }
        Create(w);
        EXPECT_EQ(MainRecord->ScratchBlock.TmpTime, 150);
    });
    EXPECT_EQ(StoredParty().Party2AGE, 150);
}

TEST_F(DivorceWizard, AnUnreadableScratchFileIsReportedAndTheWizardStillOpens)
{
    MakeUser({{"NameOfParty2", "John Public"}});
    const QString scratch = Host(MainRecord->GetScratchFilePath());
    QFile::remove(scratch);
    QDir().mkpath(scratch);  // a folder where the file should be
    Open([&](TQzDataKyrDIV& w) {
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(w.FldNameOfParty2->AsString(), "John Public");
        EXPECT_EQ(w.FldTmpDate1->AsDate(), wiztest::Today());
        EXPECT_EQ(Paras(*w.OvcTFEtmp), (Lines{""}));
        // Nor can it be written: the scratch fields are stored, nothing else.
        errors.clear();
        ToPage(w, 2);
        Focus(w.FldParty2AGE);
        QTest::keyClick(w.FldParty2AGE, Qt::Key_Home);
        QTest::keyClicks(w.FldParty2AGE, QStringLiteral("50"));
        Type(w.FldTmpCounty1, QStringLiteral("Cook"));
        const QByteArray before = UserTableBytes();
        EXPECT_EQ(Create(w), "");
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(MainRecord->ScratchBlock.TmpCounty1.Str(), "Cook");
        EXPECT_EQ(MainRecord->PartyBlock.Party2AGE, 0);
        EXPECT_EQ(UserTableBytes(), before);
        EXPECT_TRUE(w.Visible());
        QDir(scratch).removeRecursively();
    });
}

// The grounds, saved on Create over those of the Create before, onto a
// full disk at every write point and with no room or 4 KiB left: either
// the new grounds are whole in the scratch insert file and the generator
// window shows, or the file keeps the former grounds byte for byte, the
// error names it, and the wizard stays open without the generator window.
TEST_F(DivorceWizard, GroundsSavedOntoAFullDiskAreWholeOrTheFormerOnesStay)
{
    using namespace testsupport;
    MakeUser({{"NameOfParty2", "John Public"}});
    auto grounds = [](const char* word) {
        QString text;
        for (int n = 1; text.size() < 6000; ++n)
            text += QStringLiteral("%1 %2: the marriage has broken down beyond repair.\n")
                        .arg(QLatin1String(word))
                        .arg(n);
        return text;
    };
    const QString scratch = Host(MainRecord->GetScratchFilePath());
    const QString folder = QFileInfo(scratch).absolutePath();
    Open([&](TQzDataKyrDIV& w) {
        ToPage(w, 3);
        long points = 0;
        std::string former, whole;
        // Create once with the former grounds, then with the new ones.
        auto createTwice = [&](const FullDiskCase& c) {
            w.OvcTFEtmp->setPlainText(grounds("Former"));
            EXPECT_EQ(Create(w), "M&DPETITNDV");
            former = ScratchFile();
            w.OvcTFEtmp->setPlainText(grounds("Ground"));
            errors.clear();
            SaveOnFullDisk save;
            const QStringList before = FilesIn(folder);
            std::string shown;
            {
                FullDisk disk("kVoxTmp$", c);
                shown = Create(w);
                save.Failed = disk.Failed();
                points = disk.Points();
            }
            save.Error = errors.empty() ? std::string() : errors.front();
            save.Bytes = ScratchFile();
            save.Folder = FilesIn(folder);
            EXPECT_EQ(shown, save.Error.empty() ? "M&DPETITNDV" : "") << c.Name();
            EXPECT_TRUE(w.Visible());
            return std::make_pair(save, before);
        };
        whole = createTwice({}).first.Bytes;
        ASSERT_GT(whole.size(), 4096u);
        ASSERT_LT(whole.size(), 16384u);
        ASSERT_GE(points, 3) << "a write, the sync and the rename at least";
        for (const FullDiskCase& c : FullDiskCases(points, {0, 4096})) {
            const auto [save, before] = createTwice(c);
            EXPECT_TRUE(KeptOrWholeNew(save, former, whole,
                                       "Cannot write file \"" + MainRecord->GetScratchFilePath()
                                           + "\": No space left on device",
                                       before))
                << c.Name();
        }
    });
}

}  // namespace

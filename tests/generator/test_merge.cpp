// The document merge, run by the generator window's Ok button against a
// real forms table: control bits, field bits, insert files and the
// failures the window must survive.
#include "GeneratorFixture.h"

#include "platform/base/Codec.h"
#include "platform/entry/TextFileEditor.h"
#include "platform/sysdate/SysDate.h"
#include "storage/FieldBit.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

namespace {

using namespace gentest;
using Lines = std::vector<std::string>;

class Merge : public GeneratorTest {};

const std::string Today()
{
    return TMainRecord::FormatDate(CurrentDate());
}

TEST_F(Merge, EachControlBitOnItsOwn)
{
    const std::string body = Template({"Top line", "[Letterhead]Agreement", "Last line"});
    struct Case {
        int bit;
        Lines paragraphs;
    } const cases[] = {
        {120, {"Anna Marie Doe", "12 Elm Street", "Springfield, Illinois  62704", "", Today(),
               "Top line", "[Letterhead]Agreement", "Last line"}},
        {121, {"Anna Marie Doe", "12 Elm Street", "Springfield, Illinois  62704", "Top line",
               "[Letterhead]Agreement", "Last line"}},
        {122, {"Top line", "Anna Marie Doe", "12 Elm Street", "Springfield, Illinois  62704", "",
               Today(), "Agreement", "Last line"}},
        {123, {"Top line", "Anna Marie Doe", "12 Elm Street", "Springfield, Illinois  62704",
               "Agreement", "Last line"}},
        {124, {"Top line", "[Letterhead]Agreement", "Last line"}},
    };
    std::vector<Form> forms;
    for (const Case& c : cases)
        forms.push_back({"M&DBIT" + std::to_string(c.bit), body, {c.bit}});
    MakeForms(forms);
    for (const Case& c : cases) {
        Generate("M&DBIT" + std::to_string(c.bit), [&](TFormProcessor& w) {
            EXPECT_EQ(Paragraphs(w), c.paragraphs) << c.bit;
            EXPECT_EQ(w.MwpPrinter->PrintingInfo.UseFooter, c.bit == 124) << c.bit;
            EXPECT_EQ(Status(w), "Document is ready to print!");
            EXPECT_EQ(w.ProgBar1->MaxValue(), 2) << c.bit;
            EXPECT_EQ(w.ProgBar1->Value(), 2) << c.bit;
        });
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Merge, TheCoverBlockIsCentredBoldAndTheTextAfterItLeftAligned)
{
    MakeForms({{"M&DCOVER", Template({"Body"}), {121}}});
    Generate("M&DCOVER", [&](TFormProcessor& w) {
        QTextBlock name = w.MwpPrinter->Document()->begin();
        EXPECT_EQ(name.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        const QTextCharFormat f = name.begin().fragment().charFormat();
        EXPECT_EQ(f.fontWeight(), QFont::Bold);
        EXPECT_EQ(f.fontPointSize(), 16);
        const QTextBlock body = w.MwpPrinter->Document()->lastBlock();
        EXPECT_EQ(body.text(), QStringLiteral("Body"));
        EXPECT_EQ(body.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    });
}

TEST_F(Merge, TheInitialsFooterIsSet)
{
    MakeForms({{"M&DFOOT", Template({"Body"}), {124}}});
    Generate("M&DFOOT", [&](TFormProcessor& w) {
        EXPECT_TRUE(w.MwpPrinter->PrintingInfo.UseFooter);
        EXPECT_EQ(w.MwpPrinter->Footer, "Page ___ of ___.  Initials:  __________________.");
        EXPECT_EQ(w.MwpPrinter->FooterFont.Name, "Arial");
        EXPECT_EQ(w.MwpPrinter->FooterFont.Size, 8);
        EXPECT_TRUE(w.MwpPrinter->FooterOnFirst);
    });
}

TEST_F(Merge, AsIsLeavesTheTemplateUnchangedWhateverElseIsSet)
{
    MakeForms({{"M&DASIS", Template({"Dear [UserFullName]", "[Letterhead]"}), {120, 124, 125}}});
    Generate("M&DASIS", [&](TFormProcessor& w) {
        EXPECT_EQ(Paragraphs(w), (Lines{"Dear [UserFullName]", "[Letterhead]"}));
        EXPECT_EQ(w.ProgBar1->MaxValue(), 2);
        EXPECT_EQ(w.ProgBar1->Value(), 2);
        EXPECT_FALSE(w.MwpPrinter->PrintingInfo.UseFooter);
        EXPECT_EQ(Pages(w), "1");
    });
}

TEST_F(Merge, TagsInAnyCaseAreAllReplacedAndEmptyFieldsGetUnderscores)
{
    MakeForms({{"M&DFIELDS",
                Template({"[UserFullName] of [userfullname]", "[USERFULLNAME], [UserAddrStreet]",
                          "Phone [UserPhoneNumber]."},
                         "Field Test"),
                {}}});
    Generate("M&DFIELDS", [&](TFormProcessor& w) {
        EXPECT_EQ(Paragraphs(w), (Lines{"Anna Marie Doe of Anna Marie Doe", "Anna Marie Doe, 12 Elm Street",
                                        "Phone ____________."}));
        // One step for the start and one for each of the three codes.
        EXPECT_EQ(w.ProgBar1->MaxValue(), 4);
        EXPECT_EQ(vcl::FromQ(w.LblDocTitle->text()), "Field Test");
    });
}

TEST_F(Merge, AValueHoldingItsOwnTagIsReplacedOnceAndTheMergeEnds)
{
    MainRecord->SetTmpName1("[TMPNAME1] junior");
    MainRecord->SetTmpName2("[TmpName1]");
    MakeForms({{"M&DSELF", Template({"A [TmpName1] B [tmpname1]", "C [TmpName2]"}), {}}});
    Generate("M&DSELF", [&](TFormProcessor& w) {
        // The later code's value brings in the earlier tag, which stays.
        EXPECT_EQ(Paragraphs(w), (Lines{"A [TMPNAME1] junior B [TMPNAME1] junior", "C [TmpName1]"}));
    });
}

TEST_F(Merge, AnEarlierValueHoldingALaterTagIsReplacedWhenThatCodeComes)
{
    MainRecord->SetUserAddrStreet("[TmpName1] Road");
    MainRecord->SetTmpName1("Oak");
    MakeForms({{"M&DCHAIN", Template({"[UserAddrStreet] and [TmpName1]"}), {}}});
    Generate("M&DCHAIN", [&](TFormProcessor& w) {
        EXPECT_EQ(Paragraphs(w), (Lines{"Oak Road and Oak"}));
    });
}

TEST_F(Merge, InsertFilesPutTheirLinesAndOneFurtherBreakInTheFirstTagOnly)
{
    struct Case {
        const char* bytes;
        Lines paragraphs;
    } const cases[] = {
        {"", {"Before", "After [InsertRtf_ChargeDateAmount]"}},
        {" ", {"Before", "", "After [InsertRtf_ChargeDateAmount]"}},
        {"one  \r\ntwo\r\nthree\r\n", {"Beforeone", "two", "three", "", "After [InsertRtf_ChargeDateAmount]"}},
        // Loaded, two characters are two lines with the closing empty one.
        {"ab", {"Beforeab", "", "After [InsertRtf_ChargeDateAmount]"}},
    };
    MakeForms({{"M&DINSERT",
                Template({"Before[InsertRtf_ChargeDateAmount]After [InsertRtf_ChargeDateAmount]"}), {}}});
    for (const Case& c : cases) {
        QFile f(Host(MainRecord->GetInsertFilePath(93)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        Generate("M&DINSERT", [&](TFormProcessor& w) {
            EXPECT_EQ(Paragraphs(w), c.paragraphs) << '"' << c.bytes << '"';
            EXPECT_EQ(w.OvcTFE->ParaCount(), 1);
        });
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Merge, TheScratchInsertFileFillsItsTag)
{
    MakeForms({{"M&DSCRATCH", Template({"Grounds:[InsertRtf_Tmp]End"}), {}}});
    QFile f(Host(MainRecord->GetInsertFilePath(98)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("They no longer agree.\r\n");
    f.close();
    Generate("M&DSCRATCH", [&](TFormProcessor& w) {
        EXPECT_EQ(Paragraphs(w), (Lines{"Grounds:They no longer agree.", "", "End"}));
    });
}

TEST_F(Merge, AMissingInsertFileIsReportedAndTheButtonsStayDisabled)
{
    MakeForms({{"M&DMISSING", Template({"[UserFullName] [InsertRtf_Tmp]"}), {}}});
    QFile::remove(Host(MainRecord->GetInsertFilePath(98)));
    Show("M&DMISSING", [&](TFormProcessor& w) {
        w.BtnInitiator->click();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("kVoxTmp$.TXT"), std::string::npos) << errors[0];
        EXPECT_EQ(Status(w), "Generating Legal Document...");
        EXPECT_FALSE(w.BtnSave->isEnabled());
        EXPECT_FALSE(w.BtnPrint->isEnabled());
        EXPECT_FALSE(w.BtnExit->isEnabled());
        EXPECT_EQ(w.OvcTFE->ParaCount(), 1);
        // What was merged before the error stays.
        EXPECT_EQ(Paragraphs(w), (Lines{"Anna Marie Doe [InsertRtf_Tmp]"}));
        w.close();
    });
}

TEST_F(Merge, AFormNotInTheTableGivesAOneSpaceDocumentWithoutTheLastFormsBits)
{
    MakeForms({{"M&DCOVER", Template({"Body"}), {120, 124}}});
    Generate("M&DCOVER", [&](TFormProcessor& w) { EXPECT_EQ(Paragraphs(w).size(), 6u); });
    Generate("M&DNOSUCH", [&](TFormProcessor& w) {
        EXPECT_EQ(Paragraphs(w), Lines{" "});
        EXPECT_EQ(Pages(w), "1");
        EXPECT_EQ(vcl::FromQ(w.LblDocTitle->text()), "Unknown");
        EXPECT_FALSE(w.MwpPrinter->PrintingInfo.UseFooter);
        EXPECT_EQ(w.ProgBar1->MaxValue(), 1);
        EXPECT_TRUE(w.BtnPrint->isEnabled());
        EXPECT_TRUE(w.BtnExit->isEnabled());
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(Merge, TestModeEndsTheDocumentWithTheIdentifyingLine)
{
    TestMode = true;
    MakeForms({{"M&DPRENUP1", Template({"Body [UserFullName]"}), {120}}});
    Generate("M&DPRENUP1", [&](TFormProcessor& w) {
        const Lines p = Paragraphs(w);
        ASSERT_EQ(p.size(), 7u);
        EXPECT_EQ(p.front(), "Anna Marie Doe");
        EXPECT_EQ(p[5], "Body Anna Marie Doe");
        EXPECT_EQ(p.back(), "Kyr:  Marriage & Divorce - M&DPRENUP1 (32-Bit) Content Version:  1.00.04");
        const QTextBlock last = w.MwpPrinter->Document()->lastBlock();
        EXPECT_EQ(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(last.begin().fragment().charFormat().fontPointSize(), 8);
    });
}

TEST_F(Merge, TheDemoTemplatesMergeWithoutALeftoverTag)
{
    // Every tag the content builder found in a demo template is replaced.
    const QString dir = testsupport::sourcePath(QStringLiteral("content/templates"));
    MakeTable(content::ReadManifest(dir + QStringLiteral("/manifest.tsv"), dir));
    for (const char* name : {"M&DPRENUP2", "M&DSEPARAT1", "M&DPETITNDV"}) {
        Generate(name, [&](TFormProcessor& w) {
            const std::string text = w.MwpPrinter->PlainText();
            EXPECT_EQ(text.find("[User"), std::string::npos) << name;
            EXPECT_EQ(text.find("[Tmp"), std::string::npos) << name;
            EXPECT_NE(text.find("Anna Marie Doe"), std::string::npos) << name;
            EXPECT_GE(std::stoi(Pages(w)), 1);
        });
    }
    EXPECT_TRUE(errors.empty());
}

TEST(ClearStubText, OnlyOneLineOfFewerThanThreeCharactersIsAStub)
{
    struct Case {
        const char* text;
        const char* after;
    } const cases[] = {{"a", ""}, {"ab", ""}, {"abc", "abc"}, {"a\nb", "a\nb"}, {"\n", "\n"}};
    for (const Case& c : cases) {
        TOvcTextFileEditor editor;
        editor.setPlainText(QString::fromLatin1(c.text));
        ClearStubText(editor);
        EXPECT_EQ(editor.toPlainText(), QString::fromLatin1(c.after)) << c.text;
    }
}

}  // namespace

// The document merge without a window, against a real forms table:
// control bits, field bits, insert files, its progress and its failures.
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

class Merge : public GeneratorTest {
protected:
    Merger merger;
};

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
        merger.Merge("M&DBIT" + std::to_string(c.bit));
        EXPECT_EQ(merger.Paragraphs(), c.paragraphs) << c.bit;
        EXPECT_EQ(merger.Document.PrintingInfo.UseFooter, c.bit == 124) << c.bit;
        EXPECT_EQ(merger.Reports.back(), (Report{2, 2, "Document is ready to print!"})) << c.bit;
    }
}

TEST_F(Merge, TheCoverBlockIsCentredBoldAndTheTextAfterItLeftAligned)
{
    MakeForms({{"M&DCOVER", Template({"Body"}), {121}}});
    merger.Merge("M&DCOVER");
    QTextBlock name = merger.Document.Document()->begin();
    EXPECT_EQ(name.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat f = name.begin().fragment().charFormat();
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(f.fontPointSize(), 16);
    const QTextBlock body = merger.Document.Document()->lastBlock();
    EXPECT_EQ(body.text(), QStringLiteral("Body"));
    EXPECT_EQ(body.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(Merge, TheInitialsFooterIsSet)
{
    MakeForms({{"M&DFOOT", Template({"Body"}), {124}}});
    merger.Merge("M&DFOOT");
    const TUdcMWPStandard& doc = merger.Document;
    EXPECT_TRUE(doc.PrintingInfo.UseFooter);
    EXPECT_EQ(doc.Footer, "Page ___ of ___.  Initials:  __________________.");
    EXPECT_EQ(doc.FooterFont.Name, "Arial");
    EXPECT_EQ(doc.FooterFont.Size, 8);
    EXPECT_TRUE(doc.FooterOnFirst);
}

TEST_F(Merge, AsIsLeavesTheTemplateUnchangedWhateverElseIsSet)
{
    MakeForms({{"M&DASIS", Template({"Dear [UserFullName]", "[Letterhead]"}), {120, 124, 125}}});
    EXPECT_EQ(merger.Merge("M&DASIS"), 1);
    EXPECT_EQ(merger.Paragraphs(), (Lines{"Dear [UserFullName]", "[Letterhead]"}));
    EXPECT_EQ(merger.Reports, (std::vector<Report>{{0, 2, "Loading data..."},
                                                   {1, 2, "Generating Legal Document..."},
                                                   {2, 2, "Document is ready to print!"}}));
    EXPECT_FALSE(merger.Document.PrintingInfo.UseFooter);
}

TEST_F(Merge, TagsInAnyCaseAreAllReplacedAndEmptyFieldsGetUnderscores)
{
    MakeForms({{"M&DFIELDS",
                Template({"[UserFullName] of [userfullname]", "[USERFULLNAME], [UserAddrStreet]",
                          "Phone [UserPhoneNumber]."},
                         "Field Test"),
                {}}});
    merger.Merge("M&DFIELDS");
    EXPECT_EQ(merger.Paragraphs(), (Lines{"Anna Marie Doe of Anna Marie Doe", "Anna Marie Doe, 12 Elm Street",
                                          "Phone ____________."}));
    // One step for the start and one for each of the three codes.
    const std::string generating = "Generating Legal Document...";
    EXPECT_EQ(merger.Reports, (std::vector<Report>{{0, 4, "Loading data..."},
                                                   {1, 4, generating},
                                                   {2, 4, generating},
                                                   {3, 4, generating},
                                                   {4, 4, generating},
                                                   {4, 4, "Document is ready to print!"}}));
    EXPECT_EQ(merger.Document.DocumentInfo.Title, "Field Test");
}

TEST_F(Merge, AValueHoldingItsOwnTagIsReplacedOnceAndTheMergeEnds)
{
    MainRecord->SetTmpName1("[TMPNAME1] junior");
    MainRecord->SetTmpName2("[TmpName1]");
    MakeForms({{"M&DSELF", Template({"A [TmpName1] B [tmpname1]", "C [TmpName2]"}), {}}});
    merger.Merge("M&DSELF");
    // The later code's value brings in the earlier tag, which stays.
    EXPECT_EQ(merger.Paragraphs(), (Lines{"A [TMPNAME1] junior B [TMPNAME1] junior", "C [TmpName1]"}));
}

TEST_F(Merge, AnEarlierValueHoldingALaterTagIsReplacedWhenThatCodeComes)
{
    MainRecord->SetUserAddrStreet("[TmpName1] Road");
    MainRecord->SetTmpName1("Oak");
    MakeForms({{"M&DCHAIN", Template({"[UserAddrStreet] and [TmpName1]"}), {}}});
    merger.Merge("M&DCHAIN");
    EXPECT_EQ(merger.Paragraphs(), (Lines{"Oak Road and Oak"}));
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
        merger.Merge("M&DINSERT");
        EXPECT_EQ(merger.Paragraphs(), c.paragraphs) << '"' << c.bytes << '"';
        EXPECT_EQ(merger.Reader.ParaCount(), 1);
    }
}

TEST_F(Merge, TheScratchInsertFileFillsItsTag)
{
    MakeForms({{"M&DSCRATCH", Template({"Grounds:[InsertRtf_Tmp]End"}), {}}});
    QFile f(Host(MainRecord->GetInsertFilePath(98)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("They no longer agree.\r\n");
    f.close();
    merger.Merge("M&DSCRATCH");
    EXPECT_EQ(merger.Paragraphs(), (Lines{"Grounds:They no longer agree.", "", "End"}));
}

TEST_F(Merge, AMissingInsertFileStopsTheMergeWithAnErrorThatNamesIt)
{
    MakeForms({{"M&DMISSING", Template({"[UserFullName] [InsertRtf_Tmp]"}), {}}});
    QFile::remove(Host(MainRecord->GetInsertFilePath(98)));
    try {
        merger.Merge("M&DMISSING");
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("kVoxTmp$.TXT"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(merger.Status(), "Generating Legal Document...");
    EXPECT_EQ(merger.Reader.ParaCount(), 1);
    // What was merged before the error stays.
    EXPECT_EQ(merger.Paragraphs(), (Lines{"Anna Marie Doe [InsertRtf_Tmp]"}));
}

TEST_F(Merge, AFormNotInTheTableGivesAOneSpaceDocumentWithoutTheLastFormsBits)
{
    MakeForms({{"M&DCOVER", Template({"Body"}), {120, 124}}});
    merger.Merge("M&DCOVER");
    EXPECT_EQ(merger.Paragraphs().size(), 6u);
    EXPECT_EQ(merger.Merge("M&DNOSUCH"), 1);
    EXPECT_EQ(merger.Paragraphs(), Lines{" "});
    EXPECT_EQ(merger.Document.DocumentInfo.Title, "");
    EXPECT_FALSE(merger.Document.PrintingInfo.UseFooter);
    EXPECT_EQ(merger.Reports.back(), (Report{1, 1, "Document is ready to print!"}));
}

TEST_F(Merge, TestModeEndsTheDocumentWithTheIdentifyingLine)
{
    TestMode = true;
    MakeForms({{"M&DPRENUP1", Template({"Body [UserFullName]"}), {120}}});
    merger.Merge("M&DPRENUP1");
    const Lines p = merger.Paragraphs();
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p.front(), "Anna Marie Doe");
    EXPECT_EQ(p[5], "Body Anna Marie Doe");
    EXPECT_EQ(p.back(), "Kyr:  Marriage & Divorce - M&DPRENUP1 (32-Bit) Content Version:  1.00.04");
    const QTextBlock last = merger.Document.Document()->lastBlock();
    EXPECT_EQ(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(last.begin().fragment().charFormat().fontPointSize(), 8);
}

TEST_F(Merge, TheDemoTemplatesMergeWithoutALeftoverTag)
{
    // Every tag the content builder found in a demo template is replaced.
    const QString dir = testsupport::sourcePath(QStringLiteral("content/templates"));
    MakeTable(content::ReadManifest(dir + QStringLiteral("/manifest.tsv"), dir));
    for (const char* name : {"M&DPRENUP2", "M&DSEPARAT1", "M&DPETITNDV"}) {
        EXPECT_GE(merger.Merge(name), 1);
        const std::string text = merger.Document.PlainText();
        EXPECT_EQ(text.find("[User"), std::string::npos) << name;
        EXPECT_EQ(text.find("[Tmp"), std::string::npos) << name;
        EXPECT_NE(text.find("Anna Marie Doe"), std::string::npos) << name;
    }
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

// Saved RTF as other word processors read it, and files of other writers
// as we read them. LibreOffice Writer is the reference.
#include <gtest/gtest.h>

#include <QFile>

#include "OutsideTools.h"
#include "WordprocTestUtil.h"
#include "platform/wordproc/DocFormat.h"

using namespace wptest;

namespace {

std::vector<QString> OurLines(const TMemoWriter& w)
{
    return NormalizedLines(vcl::ToQ(w.PlainText()));
}

std::vector<QString> LibreOfficeLines(const testsupport::TempDir& dir, const QString& rtf)
{
    return WriterLines({rtf}, dir.file(QStringLiteral("lo-out"))).front();
}

// A document made the way the merge makes one: template, cover block,
// replaced tags, an inserted file, the version line, the footer.
void MergedDocument(TMemoWriter& w, const testsupport::TempDir& dir)
{
    Load(w, dir, Rtf("{\\info{\\title Separation Agreement}}"
                     "\\pard\\qc\\f1\\fs28\\b SEPARATION AGREEMENT\\par"
                     "\\pard\\plain\\qj\\f0\\fs24 This agreement is made by {\\b [UserFullName]} of "
                     "[UserAddrCity], called \\ldblquote Husband\\rdblquote , and [Party2Name].\\par"
                     "\\pard\\li720 Grounds:\\tab [InsertRtf_Tmp]\\par"
                     "\\pard\\plain\\f0\\fs24 Signed at [UserAddrCity] \\u8212? na\\'efve caf\\'e9\\line second line\\par"
                     "\\page Witness: {\\i [UserFullName]}\\par"));
    w.MoveToStart();
    w.SetFontSize(16);
    w.SetFontStyle(wordproc::fsBold);
    w.SetParagraphAlignment(ualCenter);
    w.InsertText("Jos\xe9 O'Brien");
    w.InsertParagraph();
    w.SetFontSize(12);
    w.SetFontStyle(0);
    w.SetParagraphAlignment(ualLeftJustify);
    ReplaceAll(w, "[UserFullName]", "Jos\xe9 O'Brien");
    ReplaceAll(w, "[UserAddrCity]", "San Antonio {TX} \\ 50%");
    ReplaceAll(w, "[Party2Name]", "____________");
    TOvcTextFileEditor editor;
    InsertFile(w, editor, vcl::FromQ(dir.write(QStringLiteral("grounds.txt"), "Irreconcilable \x93" "differences\x94.\r\nSince 2019.\r\n")),
               "[InsertRtf_Tmp]");
    w.MoveToEnd();
    w.InsertParagraph();
    w.SetFontName("Arial");
    w.SetFontSize(8);
    w.SetParagraphAlignment(ualRightJustify);
    w.InsertText("Kyr:  Marriage & Divorce - M&DSEPARAT1 (32-Bit) Content Version:  1.00.04");
    w.PrintingInfo.UseFooter = true;
    w.Footer = "Page ___ of ___.  Initials:  __________________.";
    w.DocumentInfo.Author = "Jos\xe9 O'Brien";
}

// The characters of a paragraph other than blanks, with their formats.
std::vector<std::pair<QChar, QTextCharFormat>> Visible(const TMemoWriter& w, const QTextBlock& block)
{
    std::vector<std::pair<QChar, QTextCharFormat>> out;
    const QString text = block.text();
    for (int i = 0; i < text.size(); ++i)
        if (!text[i].isSpace())
            out.emplace_back(text[i], FormatAt(w, block.position() + i));
    return out;
}

// Numbered and bulleted lists as word processors with lists write them:
// the list tables, and before each paragraph its label for readers
// without lists.
const char* const ListDocument =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fnil\\fcharset0 OpenSymbol;}}\n"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1\\levelfollow0"
    "{\\leveltext \\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}"
    "{\\list\\listtemplateid2{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelfollow0"
    "{\\leveltext \\'01\\u8226 ?;}{\\levelnumbers;}\\f2\\fi-360\\li720}\\listid2}}\n"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid2\\listoverridecount0\\ls2}}\n"
    "\\pard\\plain\\f0\\fs24 The parties agree:\\par\n"
    "\\pard\\plain\\ls1\\ilvl0\\li720\\fi-360\\f0\\fs24{\\listtext\\pard\\plain\\f0\\fs24 1.\\tab}Each keeps his own property.\\par\n"
    "{\\listtext\\pard\\plain\\f0\\fs24 2.\\tab}Debts stay with who made them.\\par\n"
    "\\pard\\plain\\ls2\\ilvl0\\li720\\fi-360\\f0\\fs24{\\listtext\\pard\\plain\\f2\\fs24 \\u8226\\'95\\tab}The house\\par\n"
    "{\\listtext\\pard\\plain\\f1\\fs24 \\'b7\\tab}The car\\par\n"
    "\\pard\\plain\\f0\\fs24 Signed.\\par\n}";

}  // namespace

class OutsideReaders : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    TUdcMWPStandard w;
};

TEST_F(OutsideReaders, LibreOfficeFindsTheSameTextParagraphForParagraph)
{
    MergedDocument(w, dir);
    const QString saved = dir.file(QStringLiteral("merged.rtf"));
    w.SaveToFile(vcl::FromQ(saved));
    const std::vector<QString> ours = OurLines(w);
    ASSERT_GT(ours.size(), 8u);
    EXPECT_EQ(LibreOfficeLines(dir, saved), ours);
    EXPECT_EQ(ours[0], vcl::ToQ("Jos\xe9 O'Brien"));
    EXPECT_TRUE(ours[2].contains(QStringLiteral("San Antonio {TX} \\ 50%")));
}

TEST_F(OutsideReaders, LibreOfficeReadsTitleFontsAndFormatsAsWritten)
{
    MergedDocument(w, dir);
    const QString saved = dir.file(QStringLiteral("merged.rtf"));
    w.SaveToFile(vcl::FromQ(saved));
    // LibreOffice writes its own RTF of what it read; our reader reads it back
    const QString again = Soffice(dir, saved, QStringLiteral("rtf"));
    ASSERT_FALSE(again.isEmpty());
    TUdcMWPStandard lo;
    lo.LoadFromFile(vcl::FromQ(again));
    EXPECT_EQ(lo.DocumentInfo.Title, "Separation Agreement");
    EXPECT_EQ(lo.DocumentInfo.Author, "Jos\xe9 O'Brien");
    // its blanks again: some become six-per-em spaces, which Windows-1252 lacks
    auto squeeze = [](std::string s) { return std::erase_if(s, [](char c) { return c == ' ' || c == '?'; }), s; };
    EXPECT_EQ(squeeze(lo.Footer), squeeze(w.Footer));
    EXPECT_EQ(lo.FooterFont.Name, "Arial");
    EXPECT_EQ(lo.FooterFont.Size, 8);
    ASSERT_EQ(lo.ParagraphCount(), w.ParagraphCount());
    QTextBlock a = w.Document()->begin(), b = lo.Document()->begin();
    for (; a.isValid() && b.isValid(); a = a.next(), b = b.next()) {
        // LibreOffice writes runs of blanks in a form of its own: compare the rest
        const std::vector<std::pair<QChar, QTextCharFormat>> ca = Visible(w, a), cb = Visible(lo, b);
        ASSERT_EQ(ca.size(), cb.size()) << a.text().toStdString();
        EXPECT_EQ(a.blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  b.blockFormat().alignment() & Qt::AlignHorizontal_Mask) << a.text().toStdString();
        for (size_t i = 0; i < ca.size(); ++i) {
            const QTextCharFormat& fa = ca[i].second;
            const QTextCharFormat& fb = cb[i].second;
            const std::string where = a.text().toStdString() + " at " + std::to_string(i);
            ASSERT_EQ(ca[i].first, cb[i].first) << where;
            EXPECT_EQ(wordproc::FontFamily(fa), wordproc::FontFamily(fb)) << where;
            EXPECT_DOUBLE_EQ(wordproc::FontPoints(fa), wordproc::FontPoints(fb)) << where;
            EXPECT_EQ(fa.fontWeight() >= QFont::DemiBold, fb.fontWeight() >= QFont::DemiBold) << where;
            EXPECT_EQ(fa.fontItalic(), fb.fontItalic()) << where;
        }
    }
}

TEST_F(OutsideReaders, LoadSaveLoadSaveGivesTheSameFile)
{
    // a file of another writer first, then one of ours
    MergedDocument(w, dir);
    const QString saved = dir.file(QStringLiteral("merged.rtf"));
    w.SaveToFile(vcl::FromQ(saved));
    const QString foreign = Soffice(dir, saved, QStringLiteral("rtf"));
    ASSERT_FALSE(foreign.isEmpty());
    for (const QString& source : {foreign, saved}) {
        TUdcMWPStandard first, second;
        first.LoadFromFile(vcl::FromQ(source));
        const QString one = dir.file(QStringLiteral("one.rtf")), two = dir.file(QStringLiteral("two.rtf"));
        first.SaveToFile(vcl::FromQ(one));
        second.LoadFromFile(vcl::FromQ(one));
        second.SaveToFile(vcl::FromQ(two));
        EXPECT_EQ(testsupport::TempDir::read(one), testsupport::TempDir::read(two)) << source.toStdString();
    }
}

// Other writers' lists keep their labels through our reader and writer:
// LibreOffice reads from what we saved the labels it reads from the
// original, for a list written by hand and for its own RTF of it.
TEST_F(OutsideReaders, ListLabelsOfOtherWritersSurviveLoadAndSave)
{
    const QString original = dir.write(QStringLiteral("list.rtf"), ListDocument);
    const QString libreOffice = Soffice(dir, original, QStringLiteral("rtf"));
    ASSERT_FALSE(libreOffice.isEmpty());
    const QString own = dir.file(QStringLiteral("lo-list.rtf"));
    ASSERT_TRUE(QFile::rename(libreOffice, own));
    const std::vector<QString> expected = LibreOfficeLines(dir, original);
    ASSERT_EQ(expected.size(), 6u);
    EXPECT_EQ(expected[1], QStringLiteral("1. Each keeps his own property."));
    EXPECT_EQ(expected[4], QString::fromUtf8("\u2022 The car"));
    for (const QString& source : {original, own}) {
        TUdcMWPStandard w;
        w.LoadFromFile(vcl::FromQ(source));
        EXPECT_EQ(OurLines(w), expected) << source.toStdString();
        const QString saved = dir.file(QStringLiteral("saved.rtf"));
        w.SaveToFile(vcl::FromQ(saved));
        EXPECT_EQ(LibreOfficeLines(dir, saved), expected) << source.toStdString();
    }
}

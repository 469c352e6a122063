// Our RTF writer: a complete document, escapes, and what reads back.
#include <gtest/gtest.h>

#include "WordprocTestUtil.h"
#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/RtfWriter.h"

using namespace wptest;

TEST(RtfWriter, EscapesTextForRtf)
{
    const struct {
        QString text;
        QByteArray rtf;
    } cases[] = {
        {QStringLiteral("plain text 123"), "plain text 123"},
        {QStringLiteral("{a} \\b"), "\\{a\\} \\\\b"},
        {QStringLiteral("a\tb"), "a\\tab b"},
        {QStringLiteral("a") + QChar(QChar::LineSeparator) + QStringLiteral("b"), "a\\line b"},
        {QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"), "caf\\'e9 \\'80"},
        {QString::fromUtf8("\xce\xa9 \xe4\xb8\xad"), "\\u937? \\u20013?"},
        {QString::fromUtf8("\xef\xbf\xbd"), "\\u-3? "},
        {QString::fromUtf8("\xf0\x9f\x98\x80"), "\\u-10179?\\u-8704?"},
        {QStringLiteral("a\x01\x1f" "b"), "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wordproc::EscapeRtfText(c.text).trimmed(), c.rtf.trimmed()) << c.text.toStdString();
}

class RtfWriterDoc : public ::testing::Test {
protected:
    std::string Saved()
    {
        const QString path = dir.file(QStringLiteral("saved.rtf"));
        w.SaveToFile(vcl::FromQ(path));
        return testsupport::TempDir::read(path);
    }
    testsupport::TempDir dir;
    TUdcMWPStandard w;
};

TEST_F(RtfWriterDoc, WritesACompleteDocumentOnTheFixedPage)
{
    Load(w, dir, Rtf("\\paperw5000\\margl100 {\\info{\\title The Title}}\\pard\\qc\\f1\\fs32\\b\\cf2 Head\\par"
                     "\\pard\\plain\\li720\\sb120\\sl480\\slmult1\\keepn\\tqc\\tx4320 {\\i it}\\tab {\\ul u}\\line x\\par"
                     "\\pard\\plain\\pagebb Next page\\par"));
    w.DocumentInfo.Author = "Ann";
    const std::string rtf = Saved();
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0", 0), 0u);
    for (const char* part : {"{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}",
                             "{\\colortbl;\\red0\\green0\\blue255;}", "{\\info{\\title The Title}{\\author Ann}}",
                             "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440",
                             "\\pard\\qc\\plain\\f1\\fs32\\b\\cf1 Head\\par",
                             "\\li720\\sb120\\sl480\\slmult1\\keepn\\tqc\\tx4320", "\\i it", "\\tab ", "\\ul u", "\\line x",
                             "\\pard\\pagebb\\plain\\f0\\fs24 Next page\\par"})
        EXPECT_NE(rtf.find(part), std::string::npos) << part;
    EXPECT_EQ(rtf.find("\\footer"), std::string::npos);
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
}

TEST_F(RtfWriterDoc, WritesTheFooterOnlyWhenItIsUsed)
{
    Load(w, dir, Rtf("Body\\par"));
    w.Footer = "Initials: ____";
    EXPECT_EQ(Saved().find("\\footer"), std::string::npos);
    w.PrintingInfo.UseFooter = true;
    w.FooterFont = TMwpFont{"Arial", 8, wordproc::fsItalic};
    w.FooterMargin = 0.4;
    std::string rtf = Saved();
    EXPECT_NE(rtf.find("\\footery576"), std::string::npos);
    EXPECT_NE(rtf.find("{\\footer\\pard \\plain\\f1\\fs16\\i Initials: ____\\par}"), std::string::npos);
    EXPECT_EQ(rtf.find("\\titlepg"), std::string::npos);
    w.FooterOnFirst = false;
    rtf = Saved();
    EXPECT_NE(rtf.find("\\titlepg"), std::string::npos);
    EXPECT_NE(rtf.find("{\\footerf"), std::string::npos);
}

TEST_F(RtfWriterDoc, EmptyParagraphsKeepTheirSize)
{
    Load(w, dir, Rtf("\\fs40 Big\\par\\par\\fs16\\par small\\par"));
    TUdcMWPStandard back;
    back.LoadFromFile(vcl::FromQ(dir.write(QStringLiteral("x.rtf"), Saved())));
    ASSERT_EQ(Paras(back), (std::vector<std::string>{"Big", "", "", "small"}));
    const QTextBlock second = back.Document()->begin().next();
    EXPECT_DOUBLE_EQ(second.charFormat().fontPointSize(), 20);
    EXPECT_DOUBLE_EQ(second.next().charFormat().fontPointSize(), 8);
}

// A document's own footers are its own until the program sets its footer,
// which then stands in for them; the headers stay either way.
TEST_F(RtfWriterDoc, TheProgramsFooterStandsInForTheDocumentsOnlyOnceSet)
{
    Load(w, dir, Rtf("{\\header\\pard\\plain\\f0 Own head\\par}"
                     "{\\footer\\pard\\plain\\qr\\f1\\fs16 Own foot {\\b page} {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}Body\\par"));
    EXPECT_EQ(w.Footer, "Own foot page 1");
    EXPECT_TRUE(w.PrintingInfo.UseFooter);
    auto footerOf = [&](const std::string& rtf) {
        TUdcMWPStandard back;
        back.LoadFromFile(vcl::FromQ(dir.write(QStringLiteral("back.rtf"), rtf)));
        return back.Footer;
    };
    // untouched, and with the merge's UseFooter off: the document's, field and all
    for (bool use : {true, false}) {
        w.PrintingInfo.UseFooter = use;
        const std::string rtf = Saved();
        EXPECT_NE(rtf.find("{\\field{\\*\\fldinst PAGE}{\\fldrslt "), std::string::npos) << use;
        EXPECT_NE(rtf.find("\\qr"), std::string::npos) << use;
        EXPECT_NE(rtf.find("Own head"), std::string::npos) << use;
        EXPECT_EQ(footerOf(rtf), "Own foot page 1") << use;
    }
    // the initials footer, as the generator sets it
    w.PrintingInfo.UseFooter = true;
    w.Footer = "Initials: ____";
    w.FooterFont = TMwpFont{"Arial", 8, 0};
    const std::string rtf = Saved();
    EXPECT_EQ(rtf.find("Own foot"), std::string::npos);
    EXPECT_NE(rtf.find("{\\footer\\pard \\plain\\f1\\fs16 Initials: ____\\par}"), std::string::npos);
    EXPECT_NE(rtf.find("Own head"), std::string::npos);
    EXPECT_EQ(footerOf(rtf), "Initials: ____");
}

// A document with every part saves, reloads and saves again to the same
// bytes; an edit that splits the paragraph opening a section keeps one
// section break.
TEST_F(RtfWriterDoc, PartsAndSectionsSaveTheSameTwice)
{
    Load(w, dir, Rtf("\\facingp\\titlepg{\\headerf\\pard\\plain First\\par}{\\headerl\\pard\\plain Left\\par}"
                     "{\\footer\\pard\\plain Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"
                     "\\pard\\plain A {\\*\\atrfstart 1}ranged{\\*\\atrfend 1}{\\*\\atnid A}{\\*\\atnauthor Ann}\\chatn"
                     "{\\*\\annotation{\\*\\atnref 1}\\pard\\plain Remark.} text"
                     "{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Foot.}{\\footnote\\ftnalt\\pard\\plain End.}\\par"
                     "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom800{\\sp{\\sn shapeType}{\\sv 202}}"
                     "{\\shptxt\\pard\\plain Boxed\\par}}}B\\sect\\sectd\\sbkodd{\\header\\pard\\plain Second\\par}C\\par"));
    w.MoveToEnd();
    w.InsertText("\r\nD");
    const std::string once = Saved();
    TUdcMWPStandard back;
    back.LoadFromFile(vcl::FromQ(dir.write(QStringLiteral("once.rtf"), once)));
    back.SaveToFile(vcl::FromQ(dir.file(QStringLiteral("twice.rtf"))));
    EXPECT_EQ(testsupport::TempDir::read(dir.file(QStringLiteral("twice.rtf"))), once);
    size_t sects = 0;
    for (size_t at = once.find("\\sect\r\n"); at != std::string::npos; at = once.find("\\sect\r\n", at + 1))
        ++sects;
    EXPECT_EQ(sects, 1u);
    EXPECT_EQ(back.PlainText(), "A ranged text1i\nB\nC\nD");
    EXPECT_EQ(back.PageCount(), w.PageCount());
}

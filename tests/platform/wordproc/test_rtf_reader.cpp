// Our RTF reader on real RTF: text, destinations, formats, and damaged
// files, which load as far as they can be read.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <functional>
#include <random>

#include "WordprocTestUtil.h"
#include "platform/winpath/WinPath.h"
#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/RtfReader.h"

using namespace wptest;
using Strings = std::vector<std::string>;

namespace {

Strings ParasOf(const std::string& rtf)
{
    QTextDocument doc;
    wordproc::ReadRtf(QByteArray::fromStdString(rtf), doc);
    Strings out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out.push_back(vcl::FromQ(b.text().replace(QChar::LineSeparator, QLatin1Char('\n'))));
    return out;
}

}  // namespace

TEST(RtfReader, TextOfGroupsDestinationsAndSpecialCharacters)
{
    const struct {
        const char* name;
        std::string body;
        Strings paras;
    } cases[] = {
        {"final \\par ends the last paragraph", "a\\par b\\par", {"a", "b"}},
        {"an empty paragraph at the end", "a\\par\\par", {"a", ""}},
        {"no \\par at all", "a", {"a"}},
        {"line ends in the file are not text", "ab\r\ncd\nef", {"abcdef"}},
        {"backslash-newline is \\par", "a\\\nb", {"a", "b"}},
        {"escaped symbols", "\\{x\\} \\\\ y\\~z", {"{x} \\ y\xa0z"}},
        {"\\line and \\tab", "a\\line b\\tab c", {"a\nb\tc"}},
        {"Windows-1252 bytes", "caf\\'e9 \\'80 \\'93q\\'94", {"caf\xe9 \x80 \x93q\x94"}},
        {"\\u with one fallback character", "\\u8364?x \\u233e", {"\x80x \xe9"}},
        {"\\uc2 skips two, a \\'hh counts as one", "\\uc2\\u8364\\'80\\'80y", {"\x80y"}},
        {"\\uc0 skips nothing", "\\uc0\\u233 x", {"\xe9x"}},
        {"fallback skipping ends with the group", "{\\uc3\\u233 a}bc", {"\xe9" "bc"}},
        {"negative \\u", "\\u-4064?", {"?"}},
        {"unknown destination after \\*", "a{\\*\\unknown skipped {nested}}b", {"ab"}},
        {"unknown control word keeps its text", "a{\\unknownword kept}b", {"akeptb"}},
        {"skipped destinations", "{\\stylesheet{\\s0 Normal;}}{\\pict 0102}x", {"x"}},
        {"parts leave the text, a footnote its mark", "{\\header H}{\\footnote F}x", {"1x"}},
        {"field result kept, instruction skipped", "{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} of", {"7 of"}},
        {"instruction without \\*", "{\\field{\\fldinst HYPERLINK}{\\fldrslt link}}", {"link"}},
        {"binary data is skipped", "{\\pict\\bin4 {}\\}x}y", {"y"}},
        {"table rows become tab-separated paragraphs",
         "\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row\\trowd\\intbl C\\cell D\\cell\\row after\\par",
         {"A\tB", "C\tD", "after"}},
        {"\\page breaks the paragraph", "a\\page b", {"a", "b"}},
        {"typographic symbols", "\\ldblquote q\\rdblquote \\emdash \\bullet", {"\x93q\x94\x97\x95"}},
        {"text after the root group is ignored", "a\\par}trailing{", {"a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParasOf(Rtf(c.body)), c.paras) << c.name;
}

TEST(RtfReader, CharacterFormatsFollowGroupsPlainAndToggles)
{
    QTextDocument doc;
    wordproc::ReadRtf(QByteArray::fromStdString(Rtf(
                          "\\f1\\fs28\\b A{\\i\\ul\\cf1 B}C\\b0 D\\plain E{\\f7 F}{\\fs0 G}\\strike H\\strike0\\ul I\\ulnone J\\par")),
                      doc);
    auto at = [&](QChar c) {
        const int i = doc.toPlainText().indexOf(c);
        QTextCursor cursor(&doc);
        cursor.setPosition(i + 1);
        return cursor.charFormat();
    };
    EXPECT_EQ(wordproc::FontFamily(at(QLatin1Char('A'))), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(at(QLatin1Char('A')).fontPointSize(), 14);
    EXPECT_EQ(at(QLatin1Char('A')).fontWeight(), QFont::Bold);
    EXPECT_TRUE(at(QLatin1Char('B')).fontItalic());
    EXPECT_TRUE(at(QLatin1Char('B')).fontUnderline());
    EXPECT_EQ(at(QLatin1Char('B')).foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(at(QLatin1Char('C')).fontItalic());  // the group's end restores
    EXPECT_EQ(at(QLatin1Char('C')).fontWeight(), QFont::Bold);
    EXPECT_NE(at(QLatin1Char('D')).fontWeight(), QFont::Bold);
    EXPECT_EQ(wordproc::FontFamily(at(QLatin1Char('E'))), QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(at(QLatin1Char('E')).fontPointSize(), 12);
    EXPECT_EQ(wordproc::FontFamily(at(QLatin1Char('F'))), QStringLiteral("Times New Roman"));  // no such font
    EXPECT_DOUBLE_EQ(at(QLatin1Char('G')).fontPointSize(), 12);
    EXPECT_TRUE(at(QLatin1Char('H')).fontStrikeOut());
    EXPECT_TRUE(at(QLatin1Char('I')).fontUnderline());
    EXPECT_FALSE(at(QLatin1Char('J')).fontUnderline());
}

TEST(RtfReader, ParagraphFormatsAndPard)
{
    QTextDocument doc;
    wordproc::ReadRtf(QByteArray::fromStdString(Rtf(
                          "\\pard\\qc\\li1440\\ri720\\fi-360\\sb240\\sa120\\sl360\\slmult1\\keep\\keepn\\tqr\\tx5040\\tx720 A\\par "
                          "B\\par\\pard\\qr\\sl-300 C\\par\\pard\\qj\\sl300 D\\par\\pard E\\par")),
                      doc);
    const QTextBlock a = doc.begin(), b = a.next(), c = b.next(), d = c.next(), e = d.next();
    const QTextBlockFormat fa = a.blockFormat();
    EXPECT_EQ(fa.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(fa.leftMargin(), 96);
    EXPECT_DOUBLE_EQ(fa.rightMargin(), 48);
    EXPECT_DOUBLE_EQ(fa.textIndent(), -24);
    EXPECT_DOUBLE_EQ(fa.topMargin(), 16);
    EXPECT_DOUBLE_EQ(fa.bottomMargin(), 8);
    EXPECT_EQ(fa.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    EXPECT_DOUBLE_EQ(fa.lineHeight(), 150);
    EXPECT_TRUE(fa.boolProperty(wordproc::KeepProperty));
    EXPECT_TRUE(fa.boolProperty(wordproc::KeepNextProperty));
    ASSERT_EQ(fa.tabPositions().size(), 2);
    EXPECT_EQ(fa.tabPositions()[0].type, QTextOption::RightTab);
    EXPECT_DOUBLE_EQ(fa.tabPositions()[0].position, 336);
    EXPECT_EQ(fa.tabPositions()[1].type, QTextOption::LeftTab);
    EXPECT_EQ(b.blockFormat(), fa);  // paragraph formats carry on until \pard
    EXPECT_EQ(c.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(c.blockFormat().lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_DOUBLE_EQ(c.blockFormat().leftMargin(), 0);
    EXPECT_EQ(d.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(d.blockFormat().lineHeightType(), QTextBlockFormat::MinimumHeight);
    EXPECT_EQ(e.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_FALSE(e.blockFormat().boolProperty(wordproc::KeepProperty));
}

// The labels of list paragraphs, which readers without lists must show,
// are the start of the paragraph's text; bullets in picture fonts become
// the Unicode bullets they look like, in the document's font.
TEST(RtfReader, ListLabelsStayAsTheTextOfTheirParagraphs)
{
    const std::string fonts = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\froman\\fcharset2 Symbol;}"
                              "{\\f2\\fnil\\fcharset2 Wingdings;}{\\f3\\fnil Symbol;}{\\f4\\fswiss Arial;}}";
    const struct {
        const char* name;
        std::string body;
        Strings paras;
    } cases[] = {
        {"numbers of a list", "\\pard\\ls1\\li720\\fi-360{\\listtext\\pard\\plain 1.\\tab}One\\par{\\listtext\\pard\\plain 2.\\tab}Two\\par",
         {"1.\tOne", "2.\tTwo"}},
        {"a bullet as Unicode", "{\\listtext\\pard\\plain\\f4 \\u8226\\'95\\tab}Item\\par", {"\x95\tItem"}},
        {"a bullet of the Symbol font", "{\\listtext\\pard\\plain\\f1 \\'b7\\tab}Item\\par", {"\x95\tItem"}},
        {"a Symbol font named only", "{\\listtext\\f3 \\'b7\\tab}Item\\par", {"\x95\tItem"}},
        {"a bullet in the fonts' private-use mapping", "{\\listtext\\f1 \\u-3913?\\tab}Item\\par", {"\x95\tItem"}},
        {"a square of Wingdings, outside Windows-1252", "{\\listtext\\f2 \\'a7\\tab}Item\\par", {"?\tItem"}},
        {"older paragraph numbers", "\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}{\\pntext\\f0 3.\\tab}Old\\par", {"3.\tOld"}},
        {"older bullets, \\pn without \\*", "{\\pntext\\f1\\'b7\\tab}{\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}Old\\par", {"\x95\tOld"}},
        {"letters of a picture font outside labels stay", "{\\f1 a}b\\par", {"ab"}},
        {"numbers and letters of a label in the Symbol font stay",
         "{\\pntext\\f1 1.\\tab}One\\par{\\pntext\\f3 a)\\tab}Two\\par{\\listtext\\f1 (iv)\\tab}Three\\par",
         {"1.\tOne", "a)\tTwo", "(iv)\tThree"}},
        {"letters of Wingdings are its bullets", "{\\listtext\\f2 q\\tab}Item\\par", {"?\tItem"}},
        {"labels in skipped groups stay skipped", "{\\*\\x{\\listtext 1.}}Text\\par", {"Text"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParasOf(fonts + c.body + "}"), c.paras) << c.name;

    QTextDocument doc;
    wordproc::ReadRtf(QByteArray::fromStdString(fonts + "{\\listtext\\pard\\plain\\f1\\fs20 \\'b7\\tab}\\f4 Item\\par}"), doc);
    QTextCursor at(&doc);
    at.setPosition(1);
    EXPECT_EQ(wordproc::FontFamily(at.charFormat()), QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(at.charFormat().fontPointSize(), 10);
    at.setPosition(4);
    EXPECT_EQ(wordproc::FontFamily(at.charFormat()), QStringLiteral("Arial"));
}

TEST(RtfReader, InformationFooterAndFontTableForms)
{
    testsupport::TempDir dir;
    TUdcMWPStandard w;
    // a font table without inner groups, an \info with other members
    dir.write(QStringLiteral("f.rtf"),
              "{\\rtf1\\ansi\\deff1{\\fonttbl\\f0\\fswiss Arial;\\f1\\froman Courier New;}"
              "{\\info{\\operator someone}{\\title The {\\b Title}}{\\author Ann \\'d6}{\\creatim\\yr2001}}"
              "\\footery720\\titlepg{\\footer\\pard\\plain\\f0\\fs18\\b Foot {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"
              "Body\\par}");
    w.LoadFromFile(dir.fileBytes(QStringLiteral("f.rtf")));
    EXPECT_EQ(w.DocumentInfo.Title, "The Title");
    EXPECT_EQ(w.DocumentInfo.Author, "Ann \xd6");
    EXPECT_EQ(Paras(w), (Strings{"Body"}));
    EXPECT_EQ(wordproc::FontFamily(FormatAt(w, 0)), QStringLiteral("Courier New"));  // \deff1
    EXPECT_EQ(w.Footer, "Foot 1");
    EXPECT_EQ(w.FooterFont.Name, "Arial");
    EXPECT_EQ(w.FooterFont.Size, 9);
    EXPECT_EQ(w.FooterFont.Style, wordproc::fsBold);
    EXPECT_DOUBLE_EQ(w.FooterMargin, 0.5);
    EXPECT_FALSE(w.FooterOnFirst);
    EXPECT_TRUE(w.PrintingInfo.UseFooter);
}

TEST(RtfReader, DamagedFilesLoadAsFarAsTheyCanBeRead)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string starts;
    } cases[] = {
        {"cut off", "{\\rtf1\\ansi Hello wor", "Hello wor"},
        {"cut in a control word", "{\\rtf1 Hello\\pa", "Hello"},
        {"cut in a hex escape", "{\\rtf1 Hello\\'", "Hello"},
        {"bad hex digits", "{\\rtf1 Hello\\'zz", "Hello"},
        {"too many closing braces", "{\\rtf1 Hello}}}} more", "Hello"},
        {"groups never closed", "{\\rtf1 Hello" + std::string(100000, '{') + "x", "Hellox"},
        {"huge numbers", "{\\rtf1 Hello\\fs99999999999999999999\\u99999999999999 x\\li-99999999999}", "Hello"},
        {"binary length past the end", "{\\rtf1 Hello\\bin2147483647 xyz}", "Hello"},
        {"bad table indexes", "{\\rtf1 Hello\\f-5\\cf99999\\s77 x}", "Hello"},
        {"NUL bytes and controls", std::string("{\\rtf1 Hello\0\x01\x02 x}", 20), "Hello"},
        {"font table never ended", "{\\rtf1{\\fonttbl{\\f0 Arial", ""},
        {"very long control word", "{\\rtf1 Hello\\" + std::string(5000, 'a') + " x}", "Hello"},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        ASSERT_NO_THROW(wordproc::ReadRtf(QByteArray::fromStdString(c.bytes), doc)) << c.name;
        EXPECT_EQ(vcl::FromQ(doc.toPlainText()).rfind(c.starts, 0), 0u) << c.name << ": " << vcl::FromQ(doc.toPlainText());
    }
}

// Measures from a file are clamped to what a page holds, so a template
// with absurd ones neither hangs the page count nor loses its text.
TEST(RtfReader, MeasuresAreClampedToWhatAPageHolds)
{
    constexpr double page = 12960 / 15.0, width = 9360 / 15.0, margin = 1440 / 15.0;  // 1/96 inch
    const struct {
        const char* name;
        std::string words;
        std::function<double(const QTextBlockFormat&)> get;
        double expected;
    } cases[] = {
        {"space after", "\\sa20000000", [](auto& f) { return f.bottomMargin(); }, page},
        {"space before", "\\sb99999", [](auto& f) { return f.topMargin(); }, page},
        {"negative space", "\\sb-500", [](auto& f) { return f.topMargin(); }, 0},
        {"left indent", "\\li2000000", [](auto& f) { return f.leftMargin(); }, width - 48},
        {"left indent into the margin", "\\li-2000000", [](auto& f) { return f.leftMargin(); }, -margin},
        {"both indents", "\\li6000\\ri6000",
         [](auto& f) { return width - f.leftMargin() - f.rightMargin(); }, 48},
        {"hanging indent", "\\li720\\fi-2000000", [](auto& f) { return f.leftMargin() + f.textIndent(); }, -margin},
        {"exact line height", "\\sl-9999999", [](auto& f) { return f.lineHeight(); }, page},
        {"line multiple", "\\sl999999\\slmult1", [](auto& f) { return f.lineHeight(); }, 1000},
        {"tab stop", "\\tx99999999", [](auto& f) { return f.tabPositions().value(0).position; }, 12240 / 15.0},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        wordproc::ReadRtf(QByteArray::fromStdString("{\\rtf1\\pard" + c.words + " x\\par}"), doc);
        EXPECT_DOUBLE_EQ(c.get(doc.begin().blockFormat()), c.expected) << c.name;
    }
    QTextDocument doc;
    wordproc::ReadRtf("{\\rtf1\\fs20000000 x\\par}", doc);
    QTextCursor at(&doc);
    at.setPosition(1);
    EXPECT_DOUBLE_EQ(at.charFormat().fontPointSize(), 500);

    // the 30 bytes that once hung the page count for ever
    testsupport::TempDir dir;
    TUdcMWPStandard w;
    w.LoadFromFile(vcl::FromQ(dir.write(QStringLiteral("sa.rtf"), std::string("{\\rtf1\\sa20000000 x\\par y\\par}"))));
    EXPECT_EQ(w.PageCount(), 2);
    const std::string big = "{\\rtf1\\fs2000\\sl-20000\\sb20000\\li-20000\\fi-20000 x\\par y\\par}";
    w.LoadFromFile(vcl::FromQ(dir.write(QStringLiteral("big.rtf"), big)));
    EXPECT_GE(w.PageCount(), 2);
    EXPECT_LE(w.PageCount(), 4);
}

TEST(RtfReader, RandomlyDamagedDocumentsNeverCrashOrHang)
{
    const std::string good = Rtf("{\\info{\\title T\\'e9}}\\pard\\qc\\f1\\fs32\\b Head\\par\\pard\\plain A {\\i b} \\u8364? c\\tab d"
                                 "{\\*\\x y}{\\field{\\*\\fldinst P}{\\fldrslt 1}}\\trowd\\intbl e\\cell f\\cell\\row\\page g\\par");
    std::mt19937 random(20261219);
    for (int round = 0; round < 400; ++round) {
        std::string bad = good;
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % bad.size();
            switch (random() % 3) {
            case 0: bad[at] = "{}\\';0-9a\x80"[random() % 10]; break;
            case 1: bad.erase(at, 1 + random() % 8); break;
            default: bad.insert(at, 1, static_cast<char>(random() % 256)); break;
            }
            if (bad.empty())
                bad = "{";
        }
        QTextDocument doc;
        ASSERT_NO_THROW(wordproc::ReadRtf(QByteArray::fromStdString(bad), doc)) << "round " << round;
    }
}

TEST(RtfReader, WindowsStylePathsGoThroughTheDriveMap)
{
    testsupport::TempDir dir;
    dir.write(QStringLiteral("Dravik/Work/Letter.RTF"), Rtf("Through the drive\\par"));
    winpath::SetDriveMap(std::map<char, QString>{{'E', dir.path()}});
    TUdcMWPStandard w;
    w.LoadFromFile("E:\\DRAVIK\\work\\letter.rtf");
    EXPECT_EQ(Paras(w), (Strings{"Through the drive"}));
    w.SaveToFile("E:\\Dravik\\Work\\Saved.rtf");
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("Dravik/Work/Saved.rtf"))));
    winpath::ReloadSettings();
}

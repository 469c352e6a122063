// How the reader turns bytes into text: code pages, list labels, skipped
// fallbacks and bad escapes, each case against LibreOffice Writer reading
// the same file; and what we save of it reads in Writer as the original.
#include <gtest/gtest.h>

#include "OutsideTools.h"
#include "WordprocTestUtil.h"
#include "platform/wordproc/RtfReader.h"

using namespace wptest;

namespace {

struct Case {
    const char* name;
    std::string rtf;
};

enum class Compare { Lines, Words };

std::vector<QString> Compared(const std::vector<QString>& lines, Compare how)
{
    return how == Compare::Words ? Words(lines) : lines;
}

// Each case is read by us and by Writer; we save it, and Writer reads our
// file, and we read it again: all four texts must be Writer's.
void ExpectWritersReading(const std::vector<Case>& cases, Compare how = Compare::Lines)
{
    testsupport::TempDir dir;
    QStringList originals, saved;
    std::vector<std::vector<QString>> ours, again;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("case%1.rtf").arg(originals.size());
        originals << dir.write(name, c.rtf);
        saved << dir.file(QStringLiteral("saved-") + name);
        TUdcMWPStandard w;
        w.LoadFromFile(vcl::FromQ(originals.back()));
        EXPECT_FALSE(w.UnicodeText().contains(QChar(0))) << c.name;
        ours.push_back(NormalizedLines(w.UnicodeText()));
        w.SaveToFile(vcl::FromQ(saved.back()));
        TUdcMWPStandard back;
        back.LoadFromFile(vcl::FromQ(saved.back()));
        again.push_back(NormalizedLines(back.UnicodeText()));
    }
    const auto writer = WriterLines(originals, dir.file(QStringLiteral("lo-original")));
    const auto writerSaved = WriterLines(saved, dir.file(QStringLiteral("lo-saved")));
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::vector<std::string> expected = Utf8(Compared(writer[i], how));
        EXPECT_EQ(Utf8(Compared(ours[i], how)), expected) << cases[i].name;
        EXPECT_EQ(Utf8(Compared(writerSaved[i], how)), expected) << cases[i].name << ", our saved file in Writer";
        EXPECT_EQ(Utf8(Compared(again[i], how)), expected) << cases[i].name << ", our saved file read again";
    }
}

std::string Doc(const std::string& header, const std::string& fonts, const std::string& body)
{
    return "{\\rtf1" + header + "\\deff0{\\fonttbl" + fonts + "}\n" + body + "}";
}

}  // namespace

TEST(RtfDecoding, CodePagesOfTheDocumentAndOfItsFonts)
{
    const std::string arial = "{\\f0\\fswiss Arial;}";
    ExpectWritersReading({
        {"\\ansicpg1250, the font naming no charset", Doc("\\ansi\\ansicpg1250", arial, "\\f0 \\'e8\\'f8\\'ec\\par")},
        {"\\ansicpg1251", Doc("\\ansi\\ansicpg1251", arial, "\\f0 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par")},
        {"\\ansicpg1253", Doc("\\ansi\\ansicpg1253", arial, "\\'e1\\'e2\\'e3 \\'c1\\'d9\\par")},
        {"\\ansicpg1254", Doc("\\ansi\\ansicpg1254", arial, "\\'f0\\'fe\\'fd \\'dd\\'de\\par")},
        {"\\ansicpg1255", Doc("\\ansi\\ansicpg1255", arial, "\\'f9\\'ec\\'e5\\'ed\\par")},
        {"\\ansicpg1256", Doc("\\ansi\\ansicpg1256", arial, "\\'d3\\'e1\\'c7\\'e3 \\'81\\'8d\\par")},
        {"\\ansicpg1257", Doc("\\ansi\\ansicpg1257", arial, "\\'e8\\'f8\\'fb \\'c0\\'d0\\par")},
        {"\\ansicpg874", Doc("\\ansi\\ansicpg874", arial, "\\'a1\\'d2\\'c3\\'bb\\'e8\\par")},
        {"\\ansicpg1258", Doc("\\ansi\\ansicpg1258", arial, "Vi\\'ea\\'d2t \\'f5\\par")},
        {"8-bit characters of the file in the page", Doc("\\ansi\\ansicpg1251", arial, "\\f0 raw \xcf\xf0\xe8\\par")},
        {"\\fcharset of each font, over the document's page",
         Doc("\\ansi\\ansicpg1250",
             "{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial;}{\\f2\\fcharset161 Arial;}{\\f3\\fcharset162 Arial;}"
             "{\\f4\\fcharset177 Arial;}{\\f5\\fcharset178 Arial;}{\\f6\\fcharset186 Arial;}{\\f7\\fcharset222 Tahoma;}"
             "{\\f8\\fcharset238 Arial;}{\\f9\\fcharset163 Arial;}{\\f10 Arial;}",
             "\\f0 \\'e8 {\\f1 \\'e8} {\\f2 \\'e8} {\\f3 \\'f0} {\\f4 \\'e8} {\\f5 \\'c7} {\\f6 \\'e8} {\\f7 \\'a1} "
             "{\\f8 \\'e8} {\\f9 \\'e8} {\\f10 \\'e8} {\\f33 \\'e8}\\par")},
        {"double-byte fonts: \\fcharset128, 134, 136, 129",
         Doc("\\ansi\\ansicpg1252",
             "{\\f0 Arial;}{\\f1\\fcharset128 MS Mincho;}{\\f2\\fcharset134 SimSun;}{\\f3\\fcharset136 MingLiU;}"
             "{\\f4\\fcharset129 Batang;}",
             "{\\f1 \\'82\\'a0\\'82\\'a2 \\'83\\'41\\'83A \\'b1\\'b2} {\\f2 \\'c4\\'e3\\'ba\\'c3} {\\f3 \\'a7\\'41\\'a6\\'6e} "
             "{\\f4 \\'be\\'c8\\'b3\\'e7} and ASCII\\par")},
        {"\\ansicpg932", Doc("\\ansi\\ansicpg932", "{\\f0 MS Mincho;}", "\\'93\\'fa\\'96\\'7b x\\'81\\'60\\'87\\'40\\par")},
        {"\\ansicpg936", Doc("\\ansi\\ansicpg936", "{\\f0 SimSun;}", "\\'d6\\'d0\\'ce\\'c4 \\'80\\par")},
        {"\\ansicpg949", Doc("\\ansi\\ansicpg949", "{\\f0 Batang;}", "\\'c7\\'d1\\'b1\\'db\\par")},
        {"\\ansicpg950", Doc("\\ansi\\ansicpg950", "{\\f0 MingLiU;}", "\\'a4\\'a4\\'a4\\'e5\\par")},
        {"a two-byte character's second byte as a letter", Doc("\\ansi", "{\\f0\\fcharset128 MS Mincho;}", "\\f0 \\'83A\\'83\\'5c\\par")},
        {"\\cpg of a font, over its charset",
         Doc("\\ansi", "{\\f0\\cpg1251 Arial;}{\\f1\\fcharset204\\cpg1253 Arial;}", "\\'cf\\'f0 {\\f1 \\'e1\\'e2}\\par")},
        {"\\pc: code page 437", Doc("\\pc", "{\\f0\\fmodern Courier;}", "\\'82\\'e9\\'b3\\'c4\\'9b\\par")},
        {"\\pca: code page 850", Doc("\\pca", "{\\f0\\fmodern Courier;}", "\\'82\\'e9\\'d5\\'e5\\par")},
        {"\\mac", Doc("\\mac", "{\\f0\\froman Times;}", "\\'8e\\'87\\'d2\\'d3\\'db\\'a5\\par")},
        {"\\ansicpg10000 and \\fcharset77",
         "{\\rtf1\\ansi\\ansicpg10000\\cocoartf102{\\fonttbl\\f0\\fswiss\\fcharset77 Helvetica;}\\f0 \\'8e\\'87\\'d0 x}"},
        {"\\fcharset0 stays Windows-1252 in a \\mac document",
         Doc("\\mac", "{\\f0\\fcharset0 Times;}{\\f1 Helvetica;}", "\\f0 \\'8e\\'87 \\f1 \\'8e\\'87\\par")},
        {"\\u with its fallback over the code page",
         Doc("\\ansi\\ansicpg1251", arial, "\\u269\\'e8\\u8364\\'88 \\uc2\\u12354\\'82\\'a0 x\\par")},
        {"\\uc2 counts the two bytes of a double-byte fallback",
         Doc("\\ansi", "{\\f0\\fcharset128 MS Mincho;}", "\\f0\\uc2\\u12354\\'82\\'a0z\\u12356\x82\xa2y\\par")},
    });

    // A \uc1 that would leave the second byte of a pair as text skips the
    // pair, one character of fallback (Writer shows the second byte alone).
    QTextDocument doc;
    wordproc::ReadRtf(QByteArray::fromStdString(Doc("\\ansi", "{\\f0\\fcharset128 MS Mincho;}",
                                                    "\\f0\\uc1\\u12354\\'82\\'a0z\\u12356\\'82\\'a2\\'82\\'a0\\par")),
                      doc);
    EXPECT_EQ(doc.toPlainText().toStdString(), "\u3042z\u3044\u3042");
}

// Text other readers are given in place of what we read: the fallback of
// nested tables, and the labels of old numbered lists in the Symbol font,
// whose digits and letters stay while its bullet becomes one.
TEST(RtfDecoding, NoTextIsAddedByFallbacksAndLabels)
{
    const std::string fonts = "{\\f0\\froman Times New Roman;}{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset2 Wingdings;}";
    const std::string nested =
        "\\pard\\plain Before\\par"
        "\\trowd\\cellx4000\\cellx8000\\pard\\intbl\\itap1 Outer one\\cell"
        "\\pard\\intbl\\itap2 Inner one\\nestcell Inner two\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx5500\\cellx7000\\nestrow}"
        "{\\nonesttables Inner one\\tab Inner two\\par}"
        "\\pard\\intbl\\itap1 \\cell\\trowd\\cellx4000\\cellx8000\\row"
        "\\pard\\plain After\\par";
    ExpectWritersReading({{"a nested table's fallback", Doc("\\ansi", fonts, nested)},
                          {"fallback text outside a table", Doc("\\ansi", fonts, "One{\\nonesttables  two} three\\par")}},
                         Compare::Words);

    auto item = [](const std::string& label, const std::string& pn, const std::string& text) {
        return "\\pard{\\pntext\\f1 " + label + "\\tab}{\\*\\pn" + pn + "\\pnindent360}\\fi-360\\li720 " + text + "\\par";
    };
    ExpectWritersReading({
        {"numbers in the Symbol font",
         Doc("\\ansi", fonts,
             item("1.", "\\pnlvlbody\\pnf1\\pndec\\pnstart1{\\pntxta .}", "One") +
                 item("2.", "\\pnlvlbody\\pnf1\\pndec\\pnstart1{\\pntxta .}", "Two"))},
        {"the Symbol font's bullet", Doc("\\ansi", fonts, item("\\'b7", "\\pnlvlblt\\pnf1{\\pntxtb\\'b7}", "Dot"))},
        {"a bullet of Wingdings", Doc("\\ansi", fonts, "\\pard{\\pntext\\f2 \\'9f\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent360{\\pntxtb\\'9f}}Round\\par")},
    });
}

// Escapes that are not what they claim to be put no NUL, and no other
// control, into the text: a bad \'hh is read as Writer reads it, a \u
// out of 16 bits is ignored, and a negative one is N + 65536.
TEST(RtfDecoding, BadEscapesPutNoControlsIntoTheText)
{
    ExpectWritersReading({
        {"hex escapes without hex digits", Rtf("a\\'zzb\\'4zc\\'z4d\\'G1e\\'-1f\\par")},
        {"a character that is not a digit adds nothing", Rtf("x\\'Zay\\'9:z\\par")},
        {"an escape cut by the end of a line", Rtf("a\\'e\n9b\\'e\r\n8c\\par")},
        {"escaped controls", Rtf("a\\'00b\\'01c\\'1fd\\'09e\\'0af\\'0dg\\'7fh\\par")},
        {"controls in the file", Rtf(std::string("a\0b\x01" "c\x0b" "d\te\\par", 14))},
        {"\\u out of 16 bits", Rtf("a\\u-65536?b\\u65536 x\\u70000?c\\u-65537?d\\par")},
        {"negative \\u", Rtf("a\\u-1?b\\u-3913?c\\u-32768?d\\u-4064?e\\u-10179?\\u-8704?f\\par")},
        {"\\u of controls", Rtf("a\\u0?b\\u9?c\\u10?d\\u13?e\\u31?f\\u-0 g\\par")},
    });
}

// Text in a picture font keeps the font's own codes, which the font shows
// (Writer's plain text gives them as private-use characters); saved, the
// font is a picture font again, so Writer reads our file as the original.
TEST(RtfDecoding, PictureFontsKeepTheirCodesThroughASave)
{
    testsupport::TempDir dir;
    const QString original = dir.write(
        QStringLiteral("symbols.rtf"),
        Doc("\\ansi", "{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset2 Wingdings;}",
            "\\f0 Angle {\\f1 a\\'b0b\\'b7} and {\\f2 J\\'fc} here\\par"));
    TUdcMWPStandard w;
    w.LoadFromFile(vcl::FromQ(original));
    EXPECT_EQ(w.UnicodeText().toStdString(), "Angle a\u00b0b\u00b7 and J\u00fc here");
    const QString saved = dir.file(QStringLiteral("saved.rtf"));
    w.SaveToFile(vcl::FromQ(saved));
    const auto fromOriginal = WriterLines({original}, dir.file(QStringLiteral("lo-original")));
    const auto fromSaved = WriterLines({saved}, dir.file(QStringLiteral("lo-saved")));
    EXPECT_EQ(Utf8(fromSaved.front()), Utf8(fromOriginal.front()));
    EXPECT_EQ(fromOriginal.front().front().toStdString(), "Angle \uf061\uf0b0\uf062\uf0b7 and \uf04a\uf0fc here");
}

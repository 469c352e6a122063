// Lines as tall as in LibreOffice Writer, whatever font a document names:
// the names resolve as fontconfig resolves them, and each face's line
// height is read from its own tables as Writer reads it.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QPdfWriter>
#include <QBuffer>
#include <QTextCharFormat>

#include "OutsideTools.h"
#include "WordprocTestUtil.h"
#include "platform/vcl/Printers.h"
#include "platform/wordproc/FontMatch.h"

using namespace wptest;

namespace {

struct FontCase {
    const char* family;
    int halfPoints;
    bool bold;
    const char* alsoFamily = nullptr;  // a word of each line in another font
    int alsoHalfPoints = 0;
};

// Families that fontconfig puts metric-compatible faces in place of, and
// some it does not.
const FontCase Cases[] = {
    {"Times", 24, false},           {"Times", 20, true},         {"Helvetica", 24, false},
    {"Helvetica", 22, true},        {"Courier", 24, false},      {"Courier", 20, true},
    {"Times New Roman", 24, false}, {"Arial", 28, true},         {"Courier New", 24, false},
    {"Bookman", 24, false},         {"Zapf Chancery", 24, false}, {"Palatino", 24, true},
    {"Nimbus Sans", 18, false},     {"Verdana", 24, false},
    // fonts of both kinds on a line: the largest ascent with its line gap,
    // and the largest descent
    {"Times New Roman", 24, false, "Times", 24}, {"Times New Roman", 24, false, "Times", 16},
    {"Times", 24, false, "Helvetica", 24},
};

std::string LinesIn(const FontCase& c, int lines)
{
    std::string body = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil " + std::string(c.family) + ";}{\\f1\\fnil "
                       + (c.alsoFamily ? c.alsoFamily : c.family) + ";}}\n";
    const std::string also = c.alsoFamily ? " {\\f1\\fs" + std::to_string(c.alsoHalfPoints) + " also}" : "";
    for (int i = 1; i <= lines; ++i)
        body += "\\pard\\plain\\f0\\fs" + std::to_string(c.halfPoints) + (c.bold ? "\\b" : "") + " Line " + std::to_string(i) + also
                + "\\par\n";
    return body + "}";
}

// The number of the first line on page 2 of a printout.
int FirstLineOfPageTwo(const QString& pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Line (\\d+)")).match(PdfText(pdf, 2));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString Name(const FontCase& c)
{
    const QString also = c.alsoFamily ? QStringLiteral(" with %1 %2 pt").arg(QString::fromLatin1(c.alsoFamily)).arg(c.alsoHalfPoints / 2.0)
                                      : QString();
    return QStringLiteral("%1 %2 pt%3").arg(QString::fromLatin1(c.family)).arg(c.halfPoints / 2.0).arg(c.bold ? QStringLiteral(" bold") : QString())
           + also;
}

}  // namespace

class LineHeights : public ::testing::Test {
protected:
    void SetUp() override
    {
        Printer()->SetPrintsToPdf(true);
        Printer()->SetPdfFolder(dir.file(QStringLiteral("Document")));
    }
    void TearDown() override { Printer()->SetPdfFolder(QString()); }
    testsupport::TempDir dir;
    TUdcMWPStandard w;
};

// The face the layout takes for a family is fontconfig's first choice, as
// fc-match names it.
TEST_F(LineHeights, FamiliesResolveAsFontconfigResolvesThem)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter device(&buffer);
    device.setResolution(1200);
    for (const FontCase& c : Cases) {
        QTextCharFormat format;
        format.setFontFamilies(QStringList{QString::fromLatin1(c.family)});
        format.setFontPointSize(c.halfPoints / 2.0);
        format.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        const QString matched = wordproc::MatchedFamily(format, &device);
        QFont font(format.font(), &device);
        if (!matched.isEmpty())
            font.setFamilies(QStringList{matched});
        QString taken = QFontInfo(font).family();
        taken = taken.left(taken.indexOf(QLatin1String(" [")) < 0 ? taken.size() : taken.indexOf(QLatin1String(" [")));
        const QString pattern = QString::fromLatin1(c.family) + (c.bold ? QStringLiteral(":bold") : QString());
        const QString fcMatch = RunTool(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), pattern});
        EXPECT_EQ(taken, fcMatch) << vcl::FromQ(Name(c));
    }
}

// A page holds as many lines of each font as in Writer.
TEST_F(LineHeights, PagesHoldAsManyLinesAsInWriter)
{
    QStringList files;
    std::vector<int> ours;
    for (const FontCase& c : Cases) {
        const std::string rtf = LinesIn(c, 120);
        files << dir.write(QStringLiteral("font-%1.rtf").arg(files.size()), rtf);
        Load(w, dir, rtf);
        w.Print();
        ours.push_back(FirstLineOfPageTwo(Printer()->LastPdfFile()));
    }
    const QStringList pdfs = testsupport::ConvertWithLibreOffice(files, QStringLiteral("pdf"), dir.file(QStringLiteral("lo")));
    for (size_t i = 0; i < std::size(Cases); ++i) {
        ASSERT_FALSE(pdfs[i].isEmpty()) << vcl::FromQ(Name(Cases[i]));
        EXPECT_EQ(ours[i], FirstLineOfPageTwo(pdfs[i])) << vcl::FromQ(Name(Cases[i]));
    }
}

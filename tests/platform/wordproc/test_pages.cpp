// Pages on the component's fixed page, and printing them to PDF.
#include <gtest/gtest.h>

#include <QDir>
#include <numeric>

#include "OutsideTools.h"
#include "WordprocTestUtil.h"
#include "platform/vcl/Printers.h"
#include "platform/wordproc/PageFonts.h"

using namespace wptest;

namespace {

std::string Lines(int n, const std::string& props = "\\f0\\fs24")
{
    std::string body;
    for (int i = 1; i <= n; ++i)
        body += "\\pard\\plain" + props + " Line " + std::to_string(i) + "\\par\n";
    return body;
}

// Lines numbered from..to, the first of them with its own properties.
std::string LinesFrom(int from, int to, const std::string& firstProps)
{
    std::string body;
    for (int i = from; i <= to; ++i)
        body += "\\pard\\plain" + (i == from ? firstProps : std::string()) + "\\f0\\fs24 Line " + std::to_string(i) + "\\par\n";
    return body;
}

// 44 lines, then a heading with 15 points of space before it, kept with a
// paragraph of three lines kept together: both open page 2, which the
// heading's space before would overflow by a line.
std::string HeadingMovedToPageTwo()
{
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "word ";
    return Lines(44) + "\\pard\\plain\\keepn\\sb300\\f0\\fs24 Heading\\par\n"
           + "\\pard\\plain\\keep\\f0\\fs24 " + words + "\\par\n" + LinesFrom(100, 140, "");
}

std::string LongParagraphs(int paragraphs, int sentences)
{
    std::string body;
    for (int p = 0; p < paragraphs; ++p) {
        body += "\\pard\\plain\\sa120\\f0\\fs24 ";
        for (int s = 0; s < sentences; ++s)
            body += "The parties agree that each shall keep the property held before the marriage. ";
        body += "\\par\n";
    }
    return body;
}

}  // namespace

class Pages : public ::testing::Test {
protected:
    int CountOf(const std::string& rtf)
    {
        Load(w, dir, rtf);
        return w.PageCount();
    }
    testsupport::TempDir dir;
    TUdcMWPStandard w;
};

TEST_F(Pages, CountsThePagesOfLetterPaperWithOneInchMargins)
{
    const struct {
        const char* name;
        std::string rtf;
        int pages;
    } cases[] = {
        {"empty document", Rtf(""), 1},
        {"46 lines of 12 points fill one page", Rtf(Lines(46)), 1},
        {"the 47th line starts a second", Rtf(Lines(47)), 2},
        {"a page break", Rtf("One\\page Two\\par"), 2},
        {"two page breaks in a row", Rtf("One\\page\\page Two\\par"), 3},
        {"a paragraph starting a page", Rtf("One\\par\\pard\\pagebb Two\\par"), 2},
        {"double spacing halves the lines", Rtf(Lines(46, "\\sl480\\slmult1\\f0\\fs24")), 2},
        {"margins in the file are overridden", Rtf("\\paperw5000\\paperh5000\\margl3000\\margt3000 " + Lines(46)), 1},
        {"space after and space before add up", Rtf(Lines(40, "\\sa40\\sb40\\f0\\fs24")), 2},
        {"the same space alone fits", Rtf(Lines(40, "\\sa40\\f0\\fs24")), 1},
        {"a chain kept with the next longer than a page breaks at the page's end",
         Rtf(Lines(200, "\\keepn\\f0\\fs24")), 5},
        // 46 lines leave 13 points: room for 12 points before the first, not 15
        {"space before the first paragraph counts on page 1", Rtf(LinesFrom(1, 46, "\\sb300")), 2},
        {"small space before the first paragraph fits", Rtf(LinesFrom(1, 46, "\\sb240")), 1},
        {"a page break before the first paragraph makes no empty page", Rtf(LinesFrom(1, 4, "\\pagebb")), 1},
        {"space before after a page break of the document counts", Rtf("One\\page" + LinesFrom(2, 47, "\\sb300")), 3},
        {"space before at the top of a page the layout broke is dropped", Rtf(Lines(46) + LinesFrom(47, 92, "\\sb300")), 2},
        {"so is that of a paragraph kept with the next moved to a new page", Rtf(HeadingMovedToPageTwo()), 2},
        // broken at the character that overflows each line
        {"one word of 200,000 letters", Rtf(std::string(200000, 'a') + "\\par"), 50},
        {"long words between short ones, in several formats",
         Rtf(Lines(10) + "x " + std::string(70000, 'a') + "{\\b " + std::string(70000, 'b') + "} y " + std::string(3000, 'c') + "\\par"), 41},
        {"space after the paragraph before a page break stays on its page",
         Rtf(LinesFrom(1, 1, "\\sa300") + LinesFrom(2, 47, "\\pagebb")), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountOf(c.rtf), c.pages) << c.name;
}

TEST_F(Pages, LoadingThePageFontsAheadChangesNoCount)
{
    const std::string rtfs[] = {
        Rtf(Lines(47)),
        Rtf(Lines(30, "\\b\\f0\\fs32") + Lines(30, "\\i\\f0\\fs18")),
        "{\\rtf1\\ansi{\\fonttbl{\\f1\\fswiss Arial;}}\\f1\\fs22 " + std::string(20000, 'w') + "\\par}",
    };
    std::vector<int> before;
    for (const std::string& rtf : rtfs)
        before.push_back(CountOf(rtf));
    wordproc::LoadPageFonts();
    for (std::size_t i = 0; i < std::size(rtfs); ++i)
        EXPECT_EQ(CountOf(rtfs[i]), before[i]) << i;
}

TEST_F(Pages, EditingChangesTheCount)
{
    Load(w, dir, Rtf(Lines(40)));
    EXPECT_EQ(w.PageCount(), 1);
    w.MoveToEnd();
    for (int i = 0; i < 10; ++i)
        w.InsertText("more\r\n");
    EXPECT_EQ(w.PageCount(), 2);
}

// LibreOffice Writer is the reference for what a page holds.
TEST_F(Pages, AgreesWithLibreOfficeOnSavedDocuments)
{
    const struct {
        const char* name;
        std::string rtf;
    } cases[] = {
        {"short lines", Rtf(Lines(140))},
        {"long paragraphs", Rtf(LongParagraphs(30, 9))},
        {"headings, indents, spacing",
         Rtf([] {
             std::string b;
             for (int i = 0; i < 25; ++i)
                 b += "\\pard\\plain\\qc\\f1\\fs32\\b Heading\\par\\pard\\plain\\sb120\\sa240\\li720\\fi-360\\f0\\fs24 "
                      + std::string(6, 'x') + " The spouse shall hold the property of the marriage under this agreement "
                        "and each party shall keep such rights as the court may order.\\par\n";
             return b;
         }())},
        {"space before the first paragraph", Rtf(LinesFrom(1, 46, "\\sb300"))},
        {"a page break before the first paragraph", Rtf(LinesFrom(1, 4, "\\pagebb"))},
        {"space before at the top of a page after a page break", Rtf("One\\page" + LinesFrom(2, 47, "\\sb300"))},
        {"space before a heading kept with the next that opens a page", Rtf(HeadingMovedToPageTwo())},
        {"space after before a page break", Rtf(LinesFrom(1, 1, "\\sa300") + LinesFrom(2, 47, "\\pagebb"))},
    };
    for (const auto& c : cases) {
        Load(w, dir, c.rtf);
        const QString saved = dir.file(QStringLiteral("agree.rtf"));
        w.SaveToFile(vcl::FromQ(saved));
        const QString pdf = Soffice(dir, saved, QStringLiteral("pdf"));
        ASSERT_FALSE(pdf.isEmpty()) << c.name;
        EXPECT_EQ(w.PageCount(), PdfPages(pdf)) << c.name;
        QFile::remove(pdf);
    }
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        Printer()->SetPrintsToPdf(true);
        Printer()->SetPdfFile(QString());
        Printer()->SetPdfFolder(dir.file(QStringLiteral("Document")));
    }
    void TearDown() override { Printer()->SetPdfFolder(QString()); }
    void SetInitialsFooter()
    {
        w.PrintingInfo.UseFooter = true;
        w.FooterOnFirst = true;
        w.FooterMargin = 0.4;
        w.FooterFont = TMwpFont{"Arial", 8, 0};
        w.Footer = "Page ___ of ___.  Initials:  __________________.";
    }
    testsupport::TempDir dir;
    TUdcMWPStandard w;
};

TEST_F(Printing, PrintsEveryPageWithTheFooterOnEachIntoANewPdf)
{
    Load(w, dir, Rtf(Lines(120)));
    SetInitialsFooter();
    ASSERT_EQ(w.PageCount(), 3);
    w.Print();
    const QString pdf = Printer()->LastPdfFile();
    EXPECT_EQ(pdf, dir.file(QStringLiteral("Document/Printout-1.pdf")));
    ASSERT_EQ(PdfPages(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfText(pdf, page);
        EXPECT_EQ(text.count(QStringLiteral("Initials:")), 1) << "page " << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Line %1").arg((page - 1) * 46 + 1))) << "page " << page;
    }
    EXPECT_TRUE(PdfText(pdf, 3).contains(QStringLiteral("Line 120")));
    w.Print();
    EXPECT_EQ(Printer()->LastPdfFile(), dir.file(QStringLiteral("Document/Printout-2.pdf")));
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(Printing, FooterOnlyWhenUsedAndOnTheFirstPageOnlyWhenAsked)
{
    Load(w, dir, Rtf(Lines(60)));
    SetInitialsFooter();
    w.FooterOnFirst = false;
    w.Print();
    EXPECT_FALSE(PdfText(Printer()->LastPdfFile(), 1).contains(QStringLiteral("Initials")));
    EXPECT_TRUE(PdfText(Printer()->LastPdfFile(), 2).contains(QStringLiteral("Initials")));
    w.PrintingInfo.UseFooter = false;
    w.Print();
    EXPECT_FALSE(PdfText(Printer()->LastPdfFile()).contains(QStringLiteral("Initials")));
}

TEST_F(Printing, FooterLiesInTheBottomMarginAndTheTextBetweenTheMargins)
{
    Load(w, dir, Rtf("\\pard\\plain\\f0\\fs24 Topline\\par"));
    SetInitialsFooter();
    w.Print();
    const QRectF top = PdfWordBox(Printer()->LastPdfFile(), QStringLiteral("Topline"));
    const QRectF foot = PdfWordBox(Printer()->LastPdfFile(), QStringLiteral("Initials:"));
    ASSERT_FALSE(top.isNull());
    ASSERT_FALSE(foot.isNull());
    EXPECT_NEAR(top.left(), 72, 1);
    EXPECT_NEAR(top.top(), 72, 3);
    EXPECT_GT(foot.top(), 792 - 72);
    EXPECT_NEAR(foot.bottom(), 792 - 0.4 * 72, 4);
    EXPECT_NEAR(foot.height(), 8 * 1.15, 2);  // Arial 8

    // the space before the first paragraph stands above it
    Load(w, dir, Rtf("\\pard\\plain\\sb300\\f0\\fs24 Topline\\par"));
    w.Print();
    EXPECT_NEAR(PdfWordBox(Printer()->LastPdfFile(), QStringLiteral("Topline")).top(), 72 + 15, 3);
}

// Indents and tab stops in twips land where the page says (in points).
TEST_F(Printing, IndentsAndTabStopsLandAtTheirPositions)
{
    Load(w, dir, Rtf("\\pard\\plain\\f0\\fs24 Aa\\tab Bb\\tab Cc\\par"
                     "\\pard\\plain\\tx2880\\f0\\fs24 Dd\\tab Ee\\par"
                     "\\pard\\plain\\li1440\\fi-720\\f0\\fs24 Ff\\line Gg\\par"
                     "\\pard\\plain\\qr\\ri1440\\f0\\fs24 Hh\\par"));
    w.Print();
    const QString pdf = Printer()->LastPdfFile();
    const struct {
        const char* word;
        double left;
    } cases[] = {
        {"Aa", 72}, {"Bb", 72 + 36}, {"Cc", 72 + 72},  // default stops every half inch
        {"Dd", 72}, {"Ee", 72 + 144},                  // a stop at two inches
        {"Ff", 72 + 36}, {"Gg", 72 + 72},              // hanging indent
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PdfWordBox(pdf, QString::fromLatin1(c.word)).left(), c.left, 1.5) << c.word;
    EXPECT_NEAR(PdfWordBox(pdf, QStringLiteral("Hh")).right(), 612 - 72 - 72, 1.5);
}

// Paragraphs that run on to the next page print each of their lines on
// its own page only, none again beyond the text area, out of sight but
// found by a PDF reader's search and copy: the pages hold the words in
// order, each once.
TEST_F(Printing, EachLineIsPrintedOnceOnItsOwnPage)
{
    const int words = 1800;
    std::string body;
    for (int word = 1; word <= words; ++word)
        body += (word % 90 == 1 ? "\\pard\\plain\\qj\\sa120\\f0\\fs24 " : "") + ("w" + std::to_string(word))
                + (word % 90 == 0 ? "\\par\n" : " ");
    Load(w, dir, Rtf(body));
    w.Print();
    const QString pdf = Printer()->LastPdfFile();
    const int pages = PdfPages(pdf);
    ASSERT_EQ(pages, w.PageCount());
    ASSERT_GT(pages, 2);
    std::vector<int> printed;
    for (int page = 1; page <= pages; ++page) {
        const QStringList found = PdfText(pdf, page).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString& word : found)
            printed.push_back(word.mid(1).toInt());
    }
    std::vector<int> expected(words);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(printed, expected);
}

TEST_F(Printing, CopiesRepeatTheDocument)
{
    Load(w, dir, Rtf(Lines(50)));
    w.PrintingInfo.Copies = 2;
    w.Print();
    EXPECT_EQ(PdfPages(Printer()->LastPdfFile()), 4);
}

// Paragraphs kept together or with the next one move to the next page
// whole, as in LibreOffice Writer.
TEST_F(Printing, KeptParagraphsMoveToTheNextPageTogether)
{
    const std::string three = "\\pard\\plain\\keep\\f0\\fs24 " + std::string("Kept ") +
                              std::string(200, 'x').replace(50, 1, " ").replace(100, 1, " ").replace(150, 1, " ") + "\\par";
    const struct {
        const char* name;
        std::string body;
        const char* onPageTwo;
    } cases[] = {
        {"kept together", Lines(44) + three, "Kept"},
        {"kept with the next", Lines(44) + "\\pard\\plain\\keepn\\f0\\fs24 Heading\\par" + three, "Heading"},
        {"kept with the next, its own lines too",
         Lines(44) + "\\pard\\plain\\keepn\\f0\\fs24 Long " + three.substr(three.find("Kept ") + 5)
             + "\\pard\\plain\\f0\\fs24 Last\\par",
         "Long"},
        {"a chain kept with the next", Lines(43) + "\\pard\\plain\\keepn\\f0\\fs24 Title\\par\\pard\\plain\\keepn\\f0\\fs24 Heading\\par" + three,
         "Title"},
    };
    for (const auto& c : cases) {
        Load(w, dir, Rtf(c.body));
        w.Print();
        const QString pdf = Printer()->LastPdfFile();
        ASSERT_EQ(PdfPages(pdf), 2) << c.name;
        EXPECT_EQ(w.PageCount(), 2) << c.name;
        // the word lies within the text area of page 2, not below that of page 1
        const QString words = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                                   QStringLiteral("2"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(words.contains(QString::fromLatin1(c.onPageTwo))) << c.name;
        EXPECT_FALSE(PdfWordBox(pdf, QString::fromLatin1(c.onPageTwo)).top() > 72 &&
                     PdfWordBox(pdf, QString::fromLatin1(c.onPageTwo)).top() < 720) << c.name << " stayed on page 1";
    }
}

// Past what the layout's coordinates hold (about 3,100 pages on the
// reference device) the document is laid out in sections of whole pages.
TEST_F(Pages, LongDocumentsCountRightPastTheLayoutsReach)
{
    std::string breaks;
    for (int i = 1; i < 3500; ++i)
        breaks += "x\\page ";
    EXPECT_EQ(CountOf(Rtf(breaks + "x\\par")), 3500);
    EXPECT_EQ(CountOf(Rtf(Lines(46 * 3300))), 3300);
}

namespace {

// Paragraphs kept together and with the next, space before, page breaks
// of the document, in chapters.
std::string Chapters()
{
    std::string body;
    for (int chapter = 0; chapter < 12; ++chapter) {
        body += "\\pard\\plain\\keepn\\qc\\sb480\\sa240\\f1\\fs32\\b Article " + std::to_string(chapter) + "\\par\n";
        body += LongParagraphs(3 + chapter % 4, 4 + chapter % 5);
        body += "\\pard\\plain\\keep\\sb120\\f0\\fs24 " + std::string(chapter % 3 == 0 ? "\\page " : "") + "Kept "
                + std::string(300, 'k').replace(60, 1, " ").replace(150, 1, " ").replace(240, 1, " ") + "\\par\n";
        body += Lines(10 + 7 * chapter, "\\sa60\\f0\\fs24");
    }
    return "\\pard\\plain\\sb300\\f0\\fs24 Opening\\par" + body;
}

// The word-processor benchmark's document: six justified paragraphs of
// eight sentences a page, a centred heading every twelve paragraphs, a
// hundred tags spread over it.
std::string BenchmarkKind(int pages, bool keptHeadings)
{
    std::string body;
    const int paragraphs = pages * 6, tags = 100;
    for (int p = 0; p < paragraphs; ++p) {
        if (p % 12 == 0)
            body += std::string("\\pard\\plain\\qc") + (keptHeadings ? "\\keepn" : "") + "\\f1\\fs28\\b Article\\par\n";
        body += "\\pard\\plain\\qj\\sa120\\f0\\fs24 ";
        for (int s = 0; s < 8; ++s)
            body += "The parties agree that each of them shall keep as separate property all that is held. ";
        if (p * tags / paragraphs != (p + 1) * tags / paragraphs)
            body += "Signed by {\\b [BenchTag" + std::to_string(p * tags / paragraphs) + "]}. ";
        body += "\\par\n";
    }
    return body;
}

}  // namespace

// Long documents count as Writer counts them, at every length: each line
// is placed once, on the one reference device.
TEST_F(Pages, LongDocumentsAgreeWithLibreOffice)
{
    const struct {
        const char* name;
        std::string rtf;
    } cases[] = {
        {"chapters with every rule", Rtf(Chapters())},
        {"the benchmark's kind, 75 pages", Rtf(BenchmarkKind(75, false))},
        {"the benchmark's kind with kept headings, 65 pages", Rtf(BenchmarkKind(65, true))},
    };
    QStringList files;
    std::vector<int> ours;
    for (const auto& c : cases) {
        files << dir.write(QStringLiteral("long-%1.rtf").arg(files.size()), c.rtf);
        Load(w, dir, c.rtf);
        ours.push_back(w.PageCount());
    }
    const QStringList pdfs = testsupport::ConvertWithLibreOffice(files, QStringLiteral("pdf"), dir.file(QStringLiteral("lo-long")));
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_FALSE(pdfs[i].isEmpty()) << cases[i].name;
        EXPECT_EQ(ours[i], PdfPages(pdfs[i])) << cases[i].name;
    }
}

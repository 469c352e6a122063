// The parts of real documents beside their text (headers, footers,
// footnotes, endnotes, comments, text boxes) and their sections, against
// LibreOffice Writer on the same files: Writer reads our saved file as it
// reads the original, our text and page count are Writer's, and our
// printout shows on each page what Writer's shows on it.
#include <gtest/gtest.h>

#include <QFile>

#include "OutsideTools.h"
#include "WordprocTestUtil.h"
#include "WriterParts.h"
#include "platform/vcl/Printers.h"

using namespace wptest;

namespace {

// The body stands inside the root group that Doc opens and closes, so it must balance its own
// braces and can use only \f0 and \f1. Document words such as \facingp and header groups come
// first in it, ahead of the text they apply to.
struct Case {
    const char* name;
    std::string body;  // after the font table
};

std::string Doc(const std::string& body)
{
    // The newline after the font table is not text in RTF, so it adds nothing to the first
    // paragraph.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\n" + body + "}";
}

// Lines "Line N" of 12 points, each a paragraph.
std::string Lines(int from, int to, const std::string& after = {})
{
    std::string out;
    // Both ends are included, so Lines(4, 5) gives two paragraphs. `after` goes inside the last
    // paragraph, ahead of its \par, and a range with from above to gives an empty string.
    for (int i = from; i <= to; ++i)
        out += "\\pard\\plain\\f0\\fs24 Line " + std::to_string(i) + (i == to ? after : std::string()) + "\\par\n";
    return out;
}

// A footnote of one line, its mark after a blank.
std::string Footnote(const std::string& text, const std::string& kind = "")
{
    // \chftn stands twice: in the body as the mark and inside the group as the note's own number.
    // `kind` follows \footnote directly, so it must be a control word; \ftnalt makes the note an
    // endnote.
    return " {\\super\\chftn}{\\footnote" + kind + "\\pard\\plain\\f0\\fs20{\\super\\chftn} " + text + "}";
}

// The words of each page, the same however a PDF's glyphs were joined.
std::vector<std::vector<QString>> PageWords(const QString& pdf)
{
    // PDF pages count from 1 and the result from 0, so pages[0] holds page 1. Compatibility
    // normalization takes a ligature glyph such as "fi" apart into its letters, which lets two
    // PDFs with different glyph choices give equal words.
    std::vector<std::vector<QString>> pages;
    for (int p = 1, n = PdfPages(pdf); p <= n; ++p) {
        QStringList words = PdfText(pdf, p).normalized(QString::NormalizationForm_KC).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                                           Qt::SkipEmptyParts);
        // Sorting drops the order in which the PDF text was extracted but keeps repeated words.
        // Two pages are equal when they show the same words equally often, wherever on the page
        // these stand.
        words.sort();
        pages.emplace_back(words.begin(), words.end());
    }
    return pages;
}

std::vector<std::string> Strings(const std::vector<QString>& words)
{
    return Utf8(words);
}

// A test hands its cases to Compare, which does all the checking. Printing is steered through the
// shared Printer(), so SetUp points it at this fixture's folder before any case prints, and
// TearDown clears that folder while `dir` still exists.
class WriterComparison : public ::testing::Test {
protected:
    void SetUp() override
    {
        Printer()->SetPrintsToPdf(true);
        Printer()->SetPdfFolder(dir.file(QStringLiteral("printed")));
    }
    void TearDown() override { Printer()->SetPdfFolder(QString()); }

    // Each case read, counted, printed and saved by us, and read, laid out
    // and printed by Writer from the original and from our saved file.
    void Compare(const std::vector<Case>& cases)
    {
        // These lists run parallel: entry i of each belongs to case i. The first loop does our
        // side of all the cases, then the converter gets whole lists, and the last loop compares
        // by index, so each round must add exactly one entry to each list.
        QStringList originals, saved, printed;
        std::vector<std::vector<QString>> ours;
        std::vector<int> ourPages;
        for (size_t i = 0; i < cases.size(); ++i) {
            // Files are named by index because the case names hold blanks and backslashes. The
            // index also keeps the files of different cases apart in the one folder.
            originals << dir.write(QStringLiteral("case%1.rtf").arg(i), Doc(cases[i].body));
            TUdcMWPStandard w;
            w.LoadFromFile(vcl::FromQ(originals.back()));
            ours.push_back(NormalizedLines(w.UnicodeText()));
            ourPages.push_back(w.PageCount());
            saved << dir.file(QStringLiteral("saved%1.rtf").arg(i));
            w.SaveToFile(vcl::FromQ(saved.back()));
            w.Print();
            // LastPdfFile tells of the latest print only, so it has to be asked before the next
            // case prints.
            printed << Printer()->LastPdfFile();
        }
        // Each conversion gets an output folder of its own, so PDFs made from the originals and
        // from our saved files stay apart.
        auto convert = [&](const QStringList& files, const QString& format, const QString& out) {
            return testsupport::ConvertWithLibreOffice(files, format, dir.file(out));
        };
        const auto text = WriterLines(originals, dir.file(QStringLiteral("txt")));
        // The PDFs give page counts and the words on each page. The flat XML files give the
        // document's structure, where a note or comment can be compared apart from its place on
        // the page.
        const QStringList pdf = convert(originals, QStringLiteral("pdf"), QStringLiteral("pdf")),
                          pdfSaved = convert(saved, QStringLiteral("pdf"), QStringLiteral("pdf-saved")),
                          fodt = convert(originals, QStringLiteral("fodt"), QStringLiteral("fodt")),
                          fodtSaved = convert(saved, QStringLiteral("fodt"), QStringLiteral("fodt-saved"));
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            const int pages = PdfPages(pdf[i]);
            // Without a page from Writer there is nothing to measure against. A failed ASSERT
            // returns from Compare, so the cases after it go unchecked, while a failed EXPECT lets
            // the rest of the case run.
            ASSERT_GT(pages, 0);
            EXPECT_EQ(Utf8(ours[i]), Utf8(text[i])) << "text";
            EXPECT_EQ(ourPages[i], pages) << "page count";
            EXPECT_EQ(PdfPages(pdfSaved[i]), pages) << "Writer's page count of our saved file";
            EXPECT_EQ(WriterParts(fodtSaved[i], true).join(QLatin1Char('\n')).toStdString(),
                      WriterParts(fodt[i], true).join(QLatin1Char('\n')).toStdString()) << "parts";
            const auto writerPages = PageWords(pdf[i]), ourPrint = PageWords(printed[i]);
            // The page counts must agree before the loop below, which indexes ourPrint by Writer's
            // page numbers and would otherwise run past its end.
            ASSERT_EQ(ourPrint.size(), writerPages.size()) << "printed pages";
            for (size_t p = 0; p < writerPages.size(); ++p)
                EXPECT_EQ(Strings(ourPrint[p]), Strings(writerPages[p])) << "page " << p + 1;
        }
    }

    testsupport::TempDir dir;
};

}  // namespace

TEST_F(WriterComparison, HeadersFootersNotesCommentsAndTextBoxes)
{
    // \facingp and \titlepg together give three kinds of page: first, left and right. The stored
    // field results are both 1, so the right footer on page 3 comes out right only if PAGE and
    // NUMPAGES are worked out at layout.
    const std::string firstLeftRight =
        "\\facingp\\titlepg{\\headerf\\pard\\plain\\f0\\fs24 First head\\par}{\\headerl\\pard\\plain\\f0\\fs24 Left head\\par}"
        "{\\headerr\\pard\\plain\\qr\\f0\\fs24 Right head\\par}{\\footerf\\pard\\plain\\f1\\fs16 First foot\\par}"
        "{\\footerl\\pard\\plain\\f1\\fs16 Left foot\\par}"
        "{\\footerr\\pard\\plain\\qr\\f1\\fs16 Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}\n";
    std::string manyNotes;
    for (int i = 1; i <= 92; ++i)
        manyNotes += "\\pard\\plain\\f0\\fs24 Line " + std::to_string(i)
                     + (i % 15 == 3 || i == 45 || i == 46 ? Footnote("Note on line " + std::to_string(i) + ".") : "") + "\\par\n";
    // The 120 lines take over 1440 points, more than two body heights of 648, so first, left and
    // right pages all occur. Six header lines are at least 72 points, a whole inch of margin, and
    // start below the paper's edge, so they reach into the body. The text box carries its words
    // twice, in \shptxt and in the \shprslt fallback; reading both would double them in the text
    // and on the page.
    const std::vector<Case> cases = {
        {"a header and a footer on every page", "{\\header\\pard\\plain\\qc\\f1\\fs20 The head\\par}{\\footer\\pard\\plain\\f1\\fs16 The foot\\par}"
                                                    + Lines(1, 60)},
        {"first, left and right headers and footers, with page fields", firstLeftRight + Lines(1, 120)},
        {"a header and a footer taller than their margins push the body in",
         "{\\header\\pard\\plain\\f0\\fs24 H1\\par H2\\par H3\\par H4\\par H5\\par H6\\par}"
         "{\\footer\\pard\\plain\\f0\\fs24 F1\\par F2\\par F3\\par F4\\par F5\\par}" + Lines(1, 90)},
        {"footnotes with marks of their own and without", "\\pard\\plain\\f0\\fs24 The first clause." + Footnote("As the court held.")
                                                              + " The second clause *{\\footnote\\pard\\plain\\f0\\fs20{\\super *} Starred.} ends.\\par\n"},
        {"a footnote as LibreOffice writes it, in a starred group",
         "\\pard\\plain\\f0\\fs24 Text {\\super \\chftn{\\*\\footnote \\chftn\\pard\\plain\\f0\\fs20{ }Written by a writer.}} more.\\par\n"},
        {"footnotes take the foot of their pages, and a line goes on with its note", manyNotes},
        {"an endnote after the text, a footnote at its page's foot",
         "\\pard\\plain\\f0\\fs24 Body" + Footnote("At the end.", "\\ftnalt") + " and foot" + Footnote("At the foot.") + " done.\\par\n"},
        {"a comment over a range, with its author and initials",
         "\\pard\\plain\\f0\\fs24 Start {\\*\\atrfstart 7}ranged words{\\*\\atrfend 7}{\\*\\atnid CD}{\\*\\atnauthor Carl Dunn}\\chatn"
         "{\\*\\annotation{\\*\\atnref 7}{\\*\\atndate 1234567}\\pard\\plain\\f0\\fs20 Ranged comment.\\par Its second paragraph.} end.\\par\n"
         "\\pard Point{\\*\\atnid AB}{\\*\\atnauthor Ann Brown}\\chatn{\\*\\annotation\\pard\\plain\\f0\\fs20 A point comment.} here.\\par\n"},
        {"a text box, its fallback for older readers not read twice",
         "\\pard\\plain\\f0\\fs24 Before the box.{\\shp{\\*\\shpinst\\shpleft0\\shptop600\\shpright2880\\shpbottom1440\\shpbxcolumn"
         "\\shpbypara\\shpwr3{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard\\plain\\f0\\fs24 Inside the box.\\par}}"
         "{\\shprslt{\\*\\do\\dobxcolumn\\dobypara\\dodhgt8192\\dptxbx{\\dptxbxtext\\pard\\plain\\f0\\fs24 Inside the box.\\par}}}} After.\\par\n"},
    };
    Compare(cases);
}

TEST_F(WriterComparison, SectionBreaksOfEveryKind)
{
    // The break kind belongs to the section that begins, not to the \sect that ends the one
    // before. It has to follow \sectd, which resets the section's properties and would wipe out a
    // kind set ahead of it.
    auto three = [](const std::string& kind) {
        return "\\pard\\plain\\f0\\fs24 First\\sect\\sectd" + kind + "\\pard\\plain\\f0\\fs24 Second\\sect\\sectd" + kind
               + "\\pard\\plain\\f0\\fs24 Third\\par\n";
    };
    const std::string heads = "{\\header\\pard\\plain\\f0\\fs24 Head one\\par}";
    // With \sbkodd the three sections are numbered 1, 3 and 5 on three printed pages. In the last
    // case the texts fall on pages 1, 3, 4 and 6; the odd header prints PAGE, so the skipped
    // number shows among the words. In the case before it, the section running on starts on page
    // 1, which keeps "Head one", and the four-line header first appears on the next page.
    const std::vector<Case> cases = {
        {"\\sect alone starts a page", "\\pard\\plain\\f0\\fs24 First\\sect Second\\par\n"},
        {"\\sect after \\par makes no empty paragraph", "\\pard\\plain\\f0\\fs24 First\\par\\sect Second\\par\n"},
        {"\\sbkpage", three("\\sbkpage")},
        {"\\sbknone runs on in the page", three("\\sbknone")},
        {"\\sbkcol in one column starts a page", three("\\sbkcol")},
        {"\\sbkeven", three("\\sbkeven")},
        {"\\sbkodd skips a page number, not a page", three("\\sbkodd")},
        {"a break kind without \\sectd holds for the sections after", "\\sbknone" + Lines(1, 3) + "\\sect" + Lines(4, 5)},
        {"a section keeps the headers before it until it has its own",
         heads + Lines(1, 2) + "\\sect\\sectd" + Lines(3, 4) + "\\sect\\sectd{\\header\\pard\\plain\\f0\\fs24 Head three\\par}" + Lines(5, 6)},
        {"a section that runs on keeps the page's header",
         heads + Lines(1, 30) + "\\sect\\sectd\\sbknone{\\header\\pard\\plain\\f0\\fs24 H2a\\par H2b\\par H2c\\par H2d\\par}" + Lines(31, 90)},
        {"odd and even pages after a section on an odd page",
         "\\facingp{\\headerl\\pard\\plain\\f0\\fs24 Even side\\par}{\\headerr\\pard\\plain\\f0\\fs24 Odd side "
         "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\\pard\\plain\\f0\\fs24 One\\sect\\sectd\\sbkodd\\pard\\plain\\f0\\fs24 Two\\page Three"
         "\\sect\\sectd\\sbkeven\\pard\\plain\\f0\\fs24 Four\\par\n"},
    };
    Compare(cases);
}

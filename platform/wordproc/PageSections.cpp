#include "platform/wordproc/PageSections.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/PageBreaks.h"

namespace wordproc {

namespace {

constexpr double TextWidthIn = (PaperWidthTw - 2 * MarginTw) / 1440.0;
constexpr double TextHeightIn = (PaperHeightTw - 2 * MarginTw) / 1440.0;
constexpr double TextHeightPt = TextHeightIn * 72;
constexpr int ReferenceDpi = 1200;
constexpr int MinDpi = 24;

// Every layout is made on one device, so that the page count and the
// printout agree whatever the printer's resolution.
QPaintDevice* LayoutDevice(int dpi)
{
    static std::map<int, std::pair<std::unique_ptr<QBuffer>, std::unique_ptr<QPdfWriter>>> devices;
    auto& d = devices[dpi];
    if (!d.second) {
        d.first = std::make_unique<QBuffer>();
        d.first->open(QIODevice::WriteOnly);
        d.second = std::make_unique<QPdfWriter>(d.first.get());
        d.second->setResolution(dpi);
        d.second->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    }
    return d.second.get();
}

// The layout takes horizontal block margins in device pixels, while it
// scales vertical ones, tab stops and line heights itself; the model keeps
// all of them in 1/96 inch. The layout also lets the space after one
// paragraph and the space before the next overlap, where word processors
// add them: the copy carries their sum as the space before (but a page
// break of the document leaves the space after on the page before).
void AdaptBlockMargins(QTextDocument& doc, double scale)
{
    QTextCursor cursor(&doc);
    double after = 0;  // of the paragraph before
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        const double ownAfter = f.bottomMargin();
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            after = 0;
        if (f.leftMargin() == 0 && f.rightMargin() == 0 && f.textIndent() == 0 && after == 0 && ownAfter == 0)
            continue;
        f.setLeftMargin(f.leftMargin() * scale);
        f.setRightMargin(f.rightMargin() * scale);
        f.setTextIndent(f.textIndent() * scale);
        f.setTopMargin(f.topMargin() + after);
        f.setBottomMargin(0);
        cursor.setPosition(b.position());
        cursor.setBlockFormat(f);
        after = ownAfter;
    }
}

// The layout drops the space before the first paragraph, which word
// processors keep at the top of the document and after a page break of
// the document: a paragraph of no height before it carries it. A page
// break before the first paragraph makes no empty page there.
void OpenFirstPage(QTextDocument& doc, bool keepSpace)
{
    const QTextBlock first = doc.begin();
    QTextBlockFormat f = first.blockFormat();
    if (!keepSpace)
        f.setTopMargin(0);
    f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    QTextCursor(first).setBlockFormat(f);
    if (f.topMargin() <= 0)
        return;
    QTextCursor cursor(&doc);
    cursor.insertBlock(f, first.charFormat());
    QTextBlockFormat spacer;
    spacer.setLineHeight(0, QTextBlockFormat::FixedHeight);
    cursor.movePosition(QTextCursor::Start);
    cursor.setBlockFormat(spacer);
}

// The text layout looks for a line's end across the whole of a word that
// does not fit, so a word of a megabyte takes it quadratic time. A word
// longer than any line is broken at some character anyway: a zero-width
// space after each of its characters lets the layout break it there at once.
constexpr int LongWord = 2000;  // characters wider than a line at any font size

bool Breaks(QChar c)
{
    return c.isSpace() || c == QLatin1Char('-') || c == QChar(0x200B);
}

void OpenLongWords(QTextDocument& doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.length() <= LongWord)
            continue;
        // the fragments inside long words, from the end so positions hold
        const QString text = b.text();
        std::vector<std::pair<int, int>> words;  // start, length in the block
        for (int i = 0, n = text.size(); i < n;) {
            int j = i;
            while (j < n && !Breaks(text[j]))
                ++j;
            if (j - i > LongWord)
                words.emplace_back(i, j - i);
            i = qMax(j, i + 1);
        }
        // the words' parts of one format each, replaced from the end
        struct Piece {
            int start, length;
            QTextCharFormat format;
        };
        std::vector<Piece> pieces;
        size_t w = 0;
        for (auto it = b.begin(); !it.atEnd() && w < words.size(); ++it) {
            const QTextFragment f = it.fragment();
            const int fs = f.position() - b.position(), fe = fs + f.length();
            for (; w < words.size(); ++w) {
                const int s = qMax(fs, words[w].first), e = qMin(fe, words[w].first + words[w].second);
                if (s < e)
                    pieces.push_back({s, e - s, f.charFormat()});
                if (words[w].first + words[w].second > fe)
                    break;  // the word goes on in the next fragment
            }
        }
        const int at = b.position();
        for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
            QString open;
            open.reserve(2 * p->length);
            for (const QChar ch : QStringView(text).mid(p->start, p->length))
                open += ch, open += QChar(0x200B);
            QTextCursor c(&doc);
            c.setPosition(at + p->start);
            c.setPosition(at + p->start + p->length, QTextCursor::KeepAnchor);
            c.insertText(open, p->format);
        }
    }
}

void Prepare(QTextDocument& doc, int dpi, bool keepSpace)
{
    OpenLongWords(doc);
    QPaintDevice* device = LayoutDevice(dpi);
    AdaptBlockMargins(doc, device->logicalDpiY() / 96.0);
    OpenFirstPage(doc, keepSpace);
    // everything set before the device, so the layout runs once, on pages
    doc.setDocumentMargin(0);
    QTextOption option = doc.defaultTextOption();
    option.setTabStopDistance(TwipsToPx(DefaultTabTw));
    doc.setDefaultTextOption(option);
    doc.setPageSize(QSizeF(TextWidthIn * device->logicalDpiX(), TextHeightIn * device->logicalDpiY()));
    doc.documentLayout()->setPaintDevice(device);
    doc.markContentsDirty(0, doc.characterCount());
    ApplyPageBreakRules(doc);
}

// At most how many pages a paragraph could fill: each character on a line
// of its own at its largest font, its spacing, and a page for its break.
double PageBound(const QTextBlock& b)
{
    const QTextBlockFormat f = b.blockFormat();
    double points = FontPoints(b.charFormat());
    for (auto it = b.begin(); !it.atEnd(); ++it)
        points = qMax(points, FontPoints(it.fragment().charFormat()));
    double line = points * 1.5;
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        line *= qMax(1.0, f.lineHeight() / 100);
    else if (f.lineHeightType() != QTextBlockFormat::SingleHeight)
        line = qMax(line, f.lineHeight() * 0.75);
    const double spacing = (f.topMargin() + f.bottomMargin()) * 0.75;
    return (b.length() * line + spacing) / TextHeightPt + 1;
}

// Paragraphs first..last-1 of the source, with their formats.
std::unique_ptr<QTextDocument> CopyParagraphs(const QTextDocument& source, int first, int last)
{
    const QTextBlock a = source.findBlockByNumber(first);
    const QTextBlock z = source.findBlockByNumber(last - 1);
    auto copy = std::make_unique<QTextDocument>();
    copy->setDefaultFont(source.defaultFont());
    copy->setUndoRedoEnabled(false);
    QTextCursor from(const_cast<QTextDocument*>(&source));
    from.setPosition(a.position());
    from.setPosition(z.position() + z.length() - 1, QTextCursor::KeepAnchor);
    QTextCursor to(copy.get());
    to.insertFragment(QTextDocumentFragment(from));
    // the first paragraph's formats stay those of the empty one it went into
    to.setPosition(0);
    to.setBlockFormat(a.blockFormat());
    to.setBlockCharFormat(a.charFormat());
    return copy;
}

// The page on which a laid-out paragraph's first line stands.
int PageOf(const QTextDocument& laid, const QTextBlock& b)
{
    laid.documentLayout()->blockBoundingRect(b);
    const QTextLayout* layout = b.layout();
    const double top = layout->position().y() + (layout->lineCount() > 0 ? layout->lineAt(0).y() : 0);
    return static_cast<int>(std::floor((top + 1) / laid.pageSize().height()));
}

// The last paragraph of a section that opens a page after the first page:
// the next section starts with it. Its number in the section without the
// spacer, or -1 when there is none.
int CutAt(const QTextDocument& laid, int spacer)
{
    const double h = laid.pageSize().height();
    for (QTextBlock b = laid.lastBlock(); b.isValid() && b.blockNumber() > spacer; b = b.previous()) {
        if (b.layout()->lineCount() == 0 && laid.documentLayout()->blockBoundingRect(b).isNull())
            continue;
        const int page = PageOf(laid, b);
        if (page >= 1 && laid.documentLayout()->blockBoundingRect(b).top() - page * h < 2)
            return b.blockNumber() - spacer;
    }
    return -1;
}

bool DocumentBreak(const QTextBlock& b)
{
    return b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

}  // namespace

void ForEachSection(const QTextDocument& doc, const std::function<void(const LaidSection&)>& use, double budget)
{
    const int n = doc.blockCount();
    std::vector<double> bounds;
    bounds.reserve(n);
    double total = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        total += bounds.emplace_back(PageBound(b));
    if (total <= budget) {
        std::unique_ptr<QTextDocument> laid(doc.clone());
        Prepare(*laid, ReferenceDpi, true);
        use({laid.get(), qMax(1, laid->pageCount()), ReferenceDpi});
        return;
    }
    int start = 0;
    bool keepSpace = true;
    while (start < n) {
        // a section with no paragraph opening a page after its first grows
        for (double limit = budget;; limit *= 2) {
            int end = start;
            double sum = 0;
            while (end < n && (end == start || sum + bounds[end] <= limit))
                sum += bounds[end++];
            // beyond what the reference device holds, a coarser one
            const int dpi = sum <= SectionPages ? ReferenceDpi
                                                : qMax(MinDpi, static_cast<int>(ReferenceDpi * SectionPages / sum));
            std::unique_ptr<QTextDocument> laid = CopyParagraphs(doc, start, end);
            const int spacer = keepSpace && laid->begin().blockFormat().topMargin() > 0 ? 1 : 0;
            Prepare(*laid, dpi, keepSpace);
            const int cut = end < n ? CutAt(*laid, spacer) : -1;
            if (cut < 0 && end < n && dpi > MinDpi)
                continue;
            if (cut < 0) {
                use({laid.get(), qMax(1, laid->pageCount()), dpi});
                keepSpace = end < n && DocumentBreak(doc.findBlockByNumber(end));
                start = end;
                break;
            }
            const QTextBlock opening = laid->findBlockByNumber(cut + spacer);
            use({laid.get(), PageOf(*laid, opening), dpi});
            keepSpace = DocumentBreak(doc.findBlockByNumber(start + cut));
            start += cut;
            break;
        }
    }
}

}  // namespace wordproc

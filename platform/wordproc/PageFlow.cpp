/*
 * Lays a copy of a document out in pages and paints them. The constructor prepares the copy,
 * breaks each visible paragraph into lines once, and then lets ApplyPageBreakRules choose the
 * paragraphs to move to a new page. Placing is lazy: a cursor runs down one continuous column, in
 * 1/64 pixel, in which the pages follow each other. Each paragraph keeps the cursor it was entered
 * with, so setMoved can rewind to it and only what follows is placed again. Page counts, plans and
 * painting first place what is left. With FParts, headers, footers and footnotes also limit a
 * page's room.
 */
#include "platform/wordproc/PageFlow.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/FontMatch.h"
#include "platform/wordproc/LineMetrics.h"
#include "platform/wordproc/PageBreaks.h"

namespace wordproc {

namespace {

constexpr double TextWidthIn = TextWidthTw / 1440.0;
constexpr double TextHeightIn = TextHeightTw / 1440.0;
constexpr int ReferenceDpi = PageFlow::ReferenceDpi;
constexpr double ModelDpi = 96;  // of the block formats' lengths

// Every layout is made on one device, so that the page count and the
// printout agree whatever the printer's resolution.
QPaintDevice* LayoutDevice()
{
    // Static like the writer, which writes to it for as long as the program runs.
    static QBuffer buffer;
    static QPdfWriter* writer = [] {
        buffer.open(QIODevice::WriteOnly);
        auto* w = new QPdfWriter(&buffer);
        w->setResolution(ReferenceDpi);
        w->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        return w;
    }();
    return writer;
}

// The text layout's fixed point: a real number of pixels to 1/64 pixel,
// cut towards zero as the layout cuts it.
qint64 Fx(double px)
{
    // 10.02 pixels make 641.28 and give 641; -10.02 gives -641.
    return static_cast<qint64>(px * 64);
}

Qt::Alignment VisualAlignment(Qt::LayoutDirection dir, Qt::Alignment align)
{
    if (!(align & Qt::AlignHorizontal_Mask))
        align |= Qt::AlignLeft;
    // Left and right still mean start and end here. In a right-to-left paragraph the XOR with both
    // bits swaps them, and AlignAbsolute then keeps the layout from swapping them again.
    if (!(align & Qt::AlignAbsolute) && (align & (Qt::AlignLeft | Qt::AlignRight))) {
        if (dir == Qt::RightToLeft)
            align ^= (Qt::AlignLeft | Qt::AlignRight);
        align |= Qt::AlignAbsolute;
    }
    return align;
}

// A line's heights as the document layout takes them from its box.
FlowLine Heights(const QTextBlockFormat& f, const LineBox& box, double scaling)
{
    // A negative leading shortens the step to the next line but not the room the line needs.
    // Ascent 10.2, descent 3.1 and leading -1 give a raw height of 13 and a box height of 14
    // pixels.
    const double raw = std::ceil(box.ascent + box.descent + box.leading);
    const double boxHeight = std::ceil(box.ascent + box.descent + qMax(box.leading, 0.0));
    FlowLine m;
    // height is how far the cursor moves on, bottom how far the line reaches, and breakHeight what
    // must fit on the page.
    m.height = Fx(f.lineHeight(raw, scaling));
    m.bottom = Fx(f.lineHeight(boxHeight, scaling));
    m.breakHeight = Fx(boxHeight);
    m.raise = 0;
    if (f.lineHeightType() == QTextBlockFormat::FixedHeight) {
        m.breakHeight = m.bottom;
        // Puts the baseline at 4/5 of the fixed height. With a height of 20 pixels, an ascent of
        // 20 and no leading, the line is raised by 20 - 16 = 4 pixels.
        m.raise = Fx(box.ascent + qMax(box.leading, 0.0)) - m.height * 4 / 5;
    } else if (f.lineHeightType() == QTextBlockFormat::MinimumHeight) {
        m.breakHeight = m.bottom;
        // Negative when the minimum exceeds the box, which moves the line down to the bottom of
        // its space: a box of 14 in a minimum of 20 gives -6 pixels.
        m.raise = Fx(boxHeight) - m.height;
    }
    return m;
}

// The text option the layout gives a paragraph.
QTextOption BlockOption(const QTextBlock& b, const QTextOption& base)
{
    const QTextBlockFormat f = b.blockFormat();
    QTextOption option = base;
    option.setTextDirection(b.textDirection());
    option.setTabs(f.tabPositions());
    const Qt::Alignment align = f.hasProperty(QTextFormat::BlockAlignment) ? f.alignment() : base.alignment();
    option.setAlignment(VisualAlignment(b.textDirection(), align));
    // Such a paragraph breaks only at its explicit line breaks.
    if (f.nonBreakableLines())
        option.setWrapMode(QTextOption::ManualWrap);
    return option;
}

// Breaks a paragraph into lines between its indents on a text area
// `width` wide, as the document layout breaks it; their heights.
std::vector<FlowLine> BreakLines(const QTextBlock& b, const QTextOption& base, qint64 width, double scaling,
                                 double indentWidth, LineMeasure& measure)
{
    // Must come before the first Measure, which then expects the lines in order, as the loop below
    // gives them.
    const bool measured = measure.Begin(b);
    const QTextBlockFormat f = b.blockFormat();
    const bool rtl = b.textDirection() == Qt::RightToLeft;
    // The indent steps are scaled here; margins and text indent are used as the format gives them.
    // The indent lies on the side where the text starts.
    const qint64 indent = f.indent() == 0 ? 0 : Fx(f.indent() * scaling * indentWidth);
    const qint64 l = Fx(f.leftMargin()) + (rtl ? 0 : indent);
    const qint64 r = width - Fx(f.rightMargin()) - (rtl ? indent : 0);
    QTextOption option = BlockOption(b, base);
    // Kept apart, since the loop changes the option's wrap mode.
    const bool anywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
    QTextLayout* tl = b.layout();
    tl->setTextOption(option);
    std::vector<FlowLine> lines;
    tl->beginLayout();
    for (QTextLine line = tl->createLine(); line.isValid(); line = tl->createLine()) {
        line.setLeadingIncluded(true);
        // The text indent applies to the first line, on the right in a right-to-left paragraph.
        qint64 left = l, right = r;
        if (lines.empty() && rtl)
            right -= Fx(f.textIndent());
        else if (lines.empty())
            left += Fx(f.textIndent());
        line.setLineWidth((right - left) / 64.0);
        if (Fx(line.naturalTextWidth()) > right - left) {
            // a word wider than the line: broken anywhere
            line.setLineWidth((right - left) / 64.0);
            if (Fx(line.naturalTextWidth()) > right - left) {
                // setLineWidth is what breaks the line, so the mode is switched just around that
                // call. The layout gets WordWrap back before the next line is made.
                if (anywhere) {
                    option.setWrapMode(QTextOption::WrapAnywhere);
                    tl->setTextOption(option);
                }
                line.setLineWidth(qMax<double>(line.naturalTextWidth(), (right - left) / 64.0));
                if (anywhere) {
                    option.setWrapMode(QTextOption::WordWrap);
                    tl->setTextOption(option);
                }
            }
        }
        // Lines are set at height 0 because placeBlock works out where they stand and paintPage
        // adds that when it draws.
        line.setPosition(QPointF(left / 64.0, 0));
        const LineBox box = measured ? measure.Measure(line) : QtBox(line);
        FlowLine m = Heights(f, box, scaling);
        // Qt draws the glyphs at its own ascent below the line's top; the shift brings them to the
        // measured baseline. A baseline of 12 against Qt's 10 gives 2 pixels, or 128 units; with
        // Qt's own box it is 0.
        m.shift = Fx(box.baseline - line.ascent());
        lines.push_back(m);
    }
    tl->endLayout();
    return lines;
}

}  // namespace

// One paragraph. The constructor fills in its format and lines; placeBlock writes the entry
// cursor, tops, pages and opened pages, which hold only while the paragraph's index is below
// FPlaced.
struct PageFlow::Block {
    QTextBlock text;
    int section = 0;
    std::vector<std::vector<int>> lineNotes;   // the footnotes anchored in each line
    std::vector<std::pair<int, PageKind>> opened;  // pages its lines opened
    // How far the body starts below the page's top, so that place can recognize a page top under a
    // tall header.
    qint64 firstShift = 0;                     // of its first line's page body
    double spaceBefore = 0;  // in 1/96 inch
    double spaceAfter = 0;
    bool documentBreak = false, breakAfter = false, keep = false, keepNext = false;
    // Set by the page break rules through setMoved, apart from the document's own breaks.
    bool moved = false;
    std::vector<FlowLine> lines;
    // where it landed
    Cursor entry;
    qint64 top = 0;  // after its space before
    std::vector<qint64> lineTop;
    std::vector<int> linePage;
};

// Works on a clone, so none of the changes below reach the caller's document. Fonts, tab stops and
// device must be set before BreakLines, because the line breaks depend on them.
PageFlow::PageFlow(const QTextDocument& doc, int widthTw) : FDoc(doc.clone()), FParts(PageParts::For(doc))
{
    QPaintDevice* device = LayoutDevice();
    const double scale = device->logicalDpiY() / ModelDpi;
    FDoc->setUndoRedoEnabled(false);
    // Qt's own layout, made below for the device, stays idle: it lays the
    // whole copy out when it is made, and again at a change, unless the
    // page size is null (0 x 0; an invalid size, -1 x -1, is not null).
    FDoc->setPageSize(QSizeF(0, 0));
    if (FParts)
        FParts->PrepareCopy(*FDoc);
    PrepareCopy(*FDoc, scale);
    UseMatchedFaces(*FDoc, device);
    FDoc->setDocumentMargin(0);
    QTextOption option = FDoc->defaultTextOption();
    option.setTabStopDistance(TwipsToPx(DefaultTabTw));
    FDoc->setDefaultTextOption(option);
    FDoc->documentLayout()->setPaintDevice(device);  // the fonts and tab stops of the device
    FPageHeight = Fx(TextHeightIn * device->logicalDpiY());
    // The first page's end in the continuous column; each newPage adds one page height.
    FEnd.pageBottom = FPageHeight;
    const qint64 width = Fx(widthTw / 1440.0 * device->logicalDpiX());
    FBlocks.reserve(FDoc->blockCount());
    LineMeasure measure(device);
    for (QTextBlock b = FDoc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        Block k;
        k.text = b;
        k.spaceBefore = f.topMargin();
        k.spaceAfter = f.bottomMargin();
        k.documentBreak = f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        k.breakAfter = f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
        k.keep = f.boolProperty(KeepProperty);
        k.keepNext = f.boolProperty(KeepNextProperty);
        // A hidden paragraph gets no lines, and place reports 0 for it.
        if (b.isVisible())
            k.lines = BreakLines(b, option, width, scale, FDoc->indentWidth(), measure);
        if (FParts) {
            k.section = f.intProperty(InSectionProperty);
            k.lineNotes = FParts->LineNotes(b);
        }
        FBlocks.push_back(std::move(k));
    }
    if (FParts) {
        // The first page's room must be known before the rules below start placing paragraphs.
        FEnd.kind = FParts->FirstPage();
        openRoom(FEnd);
    }
    // Last, because the rules place paragraphs and need all blocks and the first page to be ready.
    ApplyPageBreakRules(*this);
}

PageFlow::~PageFlow() = default;

int PageFlow::dpi() const
{
    return ReferenceDpi;
}

double PageFlow::pageWidth() const
{
    return TextWidthIn * ReferenceDpi;
}

double PageFlow::pageHeight() const
{
    // Taken from the height already cut to 1/64 pixel, so that page numbers worked out from it
    // agree with the page bottoms.
    return FPageHeight / 64.0;
}

void PageFlow::newPage(Cursor& c, int section) const
{
    c.pageBottom += FPageHeight;
    // The cursor moves to the new page's top unless a space has already carried it further: with
    // pages of 1000 units, 950 becomes 1000, but 1030 stays.
    c.y = qMax(c.y, c.pageBottom - FPageHeight);
    if (FParts) {
        c.kind = FParts->NextPage(c.kind, section);
        openRoom(c);
    }
}

// A page's room between what its header and footer take.
void PageFlow::openRoom(Cursor& c) const
{
    c.lines = 0;
    c.notes = 0;
    c.bodyTop = c.pageBottom - FPageHeight + FParts->TopShift(c.kind);
    c.y = qMax(c.y, c.bodyTop);
    c.limit = c.pageBottom - FParts->BottomRoom(c.kind);
}

// The footnotes' height on the page with the ones a line anchors.
qint64 PageFlow::notesWith(const Cursor& c, const Block& k, size_t line) const
{
    if (line >= k.lineNotes.size() || k.lineNotes[line].empty())
        return c.notes;
    qint64 notes = c.notes > 0 ? c.notes : FParts->NoteArea();
    for (int note : k.lineNotes[line])
        notes += FParts->NoteHeight(note);
    return notes;
}

int PageFlow::pageOf(qint64 y) const
{
    // The added pixel lets a line that starts just short of a page's end count to the next page:
    // at a page height of 900, 899.5 gives page 1, counted from 0.
    return static_cast<int>(std::floor((y / 64.0 + 1) / pageHeight()));
}

void PageFlow::placeBlock(int index, Cursor& c)
{
    Block& k = FBlocks[index];
    // Saved before the cursor moves, since setMoved goes back to this state to place the paragraph
    // again.
    k.entry = c;
    // The paragraph may have been placed before; old entries would give plans() wrong pages.
    k.opened.clear();
    auto open = [&] {
        newPage(c, k.section);
        if (FParts)
            k.opened.emplace_back(static_cast<int>(c.pageBottom / FPageHeight) - 1, c.kind);
    };
    // One new page, even when the document and the rules both ask for it.
    if (k.documentBreak || k.moved)
        open();
    // The larger of the two spaces counts, not their sum: 8 after and 12 before give 12, or 8 when
    // the paragraph was moved. The document's first paragraph gets no space before.
    if (index > 0) {
        // a break the rules made drops the space before, as the layout's own breaks do
        double margin = qMax(k.moved ? 0.0 : k.spaceBefore, FBlocks[index - 1].spaceAfter);
        if (margin > 0)
            margin *= LayoutDevice()->logicalDpiY() / ModelDpi;
        c.y += Fx(margin);
    }
    k.top = c.y;
    k.lineTop.resize(k.lines.size());
    k.linePage.resize(k.lines.size());
    qint64 bottom = 0;
    for (size_t i = 0; i < k.lines.size(); ++i) {
        const FlowLine& line = k.lines[i];
        // a line goes to the next page when it does not fit there, or when
        // it and the notes it anchors do not fit the page's room; below a
        // tall header a new page is as good as it gets
        for (bool opened = false;; opened = true) {
            // A line taller than a whole page fits nowhere and stays where it is; without the
            // second test the loop would open pages without end.
            const bool overPage = c.y + line.breakHeight > c.pageBottom && FPageHeight >= line.breakHeight;
            // A page's first line is taken whatever its notes need, so that each page gets on by
            // at least one line.
            const bool overRoom = FParts && c.lines > 0 && c.y + line.breakHeight + notesWith(c, k, i) > c.limit;
            if ((!overPage && !overRoom) || (FParts && opened && c.lines == 0))
                break;
            open();
        }
        k.lineTop[i] = c.y - line.raise;
        // Counted from 0: a bottom at two page heights is page 1.
        k.linePage[i] = static_cast<int>(c.pageBottom / FPageHeight) - 1;
        bottom = c.y + line.bottom;
        c.y += line.height;
        if (FParts) {
            if (i == 0)
                k.firstShift = c.bodyTop - (c.pageBottom - FPageHeight);
            // Stored once the line's page is settled, so the next line is tested against the notes
            // already there.
            c.notes = notesWith(c, k, i);
            ++c.lines;
        }
    }
    // The last line can reach below the step to a following line, as with a negative leading; the
    // next paragraph starts below it.
    c.y = qMax(c.y, bottom);
    if (k.breakAfter)
        open();
}

// FEnd is the cursor behind the last placed paragraph, so placing goes on from there, and
// paragraphs already placed cost nothing.
void PageFlow::placeUpTo(int paragraph)
{
    for (; FPlaced <= paragraph && FPlaced < paragraphs(); ++FPlaced)
        placeBlock(FPlaced, FEnd);
}

int PageFlow::paragraphs() const
{
    return static_cast<int>(FBlocks.size());
}

Placement PageFlow::place(int paragraph)
{
    placeUpTo(paragraph);
    const Block& k = FBlocks[paragraph];
    Placement p;
    p.lines = static_cast<int>(k.lines.size());
    // Callers must look at lines first: the pages of a paragraph without lines are not worked out.
    if (p.lines == 0)
        return p;
    p.firstPage = pageOf(k.lineTop.front());
    p.lastPage = pageOf(k.lineTop.back());
    // Within 2 pixels of the body's start counts as the top. With pages of 900 and no shift, a top
    // at 1801 on page 2 is 1 pixel below it.
    p.atPageTop = k.documentBreak || k.moved || (k.top - k.firstShift) / 64.0 - p.firstPage * pageHeight() < 2;
    return p;
}

bool PageFlow::keep(int paragraph) const
{
    return FBlocks[paragraph].keep;
}

bool PageFlow::keepNext(int paragraph) const
{
    return FBlocks[paragraph].keepNext;
}

bool PageFlow::documentBreak(int paragraph) const
{
    return FBlocks[paragraph].documentBreak;
}

bool PageFlow::moved(int paragraph) const
{
    return FBlocks[paragraph].moved;
}

void PageFlow::setMoved(int paragraph, bool on)
{
    Block& k = FBlocks[paragraph];
    if (k.moved == on)
        return;
    k.moved = on;
    // This paragraph and those after it lose their places and are placed again on demand; their
    // line breaks stay. If it was not placed yet, its entry is not valid and the flag alone is
    // enough.
    if (FPlaced > paragraph) {
        FPlaced = paragraph;
        FEnd = k.entry;
    }
}

int PageFlow::pageCount()
{
    placeUpTo(paragraphs() - 1);
    // A bottom exactly at a page's end does not count the next page; with nothing placed below 0
    // the answer is 0.
    return static_cast<int>(std::ceil(FEnd.y / 64.0 / pageHeight()));
}

// In 1/64 pixel from the first page's top, with the full height of earlier pages included.
qint64 PageFlow::usedHeight()
{
    placeUpTo(paragraphs() - 1);
    return FEnd.y;
}

std::vector<PagePlan> PageFlow::plans()
{
    // Even a document of no height gets one page to print.
    const int pages = qMax(1, pageCount());
    std::vector<PagePlan> out(pages);
    if (!FParts)
        return out;
    // Pages start as the first page's kind, and those a paragraph opened then take the kind
    // recorded there. A page opened behind the last paragraph can lie outside the count and is
    // skipped.
    std::vector<PageKind> kinds(pages, FParts->FirstPage());
    for (const Block& k : FBlocks)
        for (const auto& [page, kind] : k.opened)
            if (page < pages)
                kinds[page] = kind;
    for (int p = 0; p < pages; ++p) {
        out[p].kind = kinds[p];
        out[p].bodyShift = FParts->TopShift(kinds[p]);
        out[p].roomBelow = FParts->BottomRoom(kinds[p]);
    }
    // Paragraphs and lines are taken in document order, so a page's notes stand in the order of
    // their anchors.
    for (const Block& k : FBlocks) {
        for (size_t i = 0; i < k.lineNotes.size() && i < k.linePage.size(); ++i)
            if (k.linePage[i] < pages)
                out[k.linePage[i]].notes.insert(out[k.linePage[i]].notes.end(), k.lineNotes[i].begin(), k.lineNotes[i].end());
        for (auto it = k.text.begin(); !it.atEnd() && !k.linePage.empty(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.charFormat().hasProperty(ShapeProperty))
                continue;
            const int line = qMax(0, k.text.layout()->lineForTextPosition(frag.position() - k.text.position()).lineNumber());
            // The page of the line that holds the shape's anchor, held to the paragraph's last
            // line.
            const int page = k.linePage[qMin<size_t>(line, k.linePage.size() - 1)];
            if (page >= pages)
                continue;
            const qint64 body = page * FPageHeight + out[page].bodyShift;
            // The shape's offset is that of its paragraph's top below the page's body, or 0 when
            // the paragraph began on an earlier page.
            out[page].shapes.emplace_back(frag.charFormat().intProperty(ShapeProperty), qMax(k.top, body) - body);
        }
    }
    return out;
}

void PageFlow::paintPage(QPainter& painter, int page)
{
    placeUpTo(paragraphs() - 1);
    // the first paragraph with a line on the page or after it
    auto first = std::lower_bound(FBlocks.begin(), FBlocks.end(), page, [](const Block& k, int p) {
        return k.linePage.empty() || k.linePage.back() < p;
    });
    painter.setPen(Qt::black);
    for (auto k = first; k != FBlocks.end(); ++k) {
        // Pages never go down from one paragraph to the next, so nothing further on can have a
        // line here.
        if (!k->linePage.empty() && k->linePage.front() > page)
            break;
        const QTextLayout* tl = k->text.layout();
        for (size_t i = 0; i < k->lines.size(); ++i) {
            // Takes the page's own start off the line's place in the column, so the painter's
            // origin must be the top left of the text area, not of the body below a header.
            if (k->linePage[i] == page)
                tl->lineAt(static_cast<int>(i)).draw(&painter, QPointF(0, (k->lineTop[i] + k->lines[i].shift - page * FPageHeight) / 64.0));
        }
    }
}

}  // namespace wordproc

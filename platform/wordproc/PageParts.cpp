/*
 * Decides which header, footer and notes belong to a page and how much room they take from the
 * body. For tells whether a document needs this at all, PrepareCopy writes sections and endnotes
 * into the copy to be laid out, and NextPage derives each page's kind from the one before. That
 * kind selects the header and footer, whose heights TopShift and BottomRoom turn into room. Parts,
 * notes and text boxes are each laid out by a PageFlow of their own on first use and kept for
 * later calls.
 */
#include "platform/wordproc/PageParts.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/PageFlow.h"

namespace wordproc {

namespace {

constexpr int DefaultPartY = 720;  // a header's or footer's distance from the edge

qint64 Fx(double px)
{
    return static_cast<qint64>(px * 64);
}

qint64 TwipsFx(int twips)
{
    // For example, 720 twips are half an inch: 600 pixels, or 38400 in fixed point.
    return Fx(twips / 1440.0 * PageFlow::ReferenceDpi);
}

// A section that starts without a page break shares its page with the one before, so the page
// belongs to the nearest earlier section that broke, or to section 0. With sections 1 and 2 both
// unbroken, 2 gives 0. Needs at least one section.
int PageSection(const DocParts& parts, int section)
{
    int s = qBound(0, section, static_cast<int>(parts.sections.size()) - 1);
    while (s > 0 && parts.sections[s].breakKind == SectionBreak::None)
        --s;
    return s;
}

bool IsFootnote(const DocParts& parts, const QTextCharFormat& f)
{
    if (!f.hasProperty(NoteProperty))
        return false;
    const int id = f.intProperty(NoteProperty);
    // A note without text is refused here, because laying it out would read through a null
    // pointer.
    return id >= 0 && id < static_cast<int>(parts.notes.size()) && !parts.notes[id].endnote && parts.notes[id].text;
}

}  // namespace

std::unique_ptr<QTextDocument> NoteAsShown(const Note& note)
{
    std::unique_ptr<QTextDocument> doc(note.text->clone());
    // Marks are collected first and removed from the last back, so neither the iteration nor the
    // remaining positions are disturbed.
    std::vector<std::pair<int, int>> marks;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().hasProperty(NoteMarkProperty))
                marks.emplace_back(it.fragment().position(), it.fragment().length());
    QTextCursor c(doc.get());
    for (auto m = marks.rbegin(); m != marks.rend(); ++m) {
        c.setPosition(m->first);
        c.setPosition(m->first + m->second, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    c.setPosition(0);
    // A cursor reports the format of the character before it, so it must step past the first one
    // to read that one's format.
    c.movePosition(QTextCursor::NextCharacter);
    QTextCharFormat f = WithoutAnchor(doc->isEmpty() ? doc->begin().charFormat() : c.charFormat());
    f.setFontPointSize(DefaultHalfPoints / 2.0);
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.setPosition(0);
    c.insertText(note.mark, f);
    return doc;
}

std::unique_ptr<PageParts> PageParts::For(const QTextDocument& source)
{
    const DocParts* parts = FindParts(source);
    if (!parts || parts->Empty())
        return nullptr;
    // Several sections alone are enough to need the parts, since their breaks and page numbers
    // shape the pages.
    if (!parts->HasHeadersOrFooters() && parts->notes.empty() && parts->shapes.empty() && parts->sections.size() == 1)
        return nullptr;
    return std::make_unique<PageParts>(*parts);
}

PageParts::PageParts(const DocParts& parts) : FParts(parts), FFootnotes(parts.HasNotes(false))
{
}

PageParts::~PageParts() = default;

void PageParts::PrepareCopy(QTextDocument& copy) const
{
    QTextCursor cursor(&copy);
    int section = 0;
    if (FParts.sections.size() > 1) {
        for (QTextBlock b = copy.begin(); b.isValid(); b = b.next()) {
            QTextBlockFormat f = b.blockFormat();
            const int opened = SectionOpenedBy(b);
            // Section 0 needs no break, as it is current from the start; an index outside the list
            // leaves the current section running.
            if (opened > 0 && opened < static_cast<int>(FParts.sections.size())) {
                section = opened;
                if (FParts.sections[section].breakKind != SectionBreak::None)
                    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            }
            f.setProperty(InSectionProperty, section);
            cursor.setPosition(b.position());
            cursor.setBlockFormat(f);
        }
    }
    // the endnotes on pages of their own after the text
    bool first = true;
    for (const Note& note : FParts.notes) {
        if (!note.endnote || !note.text)
            continue;
        const std::unique_ptr<QTextDocument> shown = NoteAsShown(note);
        QTextBlockFormat f = shown->begin().blockFormat();
        // Only the first endnote with text breaks the page; the others follow on below it.
        if (first)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        f.setProperty(InSectionProperty, EndnotePages);
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock(f, shown->begin().charFormat());
        cursor.insertFragment(QTextDocumentFragment(shown.get()));
        first = false;
    }
}

std::vector<std::vector<int>> PageParts::LineNotes(const QTextBlock& b) const
{
    std::vector<std::vector<int>> lines;
    if (!FFootnotes)
        return lines;
    const QTextLayout* layout = b.layout();
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!IsFootnote(FParts, frag.charFormat()))
            continue;
        const int line = layout->lineForTextPosition(frag.position() - b.position()).lineNumber();
        if (line < 0)
            continue;
        if (static_cast<int>(lines.size()) <= line)
            lines.resize(line + 1);
        lines[line].push_back(frag.charFormat().intProperty(NoteProperty));
    }
    return lines;
}

PageKind PageParts::FirstPage() const
{
    return PageKind{1, 0, true};
}

PageKind PageParts::NextPage(const PageKind& before, int section) const
{
    PageKind kind;
    kind.number = before.number + 1;
    // Once endnotes begin, every later page stays an endnote page, whatever section is passed.
    if (section == EndnotePages || before.section == EndnotePages) {
        kind.section = EndnotePages;  // Writer's endnote pages have no header or footer
        kind.first = false;
        return kind;
    }
    kind.section = PageSection(FParts, section);
    kind.first = kind.section != before.section;
    const SectionBreak start = FParts.sections[kind.section].breakKind;
    // If page 3 is followed by a section that must start odd, its number 4 becomes 5.
    if (kind.first && ((start == SectionBreak::Odd && kind.number % 2 == 0) || (start == SectionBreak::Even && kind.number % 2 == 1)))
        ++kind.number;  // a page left blank, which is not printed
    return kind;
}

const QTextDocument* PageParts::PartOf(const PageKind& kind, bool header) const
{
    if ((!header && FParts.ownFooter) || kind.section == EndnotePages)
        return nullptr;
    const Section& s = FParts.sections[kind.section];
    PartSlot slot = header ? HeaderSlot : FooterSlot;
    // The title page's slot wins over the left-hand one, even when its number is even.
    if (kind.first && s.titlePage)
        slot = header ? HeaderFirstSlot : FooterFirstSlot;
    else if (FParts.facingPages && kind.number % 2 == 0)
        slot = header ? HeaderLeftSlot : FooterLeftSlot;
    return FParts.PartFor(kind.section, slot);
}

LaidPart& PageParts::Laid(const QTextDocument* part)
{
    LaidPart& laid = FLaid[part];
    if (!laid.flow) {
        laid.flow = std::make_unique<PageFlow>(*part);
        laid.height = laid.flow->usedHeight();
    }
    return laid;
}

LaidPart& PageParts::LaidNote(int note)
{
    LaidPart& laid = FLaidNotes[note];
    if (!laid.flow) {
        // The shown note is a temporary that dies with this statement; the flow lives on with its
        // own copy.
        laid.flow = std::make_unique<PageFlow>(*NoteAsShown(FParts.notes[note]));
        laid.height = laid.flow->usedHeight();
    }
    return laid;
}

LaidPart& PageParts::LaidShape(int shape)
{
    LaidPart& laid = FLaidShapes[shape];
    const Shape& s = FParts.shapes[shape];
    // A shape without text keeps a null flow and must be checked for it. The text is as wide as
    // the box less an inset on both sides, but never below a floor that keeps very narrow boxes
    // workable.
    if (!laid.flow && s.text) {
        laid.flow = std::make_unique<PageFlow>(*s.text, qMax(MinLineTw / 4, s.right - s.left - 2 * ShapeInsetXTw));
        laid.height = laid.flow->usedHeight();
    }
    return laid;
}

// How far a tall header pushes the body down: its height beyond the space between its own top and
// the margin. With a 1-inch margin and a header at 720 twips, 600 pixels are free, so one of 700
// pixels shifts the body by 100. The shift is never negative and stops at half the text height,
// which leaves the body room.
qint64 PageParts::TopShift(const PageKind& kind)
{
    const QTextDocument* part = PartOf(kind, true);
    if (!part)
        return 0;
    // The section is a valid index here, because PartOf gives null for endnote pages; a negative
    // distance means the default.
    const int y = FParts.sections[kind.section].headerY;
    return qBound<qint64>(0, Laid(part).height - TwipsFx(MarginTw - (y < 0 ? DefaultPartY : y)), TwipsFx(TextHeightTw / 2));
}

// The same reckoning from the bottom edge, taking room away above the margin.
qint64 PageParts::BottomRoom(const PageKind& kind)
{
    const QTextDocument* part = PartOf(kind, false);
    if (!part)
        return 0;
    const int y = FParts.sections[kind.section].footerY;
    return qBound<qint64>(0, Laid(part).height - TwipsFx(MarginTw - (y < 0 ? DefaultPartY : y)), TwipsFx(TextHeightTw / 2));
}

// The note must have text; its first call lays it out.
qint64 PageParts::NoteHeight(int note)
{
    return LaidNote(note).height;
}

qint64 PageParts::NoteArea() const
{
    return TwipsFx(NoteAreaTw);
}

}  // namespace wordproc

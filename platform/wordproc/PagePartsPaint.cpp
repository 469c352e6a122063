// Printing a page's parts: its header and footer in the margins, its
// footnotes at the foot of the text under a separator, its text boxes.
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/PageFlow.h"
#include "platform/wordproc/PageParts.h"

namespace wordproc {

namespace {

// Parts are placed and drawn in pixels of this one resolution, so positions and heights can be
// added without scaling.
constexpr int Dpi = PageFlow::ReferenceDpi;

// The argument's type picks the unit: an int is taken as twips, a qint64 as 1/64 pixel. A
// fixed-point height must therefore stay a qint64 until it gets here.
double Px(int twips)
{
    return twips / 1440.0 * Dpi;
}

double Px(qint64 fixed)
{
    return fixed / 64.0;
}

// The text's height in the layout's fixed point, so that note heights and roomBelow can be taken
// from it before the one conversion to pixels.
qint64 TextHeightFx()
{
    return static_cast<qint64>(TextHeightTw / 1440.0 * Dpi * 64);
}

// A part with its page number and page count fields as the page shows
// them, laid out anew; null when it has none. (A section's page count keeps
// the result the file gave.)
std::unique_ptr<PageFlow> WithPageNumbers(const QTextDocument& part, int number, int total)
{
    // Start and length of each field's text; the clone made below keeps the same positions.
    std::vector<std::pair<int, int>> fields;
    for (QTextBlock b = part.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QString field = it.fragment().charFormat().stringProperty(PageFieldProperty);
                field == QLatin1String("PAGE") || field == QLatin1String("NUMPAGES"))
                fields.emplace_back(it.fragment().position(), it.fragment().length());
    // Without fields the caller draws the layout it already has, which spares a copy and a new
    // layout on each page.
    if (fields.empty())
        return nullptr;
    std::unique_ptr<QTextDocument> copy(part.clone());
    // From the last field to the first, as a number of another length moves all that follows it:
    // "12" put for one character at 5 would shift a field at 20 to 21.
    for (auto f = fields.rbegin(); f != fields.rend(); ++f) {
        QTextCursor c(copy.get());
        // A cursor reports the format of the character before it, so it must stand one past the
        // field's start to read the field's own.
        c.setPosition(f->first + 1);
        const QTextCharFormat format = c.charFormat();
        const bool all = format.stringProperty(PageFieldProperty) == QLatin1String("NUMPAGES");
        c.setPosition(f->first);
        c.setPosition(f->first + f->second, QTextCursor::KeepAnchor);
        c.insertText(QString::number(all && total > 0 ? total : number), format);
    }
    return std::make_unique<PageFlow>(*copy);
}

void Draw(QPainter& painter, PageFlow& flow, QPointF at)
{
    painter.save();
    painter.translate(at);
    flow.paintPage(painter, 0);
    painter.restore();
}

void DrawPart(QPainter& painter, const QTextDocument& part, LaidPart& laid, QPointF at, const PagePlan& plan, int total)
{
    if (const std::unique_ptr<PageFlow> numbered = WithPageNumbers(part, plan.kind.number, total))
        Draw(painter, *numbered, at);
    else
        Draw(painter, *laid.flow, at);
}

}  // namespace

void PageParts::Paint(QPainter& painter, const PagePlan& plan, int total)
{
    const double left = Px(MarginTw);
    // EndnotePages is -1 and no index: such a page takes its distances from the first section.
    const Section& s = FParts.sections[qMax(0, plan.kind.section)];
    // A negative distance counts as not given and becomes 720 twips, half an inch from the paper's
    // edge.
    if (const QTextDocument* header = PartOf(plan.kind, true))
        DrawPart(painter, *header, Laid(header), QPointF(left, Px(s.headerY < 0 ? 720 : s.headerY)), plan, total);
    if (const QTextDocument* footer = PartOf(plan.kind, false)) {
        LaidPart& laid = Laid(footer);
        // The distance is measured to the footer's foot, so a taller footer starts higher.
        const double top = Px(PaperHeightTw - (s.footerY < 0 ? 720 : s.footerY)) - Px(laid.height);
        DrawPart(painter, *footer, laid, QPointF(left, top), plan, total);
    }
    if (!plan.notes.empty()) {
        qint64 height = NoteArea();
        for (int note : plan.notes)
            height += NoteHeight(note);
        // The notes stand on the foot of the body: with a text height of 1000, 100 taken below and
        // 200 for separator and notes, they start at 700.
        double y = Px(MarginTw) + Px(TextHeightFx() - plan.roomBelow - height);
        painter.save();
        painter.setPen(QPen(Qt::black, Px(10)));
        painter.drawLine(QPointF(left, y + Px(NoteRuleTw)), QPointF(left + Px(TextWidthTw / 4), y + Px(NoteRuleTw)));
        painter.restore();
        y += Px(NoteArea());
        for (int note : plan.notes) {
            Draw(painter, *LaidNote(note).flow, QPointF(left, y));
            y += Px(NoteHeight(note));
        }
    }
    for (const auto& [shape, top] : plan.shapes)
        PaintShape(painter, plan, shape, Px(top));
}

void PageParts::PaintShape(QPainter& painter, const PagePlan& plan, int shape, double paragraphTop)
{
    const Shape& s = FParts.shapes[shape];
    const double x = Px(s.left + (s.fromPage ? 0 : MarginTw));
    // A top counted from the paragraph also needs bodyShift, since a tall header moves the body
    // down; one counted from the page or margin does not.
    const double y = s.belowPage     ? Px(s.top)
                     : s.belowMargin ? Px(MarginTw + s.top)
                                     : Px(MarginTw) + Px(plan.bodyShift) + paragraphTop + Px(s.top);
    const QRectF box(x, y, Px(s.right - s.left), Px(s.bottom - s.top));
    // A box has an outline unless its fLine property is "0"; a missing property leaves it on.
    bool line = true;
    for (const auto& [name, value] : s.properties)
        if (name == QLatin1String("fLine") && value == QLatin1String("0"))
            line = false;
    if (line) {
        painter.save();
        painter.setPen(QPen(Qt::black, Px(15)));
        painter.drawRect(box);
        painter.restore();
    }
    LaidPart& text = LaidShape(shape);
    if (!text.flow)
        return;
    painter.save();
    // Text longer than the box is cut at its edge, not at the inset.
    painter.setClipRect(box);
    Draw(painter, *text.flow, box.topLeft() + QPointF(Px(ShapeInsetXTw), Px(ShapeInsetYTw)));
    painter.restore();
}

}  // namespace wordproc

/*
 * Counts a document's pages and paints them on a printer, both from the same page layout, so the
 * count and the print agree. PrintPages lays the document out once, then paints each sheet in
 * layers: the body, the document's own parts, and last the caller's footer. Body and parts are in
 * layout pixels and scaled to the printer, while the footer is set directly in printer pixels.
 */
#include "platform/wordproc/PageLayout.h"

#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QTextDocument>

#include "platform/base/Exceptions.h"
#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/PageFlow.h"

namespace wordproc {

namespace {

constexpr double PaperH = PaperHeightTw / 1440.0;
constexpr double Margin = MarginTw / 1440.0;

void PaintFooter(QPainter& painter, QPrinter& printer, const FooterSpec& footer)
{
    const double dpiX = printer.logicalDpiX(), dpiY = printer.logicalDpiY();
    QFont font = footer.font;
    painter.setFont(QFont(font, &printer));
    const QFontMetricsF metrics(painter.font(), &printer);
    // Descenders end at the footer margin: at 600 dpi with a 0.4-inch margin on 11-inch paper, the
    // baseline is 10.6 * 600 = 6360 less the descent.
    const double baseline = (PaperH - footer.marginInch) * dpiY - metrics.descent();
    painter.setPen(Qt::black);
    painter.drawText(QPointF(Margin * dpiX, baseline), footer.text);
}

// Page i between the margins, in the layout's pixels scaled to the printer's.
void PaintPage(QPainter& painter, QPrinter& printer, PageFlow& flow, int i)
{
    painter.save();
    // Scaling comes first so that the shift below counts in layout pixels: one inch is 1200 of
    // them, which a 600-dpi printer halves to 600.
    painter.scale(printer.logicalDpiX() / double(flow.dpi()), printer.logicalDpiY() / double(flow.dpi()));
    painter.translate(Margin * flow.dpi(), Margin * flow.dpi());
    painter.setClipRect(QRectF(0, 0, flow.pageWidth(), flow.pageHeight()));
    flow.paintPage(painter, i);
    painter.restore();
}

// The page's header, footer, notes and text boxes, in the layout's pixels
// from the paper's corner.
void PaintParts(QPainter& painter, QPrinter& printer, PageParts& parts, const PagePlan& plan, int pages)
{
    // No shift or clip here, since headers and footers stand in the margins.
    painter.save();
    painter.scale(printer.logicalDpiX() / double(PageFlow::ReferenceDpi), printer.logicalDpiY() / double(PageFlow::ReferenceDpi));
    parts.Paint(painter, plan, pages);
    painter.restore();
}

}  // namespace

int CountPages(const QTextDocument& doc)
{
    return qMax(1, PageFlow(doc).pageCount());
}

int PrintPages(const QTextDocument& doc, QPrinter& printer, const FooterSpec& footer, int copies)
{
    // Puts the painter's origin at the paper's corner, from which all margins here are measured.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    // The loop below repeats the copies itself; a driver count above one would multiply them.
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPrinter("The printer could not start the print job");
    PageFlow flow(doc);
    const int pages = qMax(1, flow.pageCount());
    const std::vector<PagePlan> plans = flow.plans();
    for (int copy = 0; copy < qMax(1, copies); ++copy) {
        for (int i = 0; i < pages; ++i) {
            // The painter starts on an open page, so two copies of three pages need five new ones.
            if (copy > 0 || i > 0)
                printer.newPage();
            PaintPage(painter, printer, flow, i);
            if (flow.parts())
                PaintParts(painter, printer, *flow.parts(), plans[i], pages);
            if (footer.use && !footer.text.isEmpty() && (i > 0 || footer.onFirst))
                PaintFooter(painter, printer, footer);
        }
    }
    painter.end();
    return pages;
}

}  // namespace wordproc

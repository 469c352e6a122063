#include "platform/wordproc/PageLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/base/Exceptions.h"
#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/PageSections.h"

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
    const double baseline = (PaperH - footer.marginInch) * dpiY - metrics.descent();
    painter.setPen(Qt::black);
    painter.drawText(QPointF(Margin * dpiX, baseline), footer.text);
}

// Page i of a section, between the margins.
void PaintPage(QPainter& painter, QPrinter& printer, const LaidSection& s, int i)
{
    const QSizeF page = s.doc->pageSize();
    painter.save();
    painter.scale(printer.logicalDpiX() / double(s.dpi), printer.logicalDpiY() / double(s.dpi));
    painter.translate(Margin * s.dpi, Margin * s.dpi - i * page.height());
    const QRectF clip(0, i * page.height(), page.width(), page.height());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    // lines that open the next page touch this one's edge: leave them out
    context.clip = clip.adjusted(0, 1, 0, -1);
    context.palette.setColor(QPalette::Text, Qt::black);
    s.doc->documentLayout()->draw(&painter, context);
    painter.restore();
}

}  // namespace

int CountPages(const QTextDocument& doc)
{
    int pages = 0;
    ForEachSection(doc, [&](const LaidSection& s) { pages += s.pages; });
    return qMax(1, pages);
}

int PrintPages(const QTextDocument& doc, QPrinter& printer, const FooterSpec& footer, int copies)
{
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPrinter("The printer could not start the print job");
    int printed = 0;  // pages of every copy so far
    int pages = 0;    // of one copy
    for (int copy = 0; copy < qMax(1, copies); ++copy) {
        pages = 0;
        ForEachSection(doc, [&](const LaidSection& s) {
            for (int i = 0; i < s.pages; ++i, ++pages) {
                if (printed++ > 0)
                    printer.newPage();
                PaintPage(painter, printer, s, i);
                if (footer.use && !footer.text.isEmpty() && (pages > 0 || footer.onFirst))
                    PaintFooter(painter, printer, footer);
            }
        });
    }
    painter.end();
    return qMax(1, pages);
}

}  // namespace wordproc

#include "platform/wordproc/PageLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "platform/vcl/Exceptions.h"
#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/PageBreaks.h"

namespace wordproc {

namespace {

constexpr double PaperW = PaperWidthTw / 1440.0;   // inches
constexpr double PaperH = PaperHeightTw / 1440.0;
constexpr double Margin = MarginTw / 1440.0;

// Every layout is made on one device, so that the page count and the
// printout agree whatever the printer's resolution.
QPaintDevice* LayoutDevice()
{
    static QBuffer* sink = [] {
        auto* b = new QBuffer;
        b->open(QIODevice::WriteOnly);
        return b;
    }();
    static QPdfWriter* writer = [] {
        auto* w = new QPdfWriter(sink);
        w->setResolution(1200);
        w->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        return w;
    }();
    return writer;
}

// The layout takes horizontal block margins in device pixels, while it
// scales vertical ones, tab stops and line heights itself; the model keeps
// all of them in 1/96 inch. The layout also lets the space after one
// paragraph and the space before the next overlap, where word processors
// add them: the copy carries their sum as the space before.
void AdaptBlockMargins(QTextDocument& doc, double scale)
{
    QTextCursor cursor(&doc);
    double after = 0;  // of the paragraph before
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        const double ownAfter = f.bottomMargin();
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

// The layout drops the space before the document's first paragraph, which
// word processors keep: a paragraph of no height before it carries it.
// A page break before the first paragraph makes no empty page there.
void KeepSpaceAtDocumentTop(QTextDocument& doc)
{
    const QTextBlock first = doc.begin();
    QTextBlockFormat f = first.blockFormat();
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        QTextCursor(first).setBlockFormat(f);
    }
    if (f.topMargin() <= 0)
        return;
    QTextCursor cursor(&doc);
    cursor.insertBlock(f, first.charFormat());
    QTextBlockFormat spacer;
    spacer.setLineHeight(0, QTextBlockFormat::FixedHeight);
    cursor.movePosition(QTextCursor::Start);
    cursor.setBlockFormat(spacer);
}

std::unique_ptr<QTextDocument> LaidOut(const QTextDocument& doc)
{
    std::unique_ptr<QTextDocument> copy(doc.clone());
    QPaintDevice* device = LayoutDevice();
    AdaptBlockMargins(*copy, device->logicalDpiY() / 96.0);
    KeepSpaceAtDocumentTop(*copy);
    copy->documentLayout()->setPaintDevice(device);
    copy->setDocumentMargin(0);
    QTextOption option = copy->defaultTextOption();
    option.setTabStopDistance(TwipsToPx(DefaultTabTw));
    copy->setDefaultTextOption(option);
    copy->setPageSize(QSizeF((PaperW - 2 * Margin) * device->logicalDpiX(),
                             (PaperH - 2 * Margin) * device->logicalDpiY()));
    ApplyPageBreakRules(*copy);
    return copy;
}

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

}  // namespace

int CountPages(const QTextDocument& doc)
{
    return qMax(1, LaidOut(doc)->pageCount());
}

int PrintPages(const QTextDocument& doc, QPrinter& printer, const FooterSpec& footer, int copies)
{
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    printer.setCopyCount(1);
    std::unique_ptr<QTextDocument> laid = LaidOut(doc);
    const int pages = qMax(1, laid->pageCount());
    const QSizeF page = laid->pageSize();
    const double layoutDpi = LayoutDevice()->logicalDpiY();
    const double scaleX = printer.logicalDpiX() / double(LayoutDevice()->logicalDpiX());
    const double scaleY = printer.logicalDpiY() / layoutDpi;

    QPainter painter;
    if (!painter.begin(&printer))
        throw EPrinter("The printer could not start the print job");
    for (int copy = 0; copy < qMax(1, copies); ++copy) {
        for (int i = 0; i < pages; ++i) {
            if (copy > 0 || i > 0)
                printer.newPage();
            painter.save();
            painter.scale(scaleX, scaleY);
            painter.translate(Margin * layoutDpi, Margin * layoutDpi - i * page.height());
            const QRectF clip(0, i * page.height(), page.width(), page.height());
            painter.setClipRect(clip);
            QAbstractTextDocumentLayout::PaintContext context;
            // lines that open the next page touch this one's edge: leave them out
            context.clip = clip.adjusted(0, 1, 0, -1);
            context.palette.setColor(QPalette::Text, Qt::black);
            laid->documentLayout()->draw(&painter, context);
            painter.restore();
            if (footer.use && !footer.text.isEmpty() && (i > 0 || footer.onFirst))
                PaintFooter(painter, printer, footer);
        }
    }
    painter.end();
    return pages;
}

}  // namespace wordproc

#pragma once
// Pages of a document on the component's fixed page (US Letter, portrait,
// 1-inch margins), and printing them with an optional footer.
#include <QFont>
#include <QString>

class QPrinter;
class QTextDocument;

namespace wordproc {

struct FooterSpec {
    bool use = false;
    QString text;
    QFont font;
    double marginInch = 0.4;  // from the bottom edge to the footer's baseline area
    bool onFirst = true;
};

int CountPages(const QTextDocument& doc);

// Paints every page `copies` times; returns the number of pages per copy.
int PrintPages(const QTextDocument& doc, QPrinter& printer, const FooterSpec& footer, int copies);

}  // namespace wordproc

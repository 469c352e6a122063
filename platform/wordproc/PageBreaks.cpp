#include "platform/wordproc/PageBreaks.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

#include "platform/wordproc/DocFormat.h"

namespace wordproc {

namespace {

constexpr int MaxRounds = 2000;

struct Placement {
    int lines = 0;
    int firstPage = 0;
    int lastPage = 0;
    bool atPageTop = false;   // the first line opens a page
};

Placement Place(const QTextDocument& doc, const QTextBlock& b)
{
    Placement p;
    const double h = doc.pageSize().height();
    const QRectF rect = doc.documentLayout()->blockBoundingRect(b);  // lays the block out
    const QTextLayout* layout = b.layout();
    p.lines = layout->lineCount();
    if (p.lines == 0)
        return p;
    const double top = layout->position().y();
    auto pageOf = [&](int line) { return static_cast<int>(std::floor((top + layout->lineAt(line).y() + 1) / h)); };
    p.firstPage = pageOf(0);
    p.lastPage = pageOf(p.lines - 1);
    p.atPageTop = (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                  || rect.top() - p.firstPage * h < 2;
    return p;
}

// Breaks made here, as against those of the document itself; such a
// break drops the paragraph's space before, as the layout's own breaks do,
// and gives it back when it is taken away.
constexpr int MovedProperty = QTextFormat::UserProperty + 3;
constexpr int SpaceBeforeProperty = QTextFormat::UserProperty + 4;

void SetBreak(const QTextBlock& b, bool on)
{
    QTextBlockFormat f = b.blockFormat();
    f.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    if (on && !f.boolProperty(MovedProperty)) {
        f.setProperty(MovedProperty, true);
        f.setProperty(SpaceBeforeProperty, f.topMargin());
        f.setTopMargin(0);
    } else if (!on && f.boolProperty(MovedProperty)) {
        f.clearProperty(MovedProperty);
        f.setTopMargin(f.doubleProperty(SpaceBeforeProperty));
        f.clearProperty(SpaceBeforeProperty);
    }
    QTextCursor(b).setBlockFormat(f);
}

void BreakBefore(const QTextBlock& b)
{
    SetBreak(b, true);
}

// The paragraphs kept with the next, up to and including b, already open
// b's page: moving them cannot bring them onto one page with the next, so
// the chain breaks at the page's end.
bool ChainOpensPage(const QTextDocument& doc, QTextBlock b, int page)
{
    for (; b.isValid() && b.blockFormat().boolProperty(KeepNextProperty); b = b.previous()) {
        const Placement p = Place(doc, b);
        if (p.lines > 0 && p.firstPage != page)
            return false;
        if (p.lines > 0 && p.atPageTop)
            return true;
    }
    return false;
}

// One rule broken by the block, mended; false when it keeps them all.
bool Mend(QTextDocument& doc, const QTextBlock& b)
{
    const Placement p = Place(doc, b);
    if (p.lines == 0 || (p.atPageTop && p.firstPage == p.lastPage))
        return false;
    const QTextBlockFormat f = b.blockFormat();
    // kept together, also when kept with the next: whole to the next page
    if (p.firstPage != p.lastPage && !p.atPageTop
        && (f.boolProperty(KeepProperty) || f.boolProperty(KeepNextProperty))) {
        BreakBefore(b);
        return true;
    }
    // kept with the next paragraph: follow it to its page, unless the
    // document itself breaks the page there
    const QTextBlock next = b.next();
    const QTextBlockFormat nf = next.isValid() ? next.blockFormat() : QTextBlockFormat();
    const bool documentBreak = (nf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                               && !nf.boolProperty(MovedProperty);
    if (f.boolProperty(KeepNextProperty) && next.isValid() && !p.atPageTop && !documentBreak) {
        const Placement n = Place(doc, next);
        if (n.lines > 0 && n.firstPage != p.lastPage && !ChainOpensPage(doc, b, p.lastPage)) {
            BreakBefore(b);
            if (nf.boolProperty(MovedProperty))
                SetBreak(next, false);
            return true;
        }
    }
    return false;
}

}  // namespace

void ApplyPageBreakRules(QTextDocument& laidOut)
{
    int rounds = 0;
    for (QTextBlock b = laidOut.begin(); b.isValid() && rounds < MaxRounds;) {
        const int number = b.blockNumber();
        if (Mend(laidOut, b)) {
            ++rounds;
            // the layout redoes only the changed part at once: redo the rest
            laidOut.markContentsDirty(b.position(), laidOut.characterCount() - b.position());
            // a chain of paragraphs kept with the next may now break earlier
            b = laidOut.findBlockByNumber(qMax(0, number - 1));
            while (b.previous().isValid() && b.previous().blockFormat().boolProperty(KeepNextProperty))
                b = b.previous();
            continue;
        }
        b = b.next();
    }
}

}  // namespace wordproc

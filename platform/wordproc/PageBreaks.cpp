#include "platform/wordproc/PageBreaks.h"

#include <QtGlobal>

#include "platform/wordproc/PageFlow.h"

namespace wordproc {

namespace {

// The paragraphs kept with the next, up to and including b, already open
// b's page: moving them cannot bring them onto one page with the next, so
// the chain breaks at the page's end.
bool ChainOpensPage(PageFlow& flow, int b, int page)
{
    for (; b >= 0 && flow.keepNext(b); --b) {
        const Placement p = flow.place(b);
        if (p.lines > 0 && p.firstPage != page)
            return false;
        if (p.lines > 0 && p.atPageTop)
            return true;
    }
    return false;
}

// One rule broken by paragraph b, mended; false when it keeps them all.
bool Mend(PageFlow& flow, int b)
{
    const Placement p = flow.place(b);
    if (p.lines == 0 || (p.atPageTop && p.firstPage == p.lastPage))
        return false;
    // kept together, also when kept with the next: whole to the next page
    if (p.firstPage != p.lastPage && !p.atPageTop && (flow.keep(b) || flow.keepNext(b))) {
        flow.setMoved(b, true);
        return true;
    }
    // kept with the next paragraph: follow it to its page, unless the
    // document itself breaks the page there
    const int next = b + 1;
    if (flow.keepNext(b) && next < flow.paragraphs() && !p.atPageTop && !flow.documentBreak(next)) {
        const Placement n = flow.place(next);
        if (n.lines > 0 && n.firstPage != p.lastPage && !ChainOpensPage(flow, b, p.lastPage)) {
            flow.setMoved(b, true);
            flow.setMoved(next, false);
            return true;
        }
    }
    return false;
}

}  // namespace

void ApplyPageBreakRules(PageFlow& flow)
{
    // a guard against rules that undo each other; far more than they need
    const qint64 maxRounds = 4 * qint64(flow.paragraphs()) + 2000;
    qint64 rounds = 0;
    for (int b = 0; b < flow.paragraphs() && rounds < maxRounds;) {
        if (Mend(flow, b)) {
            ++rounds;
            // a chain of paragraphs kept with the next may now break earlier
            b = qMax(0, b - 1);
            while (b > 0 && flow.keepNext(b - 1))
                --b;
            continue;
        }
        ++b;
    }
}

}  // namespace wordproc

// The copy of the document that is laid out: what other word processors
// do and Qt's text layout does not, written into the copy's formats.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

#include "platform/wordproc/PageFlow.h"

namespace wordproc {

namespace {

// The layout takes horizontal block margins in device pixels, while the
// model keeps them in 1/96 inch. Word processors add the space after one
// paragraph to the space before the next: the copy carries their sum as
// the space before (but a page break of the document leaves the space
// after on the page before).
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
void OpenFirstPage(QTextDocument& doc)
{
    const QTextBlock first = doc.begin();
    QTextBlockFormat f = first.blockFormat();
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

struct Piece {
    int start, length;
    QTextCharFormat format;
};

// The parts of one format each of the block's words longer than LongWord.
std::vector<Piece> LongWordPieces(const QTextBlock& b)
{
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
    return pieces;
}

void OpenLongWords(QTextDocument& doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.length() <= LongWord)
            continue;
        const QString text = b.text();
        const std::vector<Piece> pieces = LongWordPieces(b);
        const int at = b.position();
        for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {  // from the end, so positions hold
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

}  // namespace

void PrepareCopy(QTextDocument& copy, double horizontalScale)
{
    OpenLongWords(copy);
    AdaptBlockMargins(copy, horizontalScale);
    OpenFirstPage(copy);
}

}  // namespace wordproc

#pragma once
// The document laid out on pages. Each paragraph of a prepared copy is
// broken into lines once, on one 1200-dpi reference device; the lines are
// then placed on the pages by the rules of Qt's document layout (a line
// that does not fit goes to the next page, space before a paragraph is
// dropped at the top of a page the layout broke), in 64-bit coordinates,
// so that a document of any length lays out in linear time and each page
// paints only its own lines.
#include <QtGlobal>
#include <memory>
#include <vector>

#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/PageParts.h"

class QPainter;
class QTextDocument;

namespace wordproc {

// A paragraph's lines as their placement needs them, in 1/64 device pixel
// (the text layout's fixed point).
struct FlowLine {
    qint64 height;       // advance to the next line
    qint64 breakHeight;  // what must fit above the page's bottom
    qint64 bottom;       // end of the line's box below its top
    qint64 raise;        // the line's box stands this much above its place
    qint64 shift;        // its glyphs this much below where Qt draws them
};

// Where a paragraph landed.
struct Placement {
    int lines = 0;
    int firstPage = 0;
    int lastPage = 0;
    bool atPageTop = false;  // its first line opens a page
};

class PageFlow {
public:
    static constexpr int ReferenceDpi = 1200;

    // The document on the component's pages; a part of it (a header, a
    // note, a text box's text) as the body is laid out, `widthTw` wide.
    explicit PageFlow(const QTextDocument& doc, int widthTw = TextWidthTw);
    ~PageFlow();

    int pageCount();
    // Where the text ends, in fixed point: a part's height.
    qint64 usedHeight();
    // The document's parts on its pages (null when it has none that show),
    // and what each page shows of them.
    PageParts* parts() const { return FParts.get(); }
    std::vector<PagePlan> plans();
    int dpi() const;
    // The text area's size in device pixels.
    double pageWidth() const;
    double pageHeight() const;
    // Page `page` (0-based) with the painter's origin at its text area's
    // top left, in device pixels.
    void paintPage(QPainter& painter, int page);

    // For the page-break rules, paragraph by paragraph.
    int paragraphs() const;
    Placement place(int paragraph);
    bool keep(int paragraph) const;
    bool keepNext(int paragraph) const;
    bool documentBreak(int paragraph) const;  // the document breaks the page before it
    bool moved(int paragraph) const;          // the rules broke the page before it
    // A page break before the paragraph, made or taken back by the rules.
    void setMoved(int paragraph, bool on);

private:
    struct Block;
    struct Cursor {
        qint64 y = 0;
        qint64 pageBottom = 0;
        // with the document's parts: the page's kind, the lines on it, the
        // top of its body, how far down they reach, its footnotes' height
        PageKind kind;
        int lines = 0;
        qint64 bodyTop = 0, limit = 0, notes = 0;
    };
    void placeUpTo(int paragraph);
    void placeBlock(int index, Cursor& c);
    void newPage(Cursor& c, int section) const;
    void openRoom(Cursor& c) const;
    qint64 notesWith(const Cursor& c, const Block& k, size_t line) const;
    int pageOf(qint64 y) const;

    std::unique_ptr<QTextDocument> FDoc;
    std::unique_ptr<PageParts> FParts;
    std::vector<Block> FBlocks;
    qint64 FPageHeight;
    int FPlaced = 0;  // paragraphs placed; the ones after are not
    Cursor FEnd;      // after the placed paragraphs
};

// The copy's preparation for the layout (PageFlowPrepare.cpp): long words
// opened, indents scaled, the space after a paragraph added to the space
// before the next, the first page opened.
void PrepareCopy(QTextDocument& copy, double horizontalScale);

}  // namespace wordproc

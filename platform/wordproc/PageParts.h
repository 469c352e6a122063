#pragma once
// What a document's parts take from its pages and show on them, as Writer
// lays them out: a header or footer taller than the room between its edge
// and the margin pushes the body in; the footnotes anchored on a page
// stand at its foot under a separator, and a line that holds an anchor
// goes to the next page with its note when the two do not fit; endnotes
// follow the text from a page of their own; a section starts a page unless
// it runs on, and one that starts on an odd (even) page skips a page
// number where needed (the blank page is neither counted nor printed, as
// Writer's PDF leaves it out). A page shows the header and footer of the
// section at its top (a section that runs on keeps the page as the one
// before had it): the first-page one on a section's first page with
// \titlepg, the left one on even pages with \facingp.
#include <QtGlobal>
#include <map>
#include <memory>
#include <vector>

#include "platform/wordproc/DocParts.h"

class QPainter;
class QTextBlock;
class QTextDocument;

namespace wordproc {

class PageFlow;

// Above a page's footnotes: 0.1 cm, a separator line of half a point in
// its middle, 0.1 cm (twips).
constexpr int NoteAreaTw = 124, NoteRuleTw = 62;
// A text box's text stands this far inside its box (twips).
constexpr int ShapeInsetXTw = 144, ShapeInsetYTw = 72;
// On the paragraphs of a laid-out copy: the section each belongs to, or
// EndnotePages for the endnotes after the text.
constexpr int InSectionProperty = QTextFormat::UserProperty + 17;
constexpr int EndnotePages = -1;

// What a page is, for its header and footer.
struct PageKind {
    int number = 1;   // its page number, skipped pages counted
    int section = 0;  // whose headers and footers it shows
    bool first = true;
};

// A part laid out as the body is, at the text's width (or a box's).
struct LaidPart {
    std::unique_ptr<PageFlow> flow;
    qint64 height = 0;  // in the layout's fixed point (1/64 device pixel)
};

// What a page shows beside its lines.
struct PagePlan {
    PageKind kind;
    qint64 bodyShift = 0, roomBelow = 0;  // what a tall header and footer take
    std::vector<int> notes;               // its footnotes, in order
    std::vector<std::pair<int, qint64>> shapes;  // text boxes, their paragraph's top on the page
};

class PageParts {
public:
    // Null when the document's parts take no room and show on no page.
    static std::unique_ptr<PageParts> For(const QTextDocument& source);
    explicit PageParts(const DocParts& parts);
    ~PageParts();

    // The layout's copy: section breaks as page breaks, each paragraph
    // marked with its section, the endnotes after the text.
    void PrepareCopy(QTextDocument& copy) const;
    bool HasFootnotes() const { return FFootnotes; }
    // The footnotes anchored in each line of a laid-out paragraph.
    std::vector<std::vector<int>> LineNotes(const QTextBlock& b) const;

    PageKind FirstPage() const;
    // The page after `before`, whose top holds a paragraph of `section`.
    PageKind NextPage(const PageKind& before, int section) const;
    // What the page's header and footer take from its body (each at most
    // half of it); a note's height; the room above a page's notes (fixed
    // point).
    qint64 TopShift(const PageKind& kind);
    qint64 BottomRoom(const PageKind& kind);
    qint64 NoteHeight(int note);
    qint64 NoteArea() const;

    // Paints a page's header, footer, footnotes and text boxes with the
    // painter's origin at the paper's top left corner, in device pixels;
    // `total` is the number of pages, for NUMPAGES fields.
    void Paint(QPainter& painter, const PagePlan& plan, int total);

private:
    const QTextDocument* PartOf(const PageKind& kind, bool header) const;
    LaidPart& Laid(const QTextDocument* part);
    LaidPart& LaidNote(int note);
    LaidPart& LaidShape(int shape);
    void PaintShape(QPainter& painter, const PagePlan& plan, int shape, double paragraphTop);

    const DocParts& FParts;
    bool FFootnotes = false;
    std::map<const QTextDocument*, LaidPart> FLaid;
    std::map<int, LaidPart> FLaidNotes, FLaidShapes;
};

// A note as the page shows it: its mark first, raised, at the size of the
// paragraph style such notes have in Writer (12 points), in place of the
// marks its text holds.
std::unique_ptr<QTextDocument> NoteAsShown(const Note& note);

}  // namespace wordproc

#pragma once
// The parts of a document beside its running text: the sections with their
// headers and footers, the footnotes and endnotes, the comments and the
// text boxes. The text holds an anchor for each note, comment and text box
// (a character whose format names it); the parts themselves live in a
// DocParts object that the QTextDocument owns, so that whoever holds the
// document reaches them (reader, writer, editor, page layout).
#include <QObject>
#include <QString>
#include <QTextFormat>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class QTextDocument;
class QTextBlock;
class QTextCharFormat;

namespace wordproc {

// Anchors in the text, as character-format properties holding an index
// into DocParts' lists. A note's anchor is its mark ("1", "ii") in
// superscript; a comment's or a text box's is one object replacement
// character, which the layout gives no width.
constexpr int NoteProperty = QTextFormat::UserProperty + 10;
constexpr int CommentProperty = QTextFormat::UserProperty + 11;       // the comment itself
constexpr int CommentStartProperty = QTextFormat::UserProperty + 12;  // where its range starts
constexpr int ShapeProperty = QTextFormat::UserProperty + 13;
// Inside a note: the run that shows the note's own mark (\chftn).
constexpr int NoteMarkProperty = QTextFormat::UserProperty + 14;
// A page number field (PAGE, NUMPAGES, SECTIONPAGES): the run of its
// result, which holds the field's instruction.
constexpr int PageFieldProperty = QTextFormat::UserProperty + 15;
// On a paragraph: it opens the section of this index (later paragraphs
// may carry the same index, when an edit split the opening paragraph).
constexpr int SectionProperty = QTextFormat::UserProperty + 16;

enum class SectionBreak { Page, None, Column, Even, Odd };

// Header and footer slots of a section. Header is \header or \headerr
// (odd pages, or every page without \facingp), HeaderLeft even pages with
// \facingp, HeaderFirst the section's first page with \titlepg.
enum PartSlot { HeaderSlot, HeaderLeftSlot, HeaderFirstSlot, FooterSlot, FooterLeftSlot, FooterFirstSlot, SlotCount };

struct Section {
    SectionBreak breakKind = SectionBreak::Page;  // how the section starts
    bool titlePage = false;
    int headerY = -1, footerY = -1;  // twips from the paper's edge; -1: not given (720)
    // Null where the section has none of its own: the one of the section
    // before holds.
    std::array<std::shared_ptr<QTextDocument>, SlotCount> parts;
};

struct Note {
    bool endnote = false;
    QString mark;  // as its anchor shows it
    std::shared_ptr<QTextDocument> text;
};

struct Comment {
    QString initials, author;
    QByteArray date;  // \atndate as written (a packed date and time)
    std::shared_ptr<QTextDocument> text;
};

struct Shape {
    QByteArray words;  // the geometry's control words, as written
    std::vector<std::pair<QString, QString>> properties;  // \sn, \sv
    std::shared_ptr<QTextDocument> text;
    int left = 0, top = 0, right = 0, bottom = 0;  // twips
    bool fromPage = false, fromMargin = false;     // horizontal origin (else the column)
    bool belowPage = false, belowMargin = false;   // vertical origin (else the paragraph)
};

// Numbering of notes: \ftnnar and its kin.
enum class NoteNumbers { Arabic, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };
QString NoteMark(NoteNumbers style, int number);

class DocParts : public QObject {
    Q_OBJECT
public:
    explicit DocParts(QTextDocument* doc);

    bool facingPages = false;
    NoteNumbers footnoteNumbers = NoteNumbers::Arabic, endnoteNumbers = NoteNumbers::LowerRoman;
    int footnoteStart = 1, endnoteStart = 1;
    bool numbersGiven = false;  // the file set any of the four
    std::vector<Section> sections{Section{}};
    std::vector<Note> notes;
    std::vector<Comment> comments;
    std::vector<Shape> shapes;
    // The component's own footer stands in for the document's footers
    // (set before pages are counted or printed).
    bool ownFooter = false;

    // Anything beyond one section of defaults: what the writer and the
    // layout need to look at.
    bool Empty() const;
    bool HasHeadersOrFooters() const;
    bool HasNotes(bool endnotes) const;
    // The part that holds for a slot of a section (its own, or one before).
    const QTextDocument* PartFor(int section, PartSlot slot) const;
};

// The document's parts; made (empty) when it has none yet.
DocParts& PartsOf(QTextDocument& doc);
// Null when the document has none.
const DocParts* FindParts(const QTextDocument& doc);
DocParts* FindParts(QTextDocument& doc);
// Empties them (a new or freshly read document).
void ResetParts(QTextDocument& doc);

// The section a paragraph opens, or -1.
int SectionOpenedBy(const QTextBlock& block);
// A format without the anchor properties, for text typed after an anchor.
QTextCharFormat WithoutAnchor(QTextCharFormat format);
bool IsAnchor(const QTextCharFormat& format);

}  // namespace wordproc

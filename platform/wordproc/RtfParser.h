#pragma once
// Internal to the reader: the parser's state and its handlers.
#include <QColor>
#include <QList>
#include <QTextCursor>
#include <QTextOption>
#include <map>
#include <memory>
#include <vector>

#include "platform/wordproc/CodePages.h"
#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/DocParts.h"
#include "platform/wordproc/RtfReader.h"

namespace wordproc {

// Capture: the group's characters are a value (a comment's author, a
// field's instruction, a shape property); Shape: inside a text box, where
// only its own words and groups count.
enum class Dest { Normal, Skip, FontTable, ColorTable, Info, Title, Author, Capture, Shape };

// What a group completes when it closes.
enum class Role { None, Part, Note, Comment, ShapeText, Shape, Initials, CommentAuthor, CommentRef, CommentDate,
                  RangeStart, FieldInst, ShapeName, ShapeValue };

struct CharState {
    int font = -1;  // -1: the document's default font
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int vertical = 0;  // 1 superscript, -1 subscript
    int color = 0;
};

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;
    // 0 leaves the line height alone; otherwise a positive value is a minimum and a negative one a
    // fixed height, unless slmult is set.
    int sl = 0;
    bool slmult = false;
    bool keep = false, keepn = false, pagebb = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTab = QTextOption::LeftTab;
};

struct GroupState {
    Dest dest = Dest::Normal;
    CharState ch;
    ParaState para;
    int uc = 1;
    bool label = false;  // a list label (\listtext, \pntext): kept as text
    bool starred = false;      // \* opened the group and no word followed yet
    Dest beforeStar = Dest::Normal;
    int target = 0;            // the document the group's text goes into
    Role role = Role::None;
    int item = -1;             // the note, comment or shape being read
    QString pageField;         // the result of a page number field
};

// A range start's name, until the comment that names it claims it.
constexpr int RangeNameProperty = QTextFormat::UserProperty + 19;

// A document being written: the body, or a part while its group is open.
struct Target {
    explicit Target(QTextDocument* d) : doc(d), cursor(d) {}
    QTextDocument* doc;
    QTextCursor cursor;
    Role kind = Role::None;  // of the part: Part, Note, Comment, ShapeText
    int item = -1;
    bool paragraphPending = false;
    bool breakBefore = false;
    int sectionPending = -1;
    // anchors read between paragraphs: they open the next one
    std::vector<std::pair<QString, QTextCharFormat>> deferred;
};

class RtfParser {
public:
    RtfParser(const QByteArray& data, QTextDocument& doc);
    RtfInfo Run();

private:
    // tokens
    void ControlWord();
    void ControlSymbol(char c);
    void Word(const QByteArray& name, bool hasParam, int param);
    bool CodePageWord(const QByteArray& name, bool hasParam, int param);
    bool DestinationWord(const QByteArray& name);
    bool CharWord(const QByteArray& name, bool hasParam, int param);
    bool ParaWord(const QByteArray& name, bool hasParam, int param);
    bool SpecialWord(const QByteArray& name, bool hasParam, int param);
    void Char(QChar c);
    void Byte(unsigned char b, bool escaped);
    unsigned char HexEscape();
    void SkipFallbackByte(unsigned char b);
    void DropLead();
    CodePage& Page();
    int CodePageOf(int font) const;
    void OpenGroup();
    void CloseGroup();

    // parts (RtfReaderParts.cpp)
    bool PartWord(const QByteArray& name, bool hasParam, int param, bool starred);
    bool SectionWord(const QByteArray& name, bool hasParam, int param);
    bool ShapeWord(const QByteArray& name, bool hasParam, int param);
    QTextDocument* OpenTarget(std::shared_ptr<QTextDocument>& slot, Role kind, int item);
    void FinishTarget();
    void CloseRole(const GroupState& closing);
    void InsertAnchor(int target, const QString& text, const QTextCharFormat& format);
    void PlaceDeferred(Target& t);
    void ClaimRange(Target& t, const QString& name, int comment);
    QString NoteMarkOf(int note) const;
    void Capture(Role role);
    void FinishParts();

    // output
    void Flush();
    void EnsureParagraph();
    void EndParagraph();
    void EndRow();
    void ApplyParagraph();
    QTextCharFormat Format(const CharState& ch, bool label = false) const;
    bool SymbolFont(int font) const;
    bool DingbatFont(int font) const;
    QTextBlockFormat BlockFormat(const ParaState& p) const;
    void EndFontEntry();
    void EndColorEntry();

    GroupState& S() { return FStack.back(); }
    Target& T() { return FTargets[S().target]; }

    const QByteArray& FData;
    int FPos = 0;
    QTextDocument& FDoc;
    DocParts* FParts = nullptr;
    std::vector<Target> FTargets;  // the body first, then the parts being read
    std::vector<GroupState> FStack;
    int FSkip = 0;  // fallback characters still to skip after \u
    bool FSkipTrail = false;  // the byte skipped last began a two-byte character
    int FLead = -1;  // the first byte of a two-byte character, until its second
    QString FText;  // pending run
    bool FStarted = false;

    int FDefaultFont = 0;
    std::map<int, QString> FFonts;
    std::map<int, int> FCharsets;
    std::map<int, int> FFontPages;  // a font's \cpgN
    int FDocCodePage = AnsiCodePage;
    CodePages FPages;
    int FFontNum = 0;
    QString FFontName;
    std::vector<QColor> FColors;
    int FRed = 0, FGreen = 0, FBlue = 0;
    bool FColorSet = false;

    RtfInfo FInfo;

    QString FCapture;                     // a value being read
    QString FInitials, FAuthor;           // of the comment that follows
    QString FFieldInst;                   // of the field whose result follows
    QString FShapeName;                   // of the shape property whose value follows
    QString FCommentRef;                  // of the comment being read
    bool FOpenRanges = false;             // range starts that no comment has claimed yet
};

}  // namespace wordproc

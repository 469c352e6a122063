#pragma once
// Internal to the reader: the parser's state and its handlers.
#include <QColor>
#include <QList>
#include <QTextCursor>
#include <QTextOption>
#include <map>
#include <vector>

#include "platform/wordproc/CodePages.h"
#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/RtfReader.h"

namespace wordproc {

enum class Dest { Normal, Skip, FontTable, ColorTable, Info, Title, Author, Footer };

struct CharState {
    int font = -1;  // -1: the document's default font
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int color = 0;
};

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;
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

    const QByteArray& FData;
    int FPos = 0;
    QTextDocument& FDoc;
    QTextCursor FCursor;
    std::vector<GroupState> FStack;
    int FSkip = 0;  // fallback characters still to skip after \u
    bool FSkipTrail = false;  // the byte skipped last began a two-byte character
    int FLead = -1;  // the first byte of a two-byte character, until its second
    QString FText;  // pending run
    bool FParagraphPending = false;
    bool FBreakBefore = false;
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
    bool FFooterFormatTaken = false;
};

}  // namespace wordproc

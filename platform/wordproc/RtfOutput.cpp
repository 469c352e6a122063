// The reader's side that writes into the document.
#include <QTextBlock>
#include <QTextDocument>

#include "platform/wordproc/RtfParser.h"

namespace wordproc {

// A font of pictures rather than letters (its own character set).
bool RtfParser::SymbolFont(int font) const
{
    const int number = font < 0 ? FDefaultFont : font;
    if (const auto cs = FCharsets.find(number); cs != FCharsets.end() && cs->second == 2)
        return true;
    const auto it = FFonts.find(number);
    return it != FFonts.end() && PictureFontName(it->second);
}

// A picture font whose letters are pictures too.
bool RtfParser::DingbatFont(int font) const
{
    const auto it = FFonts.find(font < 0 ? FDefaultFont : font);
    return it != FFonts.end() && DingbatFontName(it->second);
}

// A label's bullet in a picture font is shown as the Unicode character
// that looks like it, in the document's font.
QTextCharFormat RtfParser::Format(const CharState& ch, bool label) const
{
    int font = ch.font < 0 ? FDefaultFont : ch.font;
    if (!FFonts.count(font) || (label && SymbolFont(font)))
        font = FDefaultFont;
    QString family = DefaultFontName();
    if (const auto it = FFonts.find(font); it != FFonts.end() && !(label && SymbolFont(font)))
        family = it->second;
    QTextCharFormat f = PlainFormat(family, (ch.halfPoints > 0 ? ch.halfPoints : DefaultHalfPoints) / 2.0);
    if (ch.bold)
        f.setFontWeight(QFont::Bold);
    f.setFontItalic(ch.italic);
    f.setFontUnderline(ch.underline);
    f.setFontStrikeOut(ch.strike);
    if (ch.vertical != 0)
        f.setVerticalAlignment(ch.vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    if (!FStack.back().pageField.isEmpty())
        f.setProperty(PageFieldProperty, FStack.back().pageField);
    if (ch.color > 0 && ch.color < static_cast<int>(FColors.size()) && FColors[ch.color].isValid())
        f.setForeground(FColors[ch.color]);
    return f;
}

QTextBlockFormat RtfParser::BlockFormat(const ParaState& p) const
{
    QTextBlockFormat b;
    b.setAlignment(p.align);
    // indents leave a line some room, and reach at most into the margins
    const int room = TextWidthTw - MinLineTw;
    const int li = qMin(p.li, room - qMax(0, p.ri));
    const int ri = qMin(p.ri, room - li);
    const int fi = qBound(-MarginTw - li, p.fi, room - li - ri);
    b.setLeftMargin(TwipsToPx(li));
    b.setRightMargin(TwipsToPx(ri));
    b.setTextIndent(TwipsToPx(fi));
    b.setTopMargin(TwipsToPx(p.sb));
    b.setBottomMargin(TwipsToPx(p.sa));
    if (p.sl != 0) {
        if (p.slmult)
            b.setLineHeight(qMin(qAbs(p.sl), 240 * MaxLineMultiple) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.sl > 0)
            b.setLineHeight(TwipsToPx(p.sl), QTextBlockFormat::MinimumHeight);
        else
            b.setLineHeight(TwipsToPx(-p.sl), QTextBlockFormat::FixedHeight);
    }
    if (!p.tabs.isEmpty())
        b.setTabPositions(p.tabs);
    if (p.keep)
        b.setProperty(KeepProperty, true);
    if (p.keepn)
        b.setProperty(KeepNextProperty, true);
    if (p.pagebb)
        b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return b;
}

void RtfParser::EnsureParagraph()
{
    Target& t = T();
    if (!t.paragraphPending)
        return;
    t.cursor.insertBlock();
    t.paragraphPending = false;
    for (const auto& [text, format] : t.deferred)
        t.cursor.insertText(text, format);
    t.deferred.clear();
}

void RtfParser::Flush()
{
    if (FText.isEmpty())
        return;
    EnsureParagraph();
    T().cursor.insertText(FText, Format(S().ch, S().label));
    FText.clear();
}

// Gives the paragraph that holds the cursor the formats in force.
void RtfParser::ApplyParagraph()
{
    Target& t = T();
    QTextBlockFormat b = BlockFormat(S().para);
    if (t.breakBefore)
        b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    t.breakBefore = false;
    if (t.sectionPending > 0)
        b.setProperty(SectionProperty, t.sectionPending);
    t.sectionPending = -1;
    t.cursor.setBlockFormat(b);
    t.cursor.setBlockCharFormat(Format(S().ch));
}

// The paragraph's own break is written only when more follows, so the
// final \par of a file ends the last paragraph rather than adding one.
void RtfParser::EndParagraph()
{
    Flush();
    EnsureParagraph();
    ApplyParagraph();
    T().paragraphPending = true;
}

void RtfParser::EndRow()
{
    Flush();
    Target& t = T();
    if (!t.paragraphPending) {
        const QString text = t.cursor.block().text();
        if (text.endsWith(QLatin1Char('\t')))
            t.cursor.deletePreviousChar();
    }
    EndParagraph();
}

}  // namespace wordproc

// The component's caret, selection and editing.
#include <QTextBlock>
#include <QTextDocument>

#include "platform/base/Codec.h"
#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/DocParts.h"
#include "platform/wordproc/MemoWriter.h"

// A fresh cursor replaces the old one, so the selection goes. The position is held to 0 ..
// characterCount() - 1, because the count includes the last paragraph's mark and no cursor can
// stand behind that. FCurrent is read anew, so formatting set but not yet typed into the text is
// dropped.
void TMemoWriter::ResetCaret(int position)
{
    FCursor = QTextCursor(FDoc.get());
    FCursor.setPosition(qBound(0, position, FDoc->characterCount() - 1));
    TakeFormatAtCaret();
}

// The formatting in force at the caret: that of the character before it,
// or of the first character at the start of a paragraph.
void TMemoWriter::TakeFormatAtCaret()
{
    QTextCursor c(FDoc.get());
    c.setPosition(FCursor.position());
    FCurrent = wordproc::WithoutAnchor(c.charFormat());
    // FCurrent is given a family and a size even where the character names none, so text inserted
    // with it does not depend on the document's default font.
    if (!FCurrent.hasProperty(QTextFormat::FontFamilies))
        FCurrent.setFontFamilies(QStringList{wordproc::DefaultFontName()});
    if (!FCurrent.hasProperty(QTextFormat::FontPointSize))
        FCurrent.setFontPointSize(wordproc::DefaultHalfPoints / 2.0);
}

void TMemoWriter::MoveToStart()
{
    ResetCaret(0);
}

void TMemoWriter::MoveToEnd()
{
    ResetCaret(FDoc->characterCount() - 1);
}

int TMemoWriter::CaretPosition() const
{
    return FCursor.position();
}

// Goes through the paragraphs from the caret's to the last (or first) without wrapping round. When
// nothing matches, caret, selection and FCurrent stay as they were.
bool TMemoWriter::FindText(const std::string& text, bool backward)
{
    const QString needle = vcl::ToQ(text);
    if (needle.isEmpty())
        return false;
    const int caret = FCursor.position();
    QTextBlock block = FDoc->findBlock(caret);
    while (block.isValid()) {
        const QString para = block.text();
        // Negative in paragraphs after the caret's, which are searched from their start; beyond
        // the text in paragraphs before it, which are searched from their end. A backward match in
        // the caret's own paragraph must end at or before the caret: at offset 5 a needle of 2 may
        // start at 3 at the latest.
        const int offset = caret - block.position();
        int at;
        if (!backward)
            at = para.indexOf(needle, qMax(0, offset), Qt::CaseInsensitive);
        else if (offset >= 0 && offset < para.size())
            at = offset >= needle.size() ? para.lastIndexOf(needle, offset - needle.size(), Qt::CaseInsensitive) : -1;
        else
            at = para.lastIndexOf(needle, -1, Qt::CaseInsensitive);
        if (at >= 0) {
            const int start = block.position() + at;
            ResetCaret(start + 1);  // the match's own formatting
            FCursor.setPosition(start);
            FCursor.setPosition(start + needle.size(), QTextCursor::KeepAnchor);
            return true;
        }
        block = backward ? block.previous() : block.next();
    }
    return false;
}

void TMemoWriter::SetSelStart(int position)
{
    ResetCaret(position);
}

int TMemoWriter::SelStart() const
{
    return FCursor.selectionStart();
}

int TMemoWriter::SelLength() const
{
    return FCursor.selectionEnd() - FCursor.selectionStart();
}

void TMemoWriter::SetSelLength(int length)
{
    // The selection runs forward from the caret, not from the old selection's start:
    // SetSelStart(5), then SetSelLength(3), puts the anchor at 5 and the caret at 8. FCurrent is
    // not read again.
    const int start = FCursor.position();
    FCursor.clearSelection();
    if (length > 0)
        FCursor.setPosition(qMin(start + length, FDoc->characterCount() - 1), QTextCursor::KeepAnchor);
}

// Deleting keeps the deleted character's formatting for the text typed
// next, so a value typed over a tag takes the tag's formatting.
void TMemoWriter::Backspace()
{
    if (FCursor.hasSelection()) {
        // As if deleted one by one from the end: the formatting is that
        // of the first selected character that is not a paragraph mark.
        const int end = FCursor.selectionEnd();
        // A cursor reads the format of the character before it, so start + 1 stands for the first
        // selected character.
        int after = FCursor.selectionStart() + 1;
        // A position that begins a paragraph has a paragraph mark before it. In "ab", mark, "cd"
        // with 2 to 5 selected, 3 is skipped and 4 reads the "c". With nothing but marks selected,
        // FCurrent stays.
        while (after <= end && FDoc->findBlock(after).position() == after)
            ++after;
        if (after <= end) {
            QTextCursor c(FDoc.get());
            c.setPosition(after);
            FCurrent = wordproc::WithoutAnchor(c.charFormat());
        }
        FCursor.removeSelectedText();
        return;
    }
    const int pos = FCursor.position();
    if (pos == 0)
        return;
    // At a paragraph's start the deletion joins two paragraphs, and FCurrent stays. Otherwise the
    // format must be read before the character is gone.
    const bool paragraphMark = FDoc->findBlock(pos).position() == pos;
    if (!paragraphMark) {
        QTextCursor c(FDoc.get());
        c.setPosition(pos);
        FCurrent = wordproc::WithoutAnchor(c.charFormat());
    }
    FCursor.deletePreviousChar();
}

void TMemoWriter::InsertPiece(const QString& piece)
{
    if (piece.isEmpty())
        return;
    if (!InsertMode) {
        const QTextBlock block = FCursor.block();
        // The paragraph's length counts its mark, hence the - 1: overwriting stops there and never
        // joins paragraphs. With 3 characters left, a piece of 5 replaces them and lengthens the
        // paragraph by 2.
        const int left = block.position() + block.length() - 1 - FCursor.position();
        if (const int n = qMin<int>(left, piece.size()); n > 0) {
            FCursor.setPosition(FCursor.position() + n, QTextCursor::KeepAnchor);
            FCursor.removeSelectedText();
        }
    }
    FCursor.insertText(piece, FCurrent);
}

void TMemoWriter::InsertText(const std::string& text)
{
    // Inserting through a cursor with a selection would replace the selected text; here it stays,
    // and the new text goes in at the caret.
    if (FCursor.hasSelection())
        FCursor.clearSelection();
    const QString all = vcl::ToQ(text);
    QString piece;
    for (int i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < all.size() && all[i + 1] == QLatin1Char('\n'))
                ++i;
            InsertPiece(piece);
            piece.clear();
            InsertParagraph();
        } else if (c >= QLatin1Char(' ') || c == QLatin1Char('\t')) {
            piece += c;
        }
    }
    InsertPiece(piece);
}

void TMemoWriter::InsertParagraph()
{
    if (FCursor.hasSelection())
        FCursor.clearSelection();
    QTextBlockFormat next = FCursor.blockFormat();
    // The new paragraph copies the current one's format, but a page break in it must not be
    // repeated.
    next.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    FCursor.insertBlock(next, FCurrent);
}

namespace {

// An empty paragraph takes the formatting typed into it.
void FollowEmptyBlock(QTextCursor& cursor, const QTextCharFormat& format)
{
    if (cursor.block().length() <= 1)
        cursor.setBlockCharFormat(format);
}

}  // namespace

// Like the size and style setters, changes the format for the next insert, not text already there
// or selected.
void TMemoWriter::SetFontName(const std::string& name)
{
    FCurrent.setFontFamilies(QStringList{vcl::ToQ(name)});
    FollowEmptyBlock(FCursor, FCurrent);
}

void TMemoWriter::SetFontSize(int points)
{
    FCurrent.setFontPointSize(points > 0 ? points : wordproc::DefaultHalfPoints / 2);
    FollowEmptyBlock(FCursor, FCurrent);
}

void TMemoWriter::SetFontStyle(TMwpFontStyles style)
{
    // The set replaces all four styles: a bit not given turns its style off.
    FCurrent.setFontWeight(style & wordproc::fsBold ? QFont::Bold : QFont::Normal);
    FCurrent.setFontItalic(style & wordproc::fsItalic);
    FCurrent.setFontUnderline(style & wordproc::fsUnderline);
    FCurrent.setFontStrikeOut(style & wordproc::fsStrikeOut);
    FollowEmptyBlock(FCursor, FCurrent);
}

void TMemoWriter::SetParagraphAlignment(TUdcAlignment alignment)
{
    // Holds nothing but the alignment, so the merge leaves the paragraphs' other settings alone.
    QTextBlockFormat f;
    switch (alignment) {
    case ualCenter: f.setAlignment(Qt::AlignHCenter); break;
    case ualRightJustify: f.setAlignment(Qt::AlignRight); break;
    case ualJustify: f.setAlignment(Qt::AlignJustify); break;
    case ualLeftJustify: f.setAlignment(Qt::AlignLeft); break;
    }
    FCursor.mergeBlockFormat(f);
}

// The text-file editor as a visible control: word wrap, margins, keys.
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/entry/TextFileEditor.h"

void TOvcTextFileEditor::SetWordWrap(bool on)
{
    FWordWrap = on;
    UpdateWrap();
}

void TOvcTextFileEditor::SetWrapColumn(int column)
{
    FWrapColumn = qMax(1, column);
    UpdateWrap();
}

void TOvcTextFileEditor::SetLeftMargin(int px)
{
    FLeftMargin = qMax(0, px);
    QTextFrameFormat root = document()->rootFrame()->frameFormat();
    root.setLeftMargin(FLeftMargin);
    document()->rootFrame()->setFrameFormat(root);
    UpdateWrap();
}

void TOvcTextFileEditor::SetRightMargin(int px)
{
    FRightMargin = qMax(0, px);
    QTextFrameFormat root = document()->rootFrame()->frameFormat();
    root.setRightMargin(FRightMargin);
    document()->rootFrame()->setFrameFormat(root);
    UpdateWrap();
}

// Wraps at the wrap column or at the window's edge, whichever comes first.
double TOvcTextFileEditor::TextWidth() const
{
    if (!FWordWrap)
        return 0;
    const QFontMetricsF metrics(document()->defaultFont());
    double width = metrics.horizontalAdvance(QString(FWrapColumn, QLatin1Char('M'))) + 0.5;
    if (isVisible())
        width = qMin(width, double(viewport()->width() - FLeftMargin - FRightMargin));
    return qMax(width, metrics.horizontalAdvance(QLatin1Char('M')) + 0.5);
}

void TOvcTextFileEditor::UpdateWrap()
{
    const double width = TextWidth();
    if (width <= 0) {
        setLineWrapMode(QTextEdit::NoWrap);
        return;
    }
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(qCeil(width) + FLeftMargin + FRightMargin);
}

std::vector<int> TOvcTextFileEditor::DisplayLines() const
{
    std::vector<int> lines;
    const double width = TextWidth();
    QTextOption option;
    option.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (width <= 0 || b.length() <= 1) {
            lines.push_back(b.length() - 1);
            continue;
        }
        QTextLayout layout(b.text(), document()->defaultFont());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.push_back(line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

int TOvcTextFileEditor::LineCount() const
{
    if (!FWordWrap)
        return ParaCount();
    return static_cast<int>(DisplayLines().size());
}

int TOvcTextFileEditor::LineLength(int line) const
{
    if (!FWordWrap)
        return ParaLength(line);
    const std::vector<int> lines = DisplayLines();
    return line >= 1 && line <= static_cast<int>(lines.size()) ? lines[line - 1] : 0;
}

void TOvcTextFileEditor::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        textCursor().insertBlock();  // always a new paragraph, never a line break
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool typing = !text.isEmpty() && text[0].isPrint();
    if (typing && !textCursor().hasSelection() && textCursor().block().length() - 1 >= MaxParaLength) {
        event->accept();  // the paragraph is full
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TOvcTextFileEditor::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    UpdateWrap();
}

// Pasted text keeps its paragraphs, each cut to the paragraph limit; the
// first joins the text before the caret, the last the text after it.
void TOvcTextFileEditor::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    const int before = cursor.positionInBlock();
    const int after = cursor.block().length() - 1 - before;
    QStringList paras = source->text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (int i = 0; i < paras.size(); ++i) {
        const int room = MaxParaLength - (i == 0 ? before : 0) - (i == paras.size() - 1 ? after : 0);
        paras[i].truncate(qMax(0, room));
    }
    cursor.insertText(paras.join(QLatin1Char('\n')));
    setTextCursor(cursor);
}

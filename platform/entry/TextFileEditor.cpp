#include "platform/entry/TextFileEditor.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/winpath/WholeFile.h"
#include "platform/winpath/WinPath.h"

namespace {

// Splits at CR LF, LF or CR; a break at the very end starts no line.
std::vector<std::string> SplitLines(const QByteArray& data)
{
    std::vector<std::string> lines;
    std::string line;
    for (int i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

}  // namespace

TOvcTextFileEditor::TOvcTextFileEditor(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setOverwriteMode(false);
    setUndoRedoEnabled(false);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(10);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    document()->setDefaultFont(font);
    document()->setDocumentMargin(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SetLeftMargin(FLeftMargin);
    SetRightMargin(FRightMargin);
    UpdateWrap();
}

void TOvcTextFileEditor::SetParagraphs(const QString& text)
{
    setPlainText(text);
    QTextFrameFormat root = document()->rootFrame()->frameFormat();
    root.setLeftMargin(FLeftMargin);
    root.setRightMargin(FRightMargin);
    document()->rootFrame()->setFrameFormat(root);
}

void TOvcTextFileEditor::LoadFromFile(const std::string& fileName)
{
    const QByteArray data = winpath::ReadWholeFile(fileName);
    QString text;
    for (std::string& line : SplitLines(data)) {
        if (line.size() > MaxParaLength)
            line.resize(MaxParaLength);
        if (FTrimWhiteSpace)
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.pop_back();
        text += vcl::ToQ(line);
        text += QLatin1Char('\n');  // each line ends; the last empty paragraph follows
    }
    SetParagraphs(text);
    FFileName = fileName;
    FOpen = true;
}

void TOvcTextFileEditor::SaveToFile(const std::string& fileName)
{
    QByteArray out;
    const int count = ParaCount();
    for (int n = 1; n <= count; ++n) {
        const std::string para = GetPara(n);
        if (n == count && para.empty())
            break;
        out += QByteArray::fromStdString(para);
        out += "\r\n";
    }
    winpath::WriteWholeFile(fileName, out);
}

void TOvcTextFileEditor::Clear()
{
    SetParagraphs(QString());
}

int TOvcTextFileEditor::ParaCount() const
{
    return document()->blockCount();
}

int TOvcTextFileEditor::ParaLength(int para) const
{
    const QTextBlock b = document()->findBlockByNumber(para - 1);
    return para >= 1 && b.isValid() ? b.length() - 1 : 0;
}

std::string TOvcTextFileEditor::GetPara(int para) const
{
    const QTextBlock b = document()->findBlockByNumber(para - 1);
    if (para < 1 || !b.isValid())
        return std::string();
    QString text = b.text();
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    return vcl::FromQ(text);
}

void TOvcTextFileEditor::NewFile(const std::string& fileName)
{
    Clear();
    FFileName = fileName;
    FOpen = false;
}

void TOvcTextFileEditor::SetIsOpen(bool open)
{
    if (FFileName.empty() || open == FOpen)
        return;
    if (open)
        LoadFromFile(FFileName);
    else
        FOpen = false;
}

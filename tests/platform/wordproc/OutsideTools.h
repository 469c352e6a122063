#pragma once
// Outside programs that check our files: LibreOffice and the PDF tools.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QUrl>
#include <QStringList>
#include <vector>

#include "support/LibreOffice.h"
#include "support/TempDir.h"

namespace wptest {

// Runs a program; the standard output, or a null string when it failed.
inline QString RunTool(const QString& program, const QStringList& args, int timeoutMs = 180000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return QString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    return out.isNull() ? QStringLiteral("") : out;
}

// LibreOffice converts a file into `format` ("pdf", "rtf", "txt:Text (encoded):UTF8"),
// with a profile folder of its own; the output's path, or empty on failure.
inline QString Soffice(const testsupport::TempDir& dir, const QString& input, const QString& format)
{
    return testsupport::ConvertWithLibreOffice({input}, format, dir.file(QStringLiteral("lo-out"))).front();
}

inline int PdfPages(const QString& pdf)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of one page (1-based) or of all pages (0).
inline QString PdfText(const QString& pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return RunTool(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

// The box of the first occurrence of a word on the first page, in points
// from the top-left corner; a null rectangle when it is not there.
inline QRectF PdfWordBox(const QString& pdf, const QString& word)
{
    const QString boxes = RunTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                   QStringLiteral("1"), pdf, QStringLiteral("-")});
    const QRegularExpression re(
        QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">")
        + QRegularExpression::escape(word) + QStringLiteral("<"));
    const QRegularExpressionMatch m = re.match(boxes);
    if (!m.hasMatch())
        return QRectF();
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

// Lines with every run of blanks made one blank, trimmed, BOM dropped.
inline std::vector<QString> NormalizedLines(QString text)
{
    text.remove(QChar(0xFEFF));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::vector<QString> out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.replace(QRegularExpression(QStringLiteral("[\\s\\x{00A0}\\x{2000}-\\x{200A}]+")), QStringLiteral(" "));
        out.push_back(line.trimmed());
    }
    while (!out.empty() && out.back().isEmpty())
        out.pop_back();
    return out;
}

// Lines as UTF-8, which test failures print readably.
inline std::vector<std::string> Utf8(const std::vector<QString>& lines)
{
    std::vector<std::string> out;
    for (const QString& line : lines)
        out.push_back(line.toStdString());
    return out;
}

// The words of lines, in order: for texts whose line breaks differ where
// the words do not (a table's cells, which Writer puts on lines of their own).
inline std::vector<QString> Words(const std::vector<QString>& lines)
{
    std::vector<QString> out;
    for (const QString& line : lines)
        for (const QString& w : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            out.push_back(w);
    return out;
}

// Writer's plain text of each file, as normalised lines, in one run of
// LibreOffice into outDir (files of one run need names of their own).
inline std::vector<std::vector<QString>> WriterLines(const QStringList& files, const QString& outDir)
{
    std::vector<std::vector<QString>> out;
    for (const QString& txt : testsupport::ConvertWithLibreOffice(files, QStringLiteral("txt:Text (encoded):UTF8"), outDir)) {
        QFile f(txt);
        if (txt.isEmpty() || !f.open(QIODevice::ReadOnly))
            out.push_back({QStringLiteral("<LibreOffice gave no text>")});
        else
            out.push_back(NormalizedLines(QString::fromUtf8(f.readAll())));
    }
    return out;
}

}  // namespace wptest

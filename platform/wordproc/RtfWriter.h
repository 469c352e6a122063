#pragma once
// Our RTF writer: a complete RTF 1.x document from a QTextDocument, on the
// component's fixed page.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace wordproc {

struct RtfFooterOut {
    QString text;              // empty: no footer
    QString fontName = QStringLiteral("Arial");
    int points = 8;
    bool bold = false, italic = false, underline = false;
    int distanceTw = 576;      // from the bottom edge
    bool onFirst = true;
};

struct RtfDocInfo {
    QString title;
    QString author;
    RtfFooterOut footer;
};

QByteArray WriteRtf(const QTextDocument& doc, const RtfDocInfo& info);

// One text as RTF: \\, \{, \}, \tab, \line, \'hh for Windows-1252 and \uN?
// for the rest.
QByteArray EscapeRtfText(const QString& text);

}  // namespace wordproc

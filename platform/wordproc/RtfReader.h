#pragma once
// Our RTF reader: builds a QTextDocument from RTF bytes. It reads as far as
// the bytes allow; damaged input never stops it (unbalanced braces, a
// truncated file, unknown control words).
#include <QByteArray>
#include <QString>
#include <QTextCharFormat>

class QTextDocument;

namespace wordproc {

struct RtfFooter {
    bool present = false;
    QString text;
    QTextCharFormat format;
    int distanceTw = -1;   // from the bottom edge, -1 when not given
    bool titlePage = false; // first page has a footer of its own
};

struct RtfInfo {
    QString title;
    QString author;
    RtfFooter footer;
};

// True when the bytes start (after blanks) with "{\rtf".
bool LooksLikeRtf(const QByteArray& data);

// Replaces the document's content with the RTF's.
RtfInfo ReadRtf(const QByteArray& data, QTextDocument& doc);

// Replaces the content with Windows-1252 text, one paragraph a line.
void ReadPlainText(const QByteArray& data, QTextDocument& doc);

}  // namespace wordproc

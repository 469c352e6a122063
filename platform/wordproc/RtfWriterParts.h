#pragma once
// Internal to the writer: the font and colour tables, paragraphs, and the
// document's parts (sections, headers and footers, notes, comments, text
// boxes) as RTF.
#include <QByteArray>
#include <QRgb>
#include <QString>
#include <QTextCharFormat>
#include <set>
#include <vector>

#include "platform/wordproc/DocParts.h"
#include "platform/wordproc/RtfWriter.h"

class QTextBlock;
class QTextDocument;

namespace wordproc {

QByteArray Num(const char* word, long long value);

// The tables that runs refer to by number, in order of first use.
class Tables {
public:
    Tables();
    int Font(const QString& name);
    int Color(const QTextCharFormat& f);
    QByteArray FontTable() const;
    QByteArray ColorTable() const;

private:
    std::vector<QString> FFonts;
    std::vector<QRgb> FColors;
};

QByteArray CharProps(const QTextCharFormat& f, Tables& tables);

// What a paragraph's anchors write.
struct Output {
    Tables& tables;
    const DocParts* parts = nullptr;
    std::set<int> rangedComments;  // comments whose range start is in the text
};

// One paragraph, ended by `ending` (\par, \sect, or nothing).
QByteArray Paragraph(const QTextBlock& block, Output& out, const char* ending = "\\par");
// A part's paragraphs; the last one ends with \par only when asked.
QByteArray PartText(const QTextDocument& doc, Output& out, bool finalPar);
// An anchor's RTF: a note, a comment (or its range's start), a text box,
// a page number field, a note's own mark.
QByteArray AnchorText(const QTextCharFormat& f, const QString& text, Output& out);
bool WritesAsGroup(const QTextCharFormat& f);

// The words and groups that open a section: for the first one what
// follows the page setup, for the others what follows \sect. The
// program's footer, when given, stands in for the document's footers.
QByteArray SectionStart(int section, Output& out, const RtfFooterOut* own);
// Document-wide words (facing pages, note numbering).
QByteArray DocumentWords(const DocParts* parts);

}  // namespace wordproc

#include "platform/wordproc/PageFonts.h"

#include <QTextDocument>
#include <cctype>

#include "platform/wordproc/PageFlow.h"
#include "platform/wordproc/RtfReader.h"

namespace wordproc {

namespace {

// The printable ASCII characters that RTF takes as they stand, with or
// without the letters.
QByteArray Printable(bool letters)
{
    QByteArray text;
    for (char c = 0x20; c < 0x7F; ++c)
        if (c != '\\' && c != '{' && c != '}' && (letters || !std::isalpha(static_cast<unsigned char>(c))))
            text += c;
    return text;
}

// The printable characters of Windows-1252 that documents meet most.
QByteArray Sample()
{
    return Printable(true) + "\\'a7\\'a9\\'ae\\'b0\\'bd\\'e9\\'fc\\'96\\'97\\'91\\'92\\'93\\'94\\'85";
}

// A document in the families that documents and cover blocks use, in
// every style, at the sizes of body text, headings, notices and footers,
// read as every document is read, so that its fonts are theirs.
QByteArray Document()
{
    const QByteArray sample = Sample();
    // A paragraph of figures and signs alone (a blank or signature line of
    // underscores) is shaped as text of no script, which the shaper plans
    // apart from its face's Latin text.
    const QByteArray noScript = Printable(false);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                     "{\\f1\\fswiss\\fcharset0 Arial;}}";
    for (const char* font : {"\\f0", "\\f1"})
        for (const int halfPoints : {16, 18, 22, 24, 32})
            for (const char* style : {"", "\\b", "\\i", "\\b\\i"})
                rtf += QByteArray("\\pard\\qj\\sa120\\tx720 ") + font + "\\fs" + QByteArray::number(halfPoints) +
                       style + " " + sample + "\\tab " + sample + "\\par " + noScript + "\\b0\\i0\\par\n";
    return rtf + "}";
}

}  // namespace

void LoadPageFonts()
{
    // The document laid out on its pages once, as a page count lays one
    // out (the layout's device, fontconfig's matches, the faces on the
    // device, their line measures); the flow is then kept for the rest of
    // the run (never freed: the fonts go before static objects would), as
    // its lines hold the faces, which the font cache lets go of within
    // seconds once nothing holds them.
    static PageFlow* kept = nullptr;
    if (kept)
        return;
    QTextDocument doc;
    ReadRtf(Document(), doc);
    kept = new PageFlow(doc);
    kept->pageCount();
}

}  // namespace wordproc

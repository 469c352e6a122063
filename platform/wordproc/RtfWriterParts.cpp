// The writer's parts: sections with their headers and footers, notes,
// comments, text boxes and page number fields, written the way other word
// processors write them, so that they read them back as parts.
#include <QTextBlock>
#include <QTextDocument>

#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/RtfWriterParts.h"

namespace wordproc {

namespace {

const char* const SlotWords[SlotCount] = {"\\header", "\\headerl", "\\headerf", "\\footer", "\\footerl", "\\footerf"};

QByteArray NumberWords(const char* prefix, NoteNumbers style)
{
    static const char* const names[] = {"nar", "nalc", "nauc", "nrlc", "nruc"};
    return QByteArray(prefix) + names[static_cast<int>(style)];
}

QByteArray Group(const char* word, const QString& text)
{
    return QByteArray("{\\*") + word + " " + EscapeRtfText(text) + "}";
}

QByteArray NoteText(const QTextCharFormat& f, Output& out)
{
    const int id = f.intProperty(NoteProperty);
    if (!out.parts || id < 0 || id >= static_cast<int>(out.parts->notes.size()))
        return QByteArray();
    const Note& note = out.parts->notes[id];
    QByteArray rtf = "{" + CharProps(f, out.tables) + "\\chftn}{\\footnote";
    if (note.endnote)
        rtf += "\\ftnalt";
    return rtf + (note.text ? PartText(*note.text, out, false) : QByteArray()) + "}";
}

QByteArray CommentText(const QTextCharFormat& f, Output& out)
{
    if (f.hasProperty(CommentStartProperty))
        return "{\\*\\atrfstart " + QByteArray::number(f.intProperty(CommentStartProperty)) + "}";
    const int id = f.intProperty(CommentProperty);
    if (!out.parts || id < 0 || id >= static_cast<int>(out.parts->comments.size()))
        return QByteArray();
    const Comment& c = out.parts->comments[id];
    const bool ranged = out.rangedComments.count(id) > 0;
    const QByteArray ref = QByteArray::number(id);
    QByteArray rtf = ranged ? "{\\*\\atrfend " + ref + "}" : QByteArray();
    rtf += Group("\\atnid", c.initials) + Group("\\atnauthor", c.author) + "\\chatn{\\*\\annotation";
    if (ranged)
        rtf += "{\\*\\atnref " + ref + "}";
    if (!c.date.isEmpty())
        rtf += "{\\*\\atndate " + c.date + "}";
    return rtf + (c.text ? PartText(*c.text, out, false) : QByteArray()) + "}";
}

QByteArray ShapeText(const QTextCharFormat& f, Output& out)
{
    const int id = f.intProperty(ShapeProperty);
    if (!out.parts || id < 0 || id >= static_cast<int>(out.parts->shapes.size()))
        return QByteArray();
    const Shape& s = out.parts->shapes[id];
    QByteArray rtf = "{\\shp{\\*\\shpinst" + s.words;
    for (const auto& [name, value] : s.properties)
        rtf += "{\\sp{\\sn " + EscapeRtfText(name) + "}{\\sv " + EscapeRtfText(value) + "}}";
    if (s.text)
        rtf += "{\\shptxt" + PartText(*s.text, out, false) + "}";
    return rtf + "}}";
}

}  // namespace

bool WritesAsGroup(const QTextCharFormat& f)
{
    return IsAnchor(f) || f.hasProperty(NoteMarkProperty) || f.hasProperty(PageFieldProperty);
}

QByteArray AnchorText(const QTextCharFormat& f, const QString& text, Output& out)
{
    if (f.hasProperty(NoteProperty))
        return NoteText(f, out);
    if (f.hasProperty(CommentProperty) || f.hasProperty(CommentStartProperty))
        return CommentText(f, out);
    if (f.hasProperty(ShapeProperty))
        return ShapeText(f, out);
    if (f.hasProperty(NoteMarkProperty))
        return "{" + CharProps(f, out.tables) + "\\chftn}";
    // a page number field, its last result kept for readers without fields
    return "{\\field{\\*\\fldinst " + EscapeRtfText(f.stringProperty(PageFieldProperty)) + "}{\\fldrslt "
           + CharProps(f, out.tables) + " " + EscapeRtfText(text) + "}}";
}

QByteArray PartText(const QTextDocument& doc, Output& out, bool finalPar)
{
    QByteArray rtf;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const bool last = !b.next().isValid();
        rtf += Paragraph(b, out, last && !finalPar ? "" : "\\par");
    }
    return rtf;
}

QByteArray DocumentWords(const DocParts* parts)
{
    QByteArray out;
    if (parts && parts->facingPages)
        out += "\\facingp";
    if (parts && parts->numbersGiven)
        out += NumberWords("\\ftn", parts->footnoteNumbers) + Num("\\ftnstart", parts->footnoteStart)
               + NumberWords("\\aftn", parts->endnoteNumbers) + Num("\\aftnstart", parts->endnoteStart);
    return out;
}

// The program's footer is written as it always was: a footer of one
// line, and an empty first-page footer when it leaves out the first page.
QByteArray SectionStart(int index, Output& out, const RtfFooterOut* own)
{
    static const Section defaults;
    const Section& s = out.parts ? out.parts->sections[index] : defaults;
    QByteArray words;
    if (index > 0) {
        static const char* const breaks[] = {"", "\\sbknone", "\\sbkcol", "\\sbkeven", "\\sbkodd"};
        words += QByteArray("\\sectd") + breaks[static_cast<int>(s.breakKind)];
    }
    if (s.headerY >= 0)
        words += Num("\\headery", s.headerY);
    if (own && index == 0)
        words += Num("\\footery", own->distanceTw);
    else if (s.footerY >= 0)
        words += Num("\\footery", s.footerY);
    const bool titlePage = s.titlePage || (own && !own->onFirst && index == 0);
    if (titlePage)
        words += "\\titlepg";
    QByteArray groups;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const bool footer = slot >= FooterSlot;
        if (own && footer) {
            if (index > 0)
                continue;  // the first section's footer holds on
            if (slot == FooterLeftSlot && !(out.parts && out.parts->facingPages))
                continue;
            if (slot == FooterFirstSlot && !titlePage)
                continue;
            QTextCharFormat format = PlainFormat(own->fontName, own->points);
            if (own->bold)
                format.setFontWeight(QFont::Bold);
            format.setFontItalic(own->italic);
            format.setFontUnderline(own->underline);
            const bool empty = slot == FooterFirstSlot && !own->onFirst;
            groups += QByteArray("{") + SlotWords[slot]
                      + (empty ? QByteArray("\\pard\\plain") : "\\pard " + CharProps(format, out.tables) + " " + EscapeRtfText(own->text))
                      + "\\par}\r\n";
            continue;
        }
        if (const QTextDocument* part = s.parts[slot].get())
            groups += QByteArray("{") + SlotWords[slot] + PartText(*part, out, true) + "}\r\n";
    }
    return words + "\r\n" + groups;
}

}  // namespace wordproc

#include "platform/wordproc/DocParts.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

namespace wordproc {

namespace {

QString Roman(int n)
{
    static const std::pair<int, const char*> digits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                                         {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                                                         {5, "v"},    {4, "iv"},   {1, "i"}};
    QString out;
    for (const auto& [value, text] : digits)
        for (; n >= value; n -= value)
            out += QLatin1String(text);
    return out;
}

QString Letters(int n)
{
    // a, b, ... z, aa, bb, ... as word processors count
    const QChar letter(u'a' + (n - 1) % 26);
    return QString((n - 1) / 26 + 1, letter);
}

}  // namespace

QString NoteMark(NoteNumbers style, int number)
{
    const int n = qBound(1, number, 3999);
    switch (style) {
    case NoteNumbers::LowerAlpha: return Letters(n);
    case NoteNumbers::UpperAlpha: return Letters(n).toUpper();
    case NoteNumbers::LowerRoman: return Roman(n);
    case NoteNumbers::UpperRoman: return Roman(n).toUpper();
    case NoteNumbers::Arabic: break;
    }
    return QString::number(n);
}

DocParts::DocParts(QTextDocument* doc) : QObject(doc)
{
    setObjectName(QStringLiteral("DocParts"));
}

bool DocParts::Empty() const
{
    return sections.size() == 1 && !HasHeadersOrFooters() && notes.empty() && comments.empty() && shapes.empty()
           && !facingPages && !sections[0].titlePage && sections[0].headerY < 0 && sections[0].footerY < 0
           && !numbersGiven;
}

bool DocParts::HasHeadersOrFooters() const
{
    for (const Section& s : sections)
        for (const auto& part : s.parts)
            if (part)
                return true;
    return false;
}

bool DocParts::HasNotes(bool endnotes) const
{
    for (const Note& n : notes)
        if (n.endnote == endnotes)
            return true;
    return false;
}

const QTextDocument* DocParts::PartFor(int section, PartSlot slot) const
{
    for (int s = qMin(section, static_cast<int>(sections.size()) - 1); s >= 0; --s)
        if (sections[s].parts[slot])
            return sections[s].parts[slot].get();
    return nullptr;
}

DocParts& PartsOf(QTextDocument& doc)
{
    if (DocParts* parts = doc.findChild<DocParts*>(QString(), Qt::FindDirectChildrenOnly))
        return *parts;
    return *new DocParts(&doc);
}

const DocParts* FindParts(const QTextDocument& doc)
{
    return doc.findChild<DocParts*>(QString(), Qt::FindDirectChildrenOnly);
}

DocParts* FindParts(QTextDocument& doc)
{
    return doc.findChild<DocParts*>(QString(), Qt::FindDirectChildrenOnly);
}

void ResetParts(QTextDocument& doc)
{
    delete doc.findChild<DocParts*>(QString(), Qt::FindDirectChildrenOnly);
}

int SectionOpenedBy(const QTextBlock& block)
{
    const QTextBlockFormat f = block.blockFormat();
    if (!f.hasProperty(SectionProperty))
        return -1;
    const int section = f.intProperty(SectionProperty);
    const QTextBlock before = block.previous();
    if (before.isValid() && before.blockFormat().hasProperty(SectionProperty)
        && before.blockFormat().intProperty(SectionProperty) == section)
        return -1;
    return section;
}

bool IsAnchor(const QTextCharFormat& format)
{
    return format.hasProperty(NoteProperty) || format.hasProperty(CommentProperty)
           || format.hasProperty(CommentStartProperty) || format.hasProperty(ShapeProperty);
}

QTextCharFormat WithoutAnchor(QTextCharFormat format)
{
    if (format.hasProperty(NoteProperty))
        format.clearProperty(QTextFormat::TextVerticalAlignment);
    for (int p : {NoteProperty, CommentProperty, CommentStartProperty, ShapeProperty, NoteMarkProperty, PageFieldProperty})
        format.clearProperty(p);
    return format;
}

}  // namespace wordproc

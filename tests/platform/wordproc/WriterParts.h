#pragma once
// The parts of a document besides its body as LibreOffice Writer reads
// them: headers, footers, notes, comments and text boxes, from its flat
// ODF (fodt).
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <map>

namespace wptest {

// Each part as "kind: text", headers and footers once each however many
// page styles carry them, sorted, the others in the order of the
// document; a page number or count shows as "#" (Writer keeps the number
// it last laid out, which differs from style to style). `detailed` tells the left and first-page headers and footers
// from the others and gives a comment's author.
inline QStringList WriterParts(const QString& fodt, bool detailed = false)
{
    static const std::map<QString, QString> kinds{
        {QStringLiteral("header"), QStringLiteral("header")},       {QStringLiteral("header-left"), QStringLiteral("header left")},
        {QStringLiteral("header-first"), QStringLiteral("header first")}, {QStringLiteral("footer"), QStringLiteral("footer")},
        {QStringLiteral("footer-left"), QStringLiteral("footer left")},  {QStringLiteral("footer-first"), QStringLiteral("footer first")},
        {QStringLiteral("note"), QStringLiteral("note")},           {QStringLiteral("annotation"), QStringLiteral("comment")},
        {QStringLiteral("text-box"), QStringLiteral("text box")}};
    QFile f(fodt);
    if (fodt.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<LibreOffice gave no document>")};
    QXmlStreamReader xml(&f);
    QStringList pageParts, ordered;
    QString kind, text, author;
    int depth = 0;  // inside the part being read
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (depth == 0) {
                const auto it = kinds.find(name);
                if (it == kinds.end())
                    continue;
                kind = it->second;
                if (!detailed && kind.endsWith(QLatin1String(" left")))
                    kind.chop(5);
                if (name == QLatin1String("note") && detailed)
                    kind = xml.attributes().value(QStringLiteral("note-class")).toString();
                text.clear();
                author.clear();
            } else if (name == QLatin1String("page-number") || name == QLatin1String("page-count")) {
                xml.skipCurrentElement();
                text += QLatin1Char('#');
                continue;
            } else if (name == QLatin1String("creator") || name == QLatin1String("date")) {
                const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (name == QLatin1String("creator"))
                    author = value;
                continue;  // a comment's author and date
            }
            ++depth;
            if (name == QLatin1String("p") || name == QLatin1String("h"))
                text += QLatin1Char(' ');
        } else if (xml.isCharacters() && depth > 0) {
            text += xml.text();
        } else if (xml.isEndElement() && depth > 0 && --depth == 0) {
            QString label = kind;
            if (detailed && kind == QLatin1String("comment"))
                label += QStringLiteral(" by ") + author;
            const QString part = label + QStringLiteral(": ") + text.simplified();
            if (!text.simplified().isEmpty())
                (kind.startsWith(QLatin1String("header")) || kind.startsWith(QLatin1String("footer")) ? pageParts : ordered) << part;
        }
    }
    pageParts.removeDuplicates();
    pageParts.sort();
    return pageParts + ordered;
}

}  // namespace wptest

#include "platform/wordproc/RtfWriter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <vector>

#include "platform/base/Codec.h"
#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/RtfWriterParts.h"

namespace wordproc {

QByteArray Num(const char* word, long long value)
{
    return QByteArray(word) + QByteArray::number(value);
}

namespace {

const char* FontFamilyClass(const QString& name)
{
    const QString n = name.toLower();
    if (n.contains(QLatin1String("times")) || (n.contains(QLatin1String("serif")) && !n.contains(QLatin1String("sans"))))
        return "\\froman";
    if (n.contains(QLatin1String("courier")) || n.contains(QLatin1String("mono")))
        return "\\fmodern";
    if (n.contains(QLatin1String("arial")) || n.contains(QLatin1String("sans")) || n.contains(QLatin1String("helvetica")))
        return "\\fswiss";
    return "\\fnil";
}

}  // namespace

Tables::Tables()
{
    FFonts.push_back(DefaultFontName());
}

int Tables::Font(const QString& name)
{
    for (size_t i = 0; i < FFonts.size(); ++i)
        if (FFonts[i] == name)
            return static_cast<int>(i);
    FFonts.push_back(name);
    return static_cast<int>(FFonts.size() - 1);
}

int Tables::Color(const QTextCharFormat& f)
{
    if (!f.hasProperty(QTextFormat::ForegroundBrush) || f.foreground().style() == Qt::NoBrush)
        return 0;
    const QRgb rgb = f.foreground().color().rgb() & 0xFFFFFF;
    for (size_t i = 0; i < FColors.size(); ++i)
        if (FColors[i] == rgb)
            return static_cast<int>(i + 1);
    FColors.push_back(rgb);
    return static_cast<int>(FColors.size());
}

QByteArray Tables::FontTable() const
{
    QByteArray out = "{\\fonttbl";
    for (size_t i = 0; i < FFonts.size(); ++i)
        out += "{" + Num("\\f", static_cast<long long>(i)) + FontFamilyClass(FFonts[i])
               + (PictureFontName(FFonts[i]) ? "\\fcharset2 " : "\\fcharset0 ") + EscapeRtfText(FFonts[i]) + ";}";
    return out + "}\r\n";
}

QByteArray Tables::ColorTable() const
{
    QByteArray out = "{\\colortbl;";
    for (QRgb c : FColors)
        out += Num("\\red", qRed(c)) + Num("\\green", qGreen(c)) + Num("\\blue", qBlue(c)) + ";";
    return out + "}\r\n";
}

QByteArray CharProps(const QTextCharFormat& f, Tables& tables)
{
    QByteArray out = "\\plain" + Num("\\f", tables.Font(FontFamily(f)))
                     + Num("\\fs", qRound(FontPoints(f) * 2));
    if (f.fontWeight() >= QFont::DemiBold)
        out += "\\b";
    if (f.fontItalic())
        out += "\\i";
    if (f.fontUnderline())
        out += "\\ul";
    if (f.fontStrikeOut())
        out += "\\strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out += "\\sub";
    if (const int color = tables.Color(f))
        out += Num("\\cf", color);
    return out;
}

namespace {

QByteArray LineHeight(const QTextBlockFormat& b)
{
    const double h = b.lineHeight();
    switch (b.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        return qRound(h) == 100 ? QByteArray() : Num("\\sl", qRound(h * 240 / 100)) + "\\slmult1";
    case QTextBlockFormat::MinimumHeight:
        return Num("\\sl", PxToTwips(h)) + "\\slmult0";
    case QTextBlockFormat::FixedHeight:
        return Num("\\sl", -PxToTwips(h)) + "\\slmult0";
    default:
        return QByteArray();
    }
}

QByteArray ParaProps(const QTextBlockFormat& b)
{
    QByteArray out = "\\pard";
    const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        out += "\\qc";
    else if (a & Qt::AlignRight)
        out += "\\qr";
    else if (a & Qt::AlignJustify)
        out += "\\qj";
    const std::pair<const char*, double> lengths[] = {
        {"\\li", b.leftMargin()}, {"\\ri", b.rightMargin()}, {"\\fi", b.textIndent()},
        {"\\sb", b.topMargin()}, {"\\sa", b.bottomMargin()}};
    for (const auto& [word, px] : lengths)
        if (const int tw = PxToTwips(px))
            out += Num(word, tw);
    out += LineHeight(b);
    if (b.boolProperty(KeepProperty))
        out += "\\keep";
    if (b.boolProperty(KeepNextProperty))
        out += "\\keepn";
    if (b.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        out += "\\pagebb";
    for (const QTextOption::Tab& tab : b.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            out += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            out += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            out += "\\tqdec";
        out += Num("\\tx", PxToTwips(tab.position));
    }
    return out;
}

}  // namespace

QByteArray Paragraph(const QTextBlock& block, Output& output, const char* ending)
{
    QByteArray out = ParaProps(block.blockFormat());
    QByteArray props;
    bool empty = true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid() || frag.length() == 0)
            continue;
        const QTextCharFormat format = frag.charFormat();
        empty = false;
        if (WritesAsGroup(format)) {
            out += AnchorText(format, frag.text(), output);
            continue;
        }
        const QByteArray p = CharProps(format, output.tables);
        if (p != props) {
            out += p + " ";
            props = p;
        }
        out += EscapeRtfText(frag.text());
    }
    if (empty)
        out += CharProps(block.charFormat(), output.tables) + " ";
    return out + ending + "\r\n";
}

QByteArray EscapeRtfText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            out += "\\line ";
        } else if (c == 0x2011) {
            out += "\\_";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (const int b = vcl::UnicodeToChar(c); b >= 0x80) {
            out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            out += Num("\\u", static_cast<short>(c)) + "?";
        }
    }
    return out;
}

QByteArray WriteRtf(const QTextDocument& doc, const RtfDocInfo& info)
{
    Tables tables;
    const DocParts* parts = FindParts(doc);
    if (parts && parts->Empty())
        parts = nullptr;
    Output output{tables, parts, {}};
    if (parts && !parts->comments.empty())
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (const QTextCharFormat f = it.fragment().charFormat(); f.hasProperty(CommentStartProperty))
                    output.rangedComments.insert(f.intProperty(CommentStartProperty));
    const RtfFooterOut* own = info.footer.text.isEmpty() ? nullptr : &info.footer;
    QByteArray body = SectionStart(0, output, own);
    const int sections = parts ? static_cast<int>(parts->sections.size()) : 1;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int opens = sections > 1 && b.next().isValid() ? SectionOpenedBy(b.next()) : -1;
        if (opens > 0 && opens < sections) {
            body += Paragraph(b, output, "\\sect");
            body += SectionStart(opens, output, own);
        } else {
            body += Paragraph(b, output);
        }
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\deflang1033\r\n";
    out += tables.FontTable();
    out += tables.ColorTable();
    out += "{\\info{\\title " + EscapeRtfText(info.title) + "}{\\author " + EscapeRtfText(info.author) + "}}\r\n";
    out += Num("\\paperw", PaperWidthTw) + Num("\\paperh", PaperHeightTw) + Num("\\margl", MarginTw)
           + Num("\\margr", MarginTw) + Num("\\margt", MarginTw) + Num("\\margb", MarginTw) + Num("\\deftab", DefaultTabTw)
           + DocumentWords(parts) + "\r\n";
    out += "\\sectd" + Num("\\pgwsxn", PaperWidthTw) + Num("\\pghsxn", PaperHeightTw)
           + Num("\\marglsxn", MarginTw) + Num("\\margrsxn", MarginTw) + Num("\\margtsxn", MarginTw)
           + Num("\\margbsxn", MarginTw);
    return out + body + "}\r\n";
}

}  // namespace wordproc

#include "platform/wordproc/RtfReader.h"

#include <QTextBlock>
#include <QTextDocument>

#include "platform/base/Codec.h"
#include "platform/wordproc/RtfParser.h"

namespace wordproc {

bool LooksLikeRtf(const QByteArray& data)
{
    int i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

RtfInfo ReadRtf(const QByteArray& data, QTextDocument& doc)
{
    RtfParser parser(data, doc);
    return parser.Run();
}

void ReadPlainText(const QByteArray& data, QTextDocument& doc)
{
    doc.clear();
    QTextCursor cursor(&doc);
    const QTextCharFormat format = PlainFormat(DefaultFontName(), DefaultHalfPoints / 2.0);
    cursor.setBlockCharFormat(format);
    QString line;
    bool first = true;
    auto endLine = [&] {
        if (!first)
            cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertText(line, format);
        line.clear();
        first = false;
    };
    for (int i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
            endLine();
        } else {
            line += QChar(vcl::CharToUnicode(static_cast<unsigned char>(c)));
        }
    }
    // A line break at the very end starts no further paragraph.
    if (!line.isEmpty() || first)
        endLine();
}

RtfParser::RtfParser(const QByteArray& data, QTextDocument& doc)
    : FData(data), FDoc(doc)
{
}

RtfInfo RtfParser::Run()
{
    FDoc.clear();
    ResetParts(FDoc);
    FParts = &PartsOf(FDoc);
    FTargets.assign(1, Target(&FDoc));
    FStack.assign(1, GroupState{});
    FStack.back().dest = Dest::Skip;  // until the root group opens
    const int n = FData.size();
    while (FPos < n) {
        const char c = FData[FPos];
        if (c == '{') {
            ++FPos;
            OpenGroup();
        } else if (c == '}') {
            ++FPos;
            CloseGroup();
            if (FStack.size() <= 1 && FStarted)
                break;  // the root group has closed: the document ends here
        } else if (c == '\\') {
            ControlWord();
        } else if (c == '\r' || c == '\n') {
            ++FPos;
        } else {
            ++FPos;
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80 && FLead < 0 && FSkip == 0)
                Char(QChar(static_cast<char16_t>(b)));  // ASCII is itself in every page
            else
                Byte(b, false);
        }
    }
    DropLead();
    Flush();
    // parts a damaged file left open end with it
    while (FTargets.size() > 1) {
        S().target = static_cast<int>(FTargets.size()) - 1;
        FinishTarget();
    }
    S().target = 0;
    if (!T().paragraphPending)
        ApplyParagraph();
    PlaceDeferred(T());
    FinishParts();
    return FInfo;
}

void RtfParser::OpenGroup()
{
    DropLead();
    Flush();
    FSkip = 0;
    GroupState next = S();
    if (!FStarted) {
        FStarted = true;
        next = GroupState{};
    }
    next.role = Role::None;
    next.starred = false;
    FStack.push_back(next);
}

void RtfParser::CloseGroup()
{
    DropLead();
    Flush();
    FSkip = 0;
    if (S().dest == Dest::FontTable && !FFontName.trimmed().isEmpty())
        EndFontEntry();
    if (FStack.size() <= 1)
        return;
    if (S().target > 0 && S().target == static_cast<int>(FTargets.size()) - 1
        && (S().role == Role::Part || S().role == Role::Note || S().role == Role::Comment || S().role == Role::ShapeText))
        FinishTarget();
    const GroupState closing = S();
    FStack.pop_back();
    if (closing.role != Role::None)
        CloseRole(closing);
}

void RtfParser::ControlWord()
{
    ++FPos;  // the backslash
    const int n = FData.size();
    if (FPos >= n)
        return;
    const char c = FData[FPos];
    if (c != '\'')
        DropLead();
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
        ++FPos;
        ControlSymbol(c);
        return;
    }
    const int start = FPos;
    while (FPos < n && ((FData[FPos] >= 'a' && FData[FPos] <= 'z') || (FData[FPos] >= 'A' && FData[FPos] <= 'Z')))
        ++FPos;
    const QByteArray name = FData.mid(start, qMin(FPos - start, 32));
    bool hasParam = false;
    long long value = 0;
    bool negative = false;
    if (FPos < n && FData[FPos] == '-' && FPos + 1 < n && FData[FPos + 1] >= '0' && FData[FPos + 1] <= '9') {
        negative = true;
        ++FPos;
    }
    while (FPos < n && FData[FPos] >= '0' && FData[FPos] <= '9') {
        hasParam = true;
        if (value < 100000000000LL)
            value = value * 10 + (FData[FPos] - '0');
        ++FPos;
    }
    if (FPos < n && FData[FPos] == ' ')
        ++FPos;
    value = qBound(-2147483647LL, negative ? -value : value, 2147483647LL);
    if (FSkip > 0) {
        --FSkip;
        FSkipTrail = false;
        return;
    }
    Word(name, hasParam, static_cast<int>(value));
}

void RtfParser::ControlSymbol(char c)
{
    if (c == '\'') {
        Byte(HexEscape(), true);
        return;
    }
    if (FSkip > 0) {
        --FSkip;
        FSkipTrail = false;
        return;
    }
    switch (c) {
    case '\\': case '{': case '}': Char(QLatin1Char(c)); break;
    case '~': Char(QChar(0x00A0)); break;
    case '_': Char(QChar(0x2011)); break;
    case '*':
        S().starred = true;
        S().beforeStar = S().dest;
        S().dest = Dest::Skip;
        break;
    case '\r': case '\n': Word("par", false, 0); break;
    default: break;  // optional hyphen, index entries and the like
    }
}

namespace {

// The bullets of list labels in picture fonts, as Unicode. In the Symbol
// font only the codes past ASCII are pictures: its digits, letters and
// stops are a numbered label's own.
QChar LabelBullet(QChar c, bool dingbats)
{
    char16_t code = c.unicode();
    if (code >= 0xF000 && code <= 0xF0FF)  // the fonts' private-use mapping
        code -= 0xF000;
    else if (code >= 0x80 && code <= 0xFF)
        code = static_cast<char16_t>(vcl::UnicodeToChar(c.unicode()));
    if (code <= 0x20)
        return c;
    if (code < 0x80 && !dingbats)
        return QChar(code);
    switch (code) {
    case 0xA7: return QChar(0x25AA);  // small square
    case 0xD8: return QChar(0x27A2);  // arrowhead
    case 0x76: return QChar(0x2756);  // diamond
    case 0x71: return QChar(0x2751);  // box
    case 0xFC: return QChar(0x2713);  // check mark
    case 0x6F: return QChar(0x25A1);  // hollow square
    default: return QChar(0x2022);
    }
}

}  // namespace

// A character of text, from the bytes, an escape or \u; controls other
// than the tab are not text.
void RtfParser::Char(QChar c)
{
    if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
        return;
    switch (S().dest) {
    case Dest::Normal:
        FText += S().label && SymbolFont(S().ch.font) ? LabelBullet(c, DingbatFont(S().ch.font)) : c;
        break;
    case Dest::FontTable:
        if (c == QLatin1Char(';'))
            EndFontEntry();
        else
            FFontName += c;
        break;
    case Dest::ColorTable:
        if (c == QLatin1Char(';'))
            EndColorEntry();
        break;
    case Dest::Title: FInfo.title += c; break;
    case Dest::Author: FInfo.author += c; break;
    case Dest::Capture: FCapture += c; break;
    case Dest::Skip:
    case Dest::Info:
    case Dest::Shape:
        break;
    }
}

void RtfParser::EndFontEntry()
{
    const QString name = FFontName.trimmed();
    if (!name.isEmpty() && !FFonts.count(FFontNum))
        FFonts[FFontNum] = name;
    FFontName.clear();
}

void RtfParser::EndColorEntry()
{
    FColors.push_back(FColorSet ? QColor(FRed, FGreen, FBlue) : QColor());
    FRed = FGreen = FBlue = 0;
    FColorSet = false;
}

}  // namespace wordproc

// The reader's side that turns the bytes of text into characters: the
// code page in force, two-byte characters, \'hh escapes and the fallback
// bytes after \u.
#include "platform/wordproc/RtfParser.h"

namespace wordproc {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// The byte of \'hh. As Writer reads it, the escape takes the next two
// characters, line ends aside, and a character that is not a hex digit
// adds nothing ("\'zz" is 0, no text); a backslash or brace ends it early.
unsigned char RtfParser::HexEscape()
{
    int value = 0;
    for (int taken = 0; taken < 2 && FPos < FData.size();) {
        const char c = FData[FPos];
        if (c == '\\' || c == '{' || c == '}')
            break;
        ++FPos;
        if (c == '\r' || c == '\n')
            continue;
        if (const int d = HexDigit(c); d >= 0)
            value = value * 16 + d;
        ++taken;
    }
    return static_cast<unsigned char>(value);
}

// The code page of a font: its \cpgN, else its charset's, else the document's.
int RtfParser::CodePageOf(int font) const
{
    if (const auto it = FFontPages.find(font); it != FFontPages.end())
        return it->second;
    if (const auto it = FCharsets.find(font); it != FCharsets.end())
        if (const int page = CharsetCodePage(it->second))
            return page;
    return FDocCodePage;
}

// The page of the text at hand: in the font table, the entry's own font.
// Text before any \f or \plain is in the document's page, as Writer reads it.
CodePage& RtfParser::Page()
{
    const int font = S().dest == Dest::FontTable ? FFontNum : S().ch.font;
    return FPages.Get(font < 0 ? FDocCodePage : CodePageOf(font));
}

// A first byte that no second byte followed.
void RtfParser::DropLead()
{
    if (FLead < 0)
        return;
    FLead = -1;
    Char(QChar(QChar::ReplacementCharacter));
}

// The bytes after \ucN count one each, but a two-byte character is one
// character of the fallback: a count that ends on its first byte takes the
// second along.
void RtfParser::SkipFallbackByte(unsigned char b)
{
    const bool lead = !FSkipTrail && b >= 0x80 && Page().IsLead(b);
    FSkipTrail = lead;
    if (--FSkip == 0 && lead)
        FSkip = 1;
}

// A byte of text, an 8-bit character of the file or an \'hh escape.
void RtfParser::Byte(unsigned char b, bool escaped)
{
    if (FSkip > 0) {
        SkipFallbackByte(b);
        return;
    }
    if (b < 0x80 && FLead < 0) {  // ASCII is itself in every page
        if (escaped && (b == '\n' || b == '\r'))
            Word("par", false, 0);  // as Writer reads \'0a and \'0d
        else
            Char(QChar(static_cast<char16_t>(b)));
        return;
    }
    CodePage& page = Page();
    if (FLead >= 0) {
        const unsigned char lead = static_cast<unsigned char>(FLead);
        FLead = -1;
        if (page.IsTrail(b)) {
            Char(page.Pair(lead, b));
            return;
        }
        Char(QChar(QChar::ReplacementCharacter));
        Byte(b, escaped);
        return;
    }
    if (page.IsLead(b))
        FLead = b;
    else
        Char(page.Single(b));
}

}  // namespace wordproc

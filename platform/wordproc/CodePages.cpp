#include "platform/wordproc/CodePages.h"

#include "platform/base/Codec.h"

namespace wordproc {

namespace {

struct Range {
    unsigned char from, to;
};

struct PageSpec {
    int number;
    const char* converter;
    std::initializer_list<Range> leads, trails;  // two-byte pages only
};

// 850 is read with the euro at 0xD5, as Writer reads it.
const PageSpec Specs[] = {
    {437, "IBM437", {}, {}},
    {850, "IBM00858", {}, {}},
    {874, "windows-874", {}, {}},
    {932, "windows-31j", {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}}},
    {936, "windows-936", {{0x81, 0xFE}}, {{0x40, 0x7E}, {0x80, 0xFE}}},
    {949, "windows-949", {{0x81, 0xFE}}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}},
    {950, "windows-950", {{0x81, 0xFE}}, {{0x40, 0x7E}, {0xA1, 0xFE}}},
    {1250, "windows-1250", {}, {}},
    {1251, "windows-1251", {}, {}},
    {1253, "windows-1253", {}, {}},
    {1254, "windows-1254", {}, {}},
    {1255, "windows-1255", {}, {}},
    {1256, "windows-1256", {}, {}},
    {1257, "windows-1257", {}, {}},
    {1258, "windows-1258", {}, {}},
    {10000, "macintosh", {}, {}},
    {10006, "x-mac-greek", {}, {}},
    {10007, "x-mac-cyrillic", {}, {}},
    {10029, "x-mac-centraleurroman", {}, {}},
    {10081, "x-mac-turkish", {}, {}},
};

const PageSpec* SpecOf(int number)
{
    for (const PageSpec& s : Specs)
        if (s.number == number)
            return &s;
    return nullptr;
}

}  // namespace

int CharsetCodePage(int charset)
{
    static const std::map<int, int> pages{
        {0, AnsiCodePage}, {2, SymbolCodePage}, {77, 10000}, {78, 932}, {79, 949}, {80, 936}, {81, 950},
        {85, 10006}, {86, 10081}, {88, 10029}, {89, 10007}, {128, 932}, {129, 949}, {134, 936}, {136, 950},
        {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {179, 1256}, {180, 1256}, {181, 1255},
        {186, 1257}, {204, 1251}, {222, 874}, {238, 1250}, {254, 437}, {255, 850}};
    const auto it = pages.find(charset);
    return it == pages.end() ? 0 : it->second;
}

CodePage::CodePage(int number)
{
    const PageSpec* spec = SpecOf(number);
    if (spec)
        FDecoder = QStringDecoder(spec->converter, QStringConverter::Flag::Stateless);
    for (int b = 0; b < 256; ++b) {
        // Windows-1252, a picture font's codes and a page the system lacks
        // read as the program's own codec does
        const char byte = static_cast<char>(b);
        FSingle[b] = FDecoder.isValid() && b >= 0x80 ? Decode(&byte, 1).unicode()
                                                    : vcl::CharToUnicode(static_cast<unsigned char>(b));
    }
    if (!spec || !FDecoder.isValid())
        return;
    for (const Range& r : spec->leads)
        for (int b = r.from; b <= r.to; ++b)
            FLead[b] = true;
    for (const Range& r : spec->trails)
        for (int b = r.from; b <= r.to; ++b)
            FTrail[b] = true;
}

// One character of the converter, or U+FFFD for bytes it cannot read
// (single-byte converters answer those with the substitute control).
QChar CodePage::Decode(const char* bytes, int size)
{
    const QString s = FDecoder(QByteArrayView(bytes, size));
    if (s.size() != 1 || s[0] == QChar(0x1A))
        return QChar(QChar::ReplacementCharacter);
    return s[0];
}

QChar CodePage::Pair(unsigned char lead, unsigned char trail)
{
    auto row = FPairs.find(lead);
    if (row == FPairs.end()) {
        row = FPairs.emplace(lead, std::array<char16_t, 256>{}).first;
        for (int t = 0; t < 256; ++t) {
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(t)};
            row->second[t] = FTrail[t] ? Decode(bytes, 2).unicode() : char16_t(QChar::ReplacementCharacter);
        }
    }
    return QChar(row->second[trail]);
}

CodePage& CodePages::Get(int number)
{
    std::unique_ptr<CodePage>& page = FPages[number];
    if (!page)
        page = std::make_unique<CodePage>(number);
    return *page;
}

}  // namespace wordproc

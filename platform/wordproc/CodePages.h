#pragma once
// The code pages of RTF text: what the bytes of a document (\'hh escapes
// and 8-bit characters) mean under \ansicpgN, \pc, \pca, \mac and a font's
// \fcharsetN or \cpgN. Windows-1252 is the program's own codec; the other
// pages come from the system's converters (ICU through Qt), decoded once
// into tables.
#include <QString>
#include <QStringDecoder>
#include <array>
#include <map>
#include <memory>

namespace wordproc {

constexpr int AnsiCodePage = 1252;
constexpr int SymbolCodePage = 42;  // a picture font's own codes

// The code page of a font's \fcharsetN; 0 where the charset names none,
// so the document's code page holds.
int CharsetCodePage(int charset);

class CodePage {
public:
    explicit CodePage(int number);  // an unknown page reads as Windows-1252
    // Starts a two-byte character (932, 936, 949, 950).
    bool IsLead(unsigned char b) const { return FLead[b]; }
    // May follow a lead byte as its second byte.
    bool IsTrail(unsigned char b) const { return FTrail[b]; }
    QChar Single(unsigned char b) const { return QChar(FSingle[b]); }
    QChar Pair(unsigned char lead, unsigned char trail);

private:
    QChar Decode(const char* bytes, int size);

    QStringDecoder FDecoder;
    std::array<char16_t, 256> FSingle{};
    std::array<bool, 256> FLead{}, FTrail{};
    std::map<unsigned char, std::array<char16_t, 256>> FPairs;  // rows, by lead byte
};

// The pages one document uses, each made when first needed.
class CodePages {
public:
    CodePage& Get(int number);

private:
    std::map<int, std::unique_ptr<CodePage>> FPages;
};

}  // namespace wordproc

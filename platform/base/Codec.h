#pragma once
// The one crossing between the program's single-byte Windows-1252 texts
// and Qt's QString, and the program's upper-casing.
#include <QString>
#include <string>
#include <string_view>

namespace vcl {

// Windows-1252 bytes to QString.
QString ToQ(std::string_view bytes);
// QString to Windows-1252 bytes; characters outside the code page become '?'.
std::string FromQ(const QString& text);
// One byte to its Unicode character, and back (-1 when not representable).
char16_t CharToUnicode(unsigned char c);
int UnicodeToChar(char16_t u);

// Upper-cases 'a' to 'z' only; every other byte stays as it is.
std::string UpperAZ(std::string_view text);
char UpperAZ(char c);
// Equal without regard to the case of 'a' to 'z'.
bool SameTextAZ(std::string_view a, std::string_view b);

}  // namespace vcl

#pragma once
// What the reader, the writer, the editor and the page layout agree on:
// the fixed page, the default font, the units, and the formats the
// QTextDocument model carries beyond Qt's own.
#include <QString>
#include <QTextCharFormat>
#include <QTextFormat>

namespace wordproc {

// US Letter, portrait, 1-inch margins, in twips (1/1440 inch).
constexpr int PaperWidthTw = 12240;
constexpr int PaperHeightTw = 15840;
constexpr int MarginTw = 1440;
constexpr int DefaultTabTw = 720;  // default tab stops every half inch
constexpr int TextWidthTw = PaperWidthTw - 2 * MarginTw;
constexpr int TextHeightTw = PaperHeightTw - 2 * MarginTw;

// The most that measures read from a file may ask for: what a page holds.
constexpr int MaxHalfPoints = 1000;                  // 500 points: a line fits a page
constexpr int MaxLineMultiple = 10;                  // lines of \slmult
constexpr int MinLineTw = 720;                       // room left between the indents

QString DefaultFontName();   // "Times New Roman"
constexpr int DefaultHalfPoints = 24;

// Block margins and tab stops in the model are in 1/96 inch, which the
// text layout scales to its device.
constexpr double TwipsPerPx = 15.0;
inline double TwipsToPx(int tw) { return tw / TwipsPerPx; }
inline int PxToTwips(double px) { return qRound(px * TwipsPerPx); }

// Paragraph properties Qt's layout lacks; the page breaks apply them.
constexpr int KeepProperty = QTextFormat::UserProperty + 1;
constexpr int KeepNextProperty = QTextFormat::UserProperty + 2;

// The first family of a character format, or the default font.
QString FontFamily(const QTextCharFormat& format);
// Point size of a character format, 12 when unset.
double FontPoints(const QTextCharFormat& format);

// Fonts of pictures rather than letters, by name: the Symbol font and the
// dingbat fonts, whose letters are pictures too.
bool PictureFontName(const QString& family);
bool DingbatFontName(const QString& family);

// A plain character format: family, size, no styles, automatic colour.
QTextCharFormat PlainFormat(const QString& family, double points);

}  // namespace wordproc

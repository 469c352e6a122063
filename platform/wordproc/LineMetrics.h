#pragma once
// How tall a laid-out line is. Word processors take a font's ascent,
// descent and line gap from its horizontal header (or from its
// typographic metrics when the font asks for them); where Qt's font
// engine measures a font otherwise, lines in that font are measured here
// as word processors measure them; all others keep Qt's measure, which is
// theirs.
#include <QString>
#include <map>
#include <vector>

class QPaintDevice;
class QTextBlock;
class QTextCharFormat;
class QTextLine;

namespace wordproc {

// In device pixels.
struct LineBox {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    double baseline = 0;  // below the line's top
};

// Measures the lines of one paragraph after another, each line from the
// fonts its formats name, as word processors measure a line of several
// fonts: the largest ascent with its line gap above, and the largest
// descent. (Qt measures a line by the fonts that set its glyphs, fallback
// fonts included, which here would also count the font that sets the
// zero-width spaces of opened long words.)
class LineMeasure {
public:
    explicit LineMeasure(QPaintDevice* device) : FDevice(device) {}
    // Starts a paragraph; true when its lines are measured here: one of
    // its fonts is measured otherwise by Qt, or it holds zero-width spaces
    // (which word processors do not set in a fallback font).
    bool Begin(const QTextBlock& block);
    // The paragraph's lines in order.
    LineBox Measure(const QTextLine& line);

private:
    struct Metrics {
        LineBox box;
        bool differs;  // from Qt's measure of the same font
    };
    struct Span {
        int end;  // in the paragraph
        const Metrics* metrics;
    };
    const Metrics& ForFormat(const QTextCharFormat& format);
    const Metrics& ForFormat(int index, const QTextCharFormat& format);

    QPaintDevice* FDevice;
    std::map<int, const Metrics*> FByIndex;  // the document's formats, by their index
    std::vector<Span> FSpans;           // the paragraph's formats
    size_t FSpan = 0;                   // the first that the next line can hold
};

// The box as Qt's own measure of a line gives it.
LineBox QtBox(const QTextLine& line);

}  // namespace wordproc

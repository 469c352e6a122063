#pragma once
// Button pictures for the windows' layouts: one square picture per subject.
#include <QImage>
#include <QString>
#include <vector>

namespace glyphs {

struct Glyph {
    QString name;   // file name without extension
    QImage image;
};

// Every glyph of the set, at the given edge length (32 for the buttons).
std::vector<Glyph> All(int edge);

} // namespace glyphs

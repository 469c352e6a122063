#include "platform/wordproc/FontMatch.h"

#include <QFont>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>
#include <vector>

namespace wordproc {

namespace {

struct Face {
    QString family;
    QString foundry;
};

QString Text(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// fontconfig's best face for a family in a weight and slant.
Face FontconfigFace(const QString& family, bool bold, bool italic)
{
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(FcFontMatch(nullptr, pattern.get(), &result),
                                                                        FcPatternDestroy);
    if (!match)
        return {};
    return {Text(match.get(), FC_FAMILY), Text(match.get(), FC_FOUNDRY)};
}

// "Family [foundry]" as Qt names a face of a family it knows from more
// than one foundry.
Face Split(const QString& qtFamily)
{
    const int open = qtFamily.lastIndexOf(QLatin1String(" ["));
    if (open < 0 || !qtFamily.endsWith(QLatin1Char(']')))
        return {qtFamily, QString()};
    return {qtFamily.left(open), qtFamily.mid(open + 2, qtFamily.size() - open - 3)};
}

}  // namespace

QString MatchedFamily(const QTextCharFormat& format, QPaintDevice* device)
{
    const QFont font(format.font(), device);
    const Face qt = Split(QFontInfo(font).family());
    const Face fc = FontconfigFace(font.family(), font.bold(), font.italic());
    if (fc.family.isEmpty() || (fc.family == qt.family && (qt.foundry.isEmpty() || qt.foundry == fc.foundry)))
        return QString();
    const QString named = fc.foundry.isEmpty() ? fc.family : fc.family + QStringLiteral(" [") + fc.foundry + QLatin1Char(']');
    // only a face Qt can take by that name
    return Split(QFontInfo(QFont(named)).family()).family == fc.family ? named : QString();
}

void UseMatchedFaces(QTextDocument& doc, QPaintDevice* device)
{
    static std::map<QString, QString> families;  // by font key; fontconfig answers alike all run long
    struct Run {
        int start, end;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    std::map<int, QString> byIndex;  // the document's formats, by their index
    // the format in fontconfig's face, or false when Qt takes that face
    auto matched = [&](int index, QTextCharFormat& format) {
        auto known = byIndex.find(index);
        if (known == byIndex.end()) {
            const QString key = QFont(format.font(), device).key();
            auto found = families.find(key);
            if (found == families.end())
                found = families.emplace(key, MatchedFamily(format, device)).first;
            known = byIndex.emplace(index, found->second).first;
        }
        if (known->second.isEmpty())
            return false;
        format.setFontFamilies(QStringList{known->second});
        return true;
    };
    std::vector<int> blocks;  // whose own format, that of an empty paragraph, changes
    std::vector<QTextCharFormat> blockFormats;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCharFormat own = b.charFormat();
        if (matched(b.charFormatIndex(), own))
            blocks.push_back(b.position()), blockFormats.push_back(own);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            QTextCharFormat format = f.charFormat();
            if (matched(f.charFormatIndex(), format))
                runs.push_back({f.position(), f.position() + f.length(), format});
        }
    }
    QTextCursor cursor(&doc);
    for (const Run& r : runs) {
        cursor.setPosition(r.start);
        cursor.setPosition(r.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(r.format);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        cursor.setPosition(blocks[i]);
        cursor.setBlockCharFormat(blockFormats[i]);
    }
}

}  // namespace wordproc

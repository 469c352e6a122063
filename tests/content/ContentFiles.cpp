#include "ContentFiles.h"

#include "support/LibreOffice.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace content {

QString TemplatesDir()
{
    return testsupport::sourcePath(QStringLiteral("content/templates"));
}

QString BuiltDir(const QString& sub)
{
    return QDir(QStringLiteral(CORVANTA_BINARY_DIR "/content")).filePath(sub);
}

static std::set<int> ParseBits(const std::string& col)
{
    std::set<int> bits;
    if (col == "-")
        return bits;
    std::stringstream in(col);
    for (std::string item; std::getline(in, item, ',');) {
        size_t used = 0;
        const int bit = std::stoi(item, &used);
        EXPECT_EQ(used, item.size()) << "control bit " << item;
        bits.insert(bit);
    }
    return bits;
}

std::vector<ManifestRow> ReadManifest()
{
    std::vector<ManifestRow> rows;
    const std::string text = testsupport::TempDir::read(QDir(TemplatesDir()).filePath(QStringLiteral("manifest.tsv")));
    EXPECT_FALSE(text.empty()) << "manifest.tsv not readable";
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cols;
        std::stringstream cells(line);
        for (std::string c; std::getline(cells, c, '\t');)
            cols.push_back(c);
        EXPECT_EQ(cols.size(), 3u) << "manifest line: " << line;
        if (cols.size() == 3)
            rows.push_back({cols[0], QString::fromStdString(cols[1]), ParseBits(cols[2])});
    }
    return rows;
}

std::string TemplateBytes(const ManifestRow& row)
{
    return testsupport::TempDir::read(QDir(TemplatesDir()).filePath(row.file));
}

std::set<std::string> BracketedWords(const std::string& text)
{
    static const std::regex word(R"(\[[^\[\]\r\n]*\])");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

int Occurrences(const std::string& text, const std::string& word)
{
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

std::vector<std::string> ConvertWithWriter(const QStringList& files, const QString& outDir, const QString& format)
{
    const QString how = format == QStringLiteral("txt") ? QStringLiteral("txt:Text (encoded):UTF8") : format;
    std::vector<std::string> texts;
    for (const QString& out : testsupport::ConvertWithLibreOffice(files, how, outDir)) {
        EXPECT_FALSE(out.isEmpty()) << "LibreOffice made no " << format.toStdString();
        texts.push_back(out.isEmpty() ? std::string() : testsupport::TempDir::read(out));
    }
    return texts;
}

}  // namespace content

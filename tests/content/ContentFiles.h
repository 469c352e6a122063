#pragma once
// Access to the demo content for the tests: the templates and their
// manifest in the source tree, the files the build made, and LibreOffice.
#include <QString>
#include <QStringList>
#include <set>
#include <string>
#include <vector>

namespace content {

struct ManifestRow {
    std::string formName;
    QString file;
    std::set<int> controlBits;
};

QString TemplatesDir();
// The folder where the build writes pictures, videos and help files.
QString BuiltDir(const QString& sub);

// The manifest's rows; a malformed line fails the calling test.
std::vector<ManifestRow> ReadManifest();

// A template's bytes as stored (Windows-1252 RTF).
std::string TemplateBytes(const ManifestRow& row);

// Every text in square brackets, as written, once each.
std::set<std::string> BracketedWords(const std::string& text);
// How often `word` occurs in text, matching exactly.
int Occurrences(const std::string& text, const std::string& word);

// Converts the files with LibreOffice Writer, in one run with
// a profile of its own, into outDir; answers the converted texts, "" for a
// file that did not convert.
// `format` is the conversion target, "txt" or "pdf".
std::vector<std::string> ConvertWithWriter(const QStringList& files, const QString& outDir,
                                           const QString& format = QStringLiteral("txt"));

}  // namespace content

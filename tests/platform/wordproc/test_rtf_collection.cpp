// The collection of RTF files written the way other programs write them
// (rtf-collection/): each is loaded and saved by corvanta-rtf, and what
// LibreOffice Writer reads in our saved file is compared with what it
// reads in the original. rtf-collection/checks.tsv declares, file by file,
// what is compared:
//   text   the lines of the text (ours, and Writer's of our saved file)
//   words  the same word for word, where only line breaks differ (tables)
//   pages  our page count against Writer's page count of the original
//   parts  headers, footers, footnotes, comments and text boxes, as Writer
//          reads them in our saved file and in the original
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

#include "OutsideTools.h"
#include "WriterParts.h"

using namespace wptest;

namespace {

const QStringList KnownChecks{QStringLiteral("text"), QStringLiteral("words"), QStringLiteral("pages"),
                              QStringLiteral("parts")};

QString CollectionDir()
{
    return testsupport::sourcePath(QStringLiteral("tests/platform/wordproc/rtf-collection"));
}

// checks.tsv: "file<TAB>checks separated by blanks<TAB>what the file is".
std::map<QString, QStringList> Declared()
{
    std::map<QString, QStringList> out;
    QFile f(QDir(CollectionDir()).filePath(QStringLiteral("checks.tsv")));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        out[fields[0].trimmed()] = fields.value(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return out;
}

QString Tool(const QStringList& args)
{
    return RunTool(QStringLiteral(CORVANTA_RTF_TOOL), args, 60000);
}

}  // namespace

TEST(RtfCollection, EveryFileIsDeclaredWithKnownChecks)
{
    const std::map<QString, QStringList> declared = Declared();
    ASSERT_FALSE(declared.empty()) << "checks.tsv is missing";
    const QStringList files = QDir(CollectionDir()).entryList({QStringLiteral("*.rtf")}, QDir::Files);
    for (const QString& file : files)
        EXPECT_TRUE(declared.count(file)) << file.toStdString() << " is not in checks.tsv";
    for (const auto& [file, checks] : declared) {
        EXPECT_TRUE(files.contains(file)) << file.toStdString() << " is declared but missing";
        EXPECT_FALSE(checks.isEmpty()) << file.toStdString();
        for (const QString& check : checks)
            EXPECT_TRUE(KnownChecks.contains(check)) << file.toStdString() << ": unknown check " << check.toStdString();
    }
}

TEST(RtfCollection, OurSavedFilesReadInWriterAsTheOriginals)
{
    testsupport::TempDir dir;
    const std::map<QString, QStringList> declared = Declared();
    QStringList originals, saved;
    for (const auto& [file, checks] : declared) {
        originals << QDir(CollectionDir()).filePath(file);
        saved << dir.file(QStringLiteral("saved/") + file);
    }
    QDir().mkpath(dir.file(QStringLiteral("saved")));
    for (int i = 0; i < originals.size(); ++i)
        ASSERT_FALSE(Tool({QStringLiteral("roundtrip"), originals[i], saved[i]}).isNull()) << originals[i].toStdString();

    const auto writerOriginal = WriterLines(originals, dir.file(QStringLiteral("txt-original")));
    const auto writerSaved = WriterLines(saved, dir.file(QStringLiteral("txt-saved")));
    auto wanted = [&](const QString& check) {
        QStringList out;
        for (const auto& [file, checks] : declared)
            out << (checks.contains(check) ? QDir(CollectionDir()).filePath(file) : QString());
        return out;
    };
    auto convert = [&](const QStringList& files, const QString& format, const QString& out) {
        QStringList some = files;
        some.removeAll(QString());
        const QStringList made = testsupport::ConvertWithLibreOffice(some, format, dir.file(out));
        QStringList aligned;
        for (const QString& f : files)
            aligned << (f.isEmpty() ? QString() : made.value(some.indexOf(f)));
        return aligned;
    };
    const QStringList pdfs = convert(wanted(QStringLiteral("pages")), QStringLiteral("pdf"), QStringLiteral("pdf"));
    QStringList partsOf = wanted(QStringLiteral("parts")), partsSaved;
    for (int i = 0; i < partsOf.size(); ++i)
        partsSaved << (partsOf[i].isEmpty() ? QString() : saved[i]);
    const QStringList fodtOriginal = convert(partsOf, QStringLiteral("fodt"), QStringLiteral("fodt-original"));
    const QStringList fodtSaved = convert(partsSaved, QStringLiteral("fodt"), QStringLiteral("fodt-saved"));

    int i = 0;
    for (const auto& [file, checks] : declared) {
        SCOPED_TRACE(file.toStdString());
        const std::vector<QString> ours = NormalizedLines(Tool({QStringLiteral("text"), originals[i]}));
        if (checks.contains(QStringLiteral("text"))) {
            EXPECT_EQ(Utf8(ours), Utf8(writerOriginal[i])) << "our reading";
            EXPECT_EQ(Utf8(writerSaved[i]), Utf8(writerOriginal[i])) << "Writer's reading of our saved file";
        }
        if (checks.contains(QStringLiteral("words"))) {
            EXPECT_EQ(Utf8(Words(ours)), Utf8(Words(writerOriginal[i]))) << "our reading";
            EXPECT_EQ(Utf8(Words(writerSaved[i])), Utf8(Words(writerOriginal[i]))) << "Writer's reading of our saved file";
        }
        if (checks.contains(QStringLiteral("pages"))) {
            EXPECT_EQ(Tool({QStringLiteral("pages"), originals[i]}).trimmed().toInt(), PdfPages(pdfs[i])) << "pages";
        }
        if (checks.contains(QStringLiteral("parts"))) {
            EXPECT_EQ(WriterParts(fodtSaved[i]).join(QLatin1Char('\n')).toStdString(),
                      WriterParts(fodtOriginal[i]).join(QLatin1Char('\n')).toStdString()) << "parts";
        }
        ++i;
    }
}

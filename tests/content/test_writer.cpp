// LibreOffice Writer, an outside reader, opens every template and help file.
#include "ContentFiles.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QStringList TemplateFiles(const std::vector<content::ManifestRow>& rows)
{
    QStringList files;
    for (const auto& row : rows)
        files << QDir(content::TemplatesDir()).filePath(row.file);
    return files;
}

int PdfPages(const std::string& pdf, const testsupport::TempDir& dir)
{
    const QString path = dir.write(QStringLiteral("pages.pdf"), pdf);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(30000);
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

}  // namespace

TEST(DemoTemplatesInWriter, EachOpensWithItsTagsWholeAndItsNotice)
{
    const auto rows = content::ReadManifest();
    testsupport::TempDir dir;
    const auto texts = content::ConvertWithWriter(TemplateFiles(rows), dir.path());
    ASSERT_EQ(texts.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].formName);
        const std::string& text = texts[i];
        ASSERT_FALSE(text.empty()) << "Writer did not convert " << rows[i].file.toStdString();
        EXPECT_NE(text.find("IMPORTANT NOTICE: This is a generic sample"), std::string::npos);
        EXPECT_NE(text.find("Notary"), std::string::npos);
        // A tag broken up by formatting would reach neither the content
        // builder's field bits nor the merge's search.
        EXPECT_EQ(content::BracketedWords(text), content::BracketedWords(content::TemplateBytes(rows[i])));
    }
}

TEST(DemoTemplatesInWriter, EachLaysOutOnOneToFourPages)
{
    const auto rows = content::ReadManifest();
    testsupport::TempDir dir;
    const auto pdfs = content::ConvertWithWriter(TemplateFiles(rows), dir.path(), QStringLiteral("pdf"));
    ASSERT_EQ(pdfs.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const int pages = PdfPages(pdfs[i], dir);
        EXPECT_GE(pages, 1) << rows[i].formName;
        EXPECT_LE(pages, 4) << rows[i].formName;
    }
}

TEST(DemoHelpFiles, EachIsRtfThatWriterOpensUnderItsTitle)
{
    struct Help { const char* file; const char* title; };
    const Help helps[] = {{"Mirelda.hlp", "Glossary of Legal Terms"},
                          {"Ormbek.hlp", "Helpful Organizations"},
                          {"Statute.hlp", "Statutes, Laws, and Rules"}};
    testsupport::TempDir dir;
    QStringList copies;
    for (const Help& h : helps) {
        const QString built = QDir(content::BuiltDir(QStringLiteral("Help"))).filePath(QString::fromLatin1(h.file));
        const std::string bytes = testsupport::TempDir::read(built);
        ASSERT_EQ(bytes.rfind("{\\rtf1", 0), 0u) << h.file << " missing or not RTF";
        // Writer picks its reader by extension; the viewer reads the bytes.
        copies << dir.write(QString::fromLatin1(h.file).replace(QStringLiteral(".hlp"), QStringLiteral(".rtf")), bytes);
    }
    const auto texts = content::ConvertWithWriter(copies, dir.path());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_NE(texts[i].find(helps[i].title), std::string::npos) << helps[i].file;
        EXPECT_GT(texts[i].size(), 1000u) << helps[i].file;
    }
}

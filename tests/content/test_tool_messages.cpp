// The command-line tools tell names from the tables and the command line
// back in UTF-8, which is what a terminal reads.
#include "ContentFiles.h"

#include "support/TempDir.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QByteArray ErrorsOf(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return "<did not finish>";
    EXPECT_EQ(p.exitCode(), 1) << program.toStdString();
    return p.readAllStandardError();
}

}  // namespace

TEST(ToolMessages, NamesComeBackInUtf8)
{
    testsupport::TempDir dir;
    const QString data = dir.file(QStringLiteral("user"));
    QDir().mkpath(data);
    const QString forms = dir.file(QStringLiteral("Pelmora"));
    for (const QStringList& make :
         {QStringList{QStringLiteral("users"), QStringLiteral("--out"), data},
          QStringList{QStringLiteral("forms"), QStringLiteral("--templates"), content::TemplatesDir(), QStringLiteral("--manifest"),
                      QDir(content::TemplatesDir()).filePath(QStringLiteral("manifest.tsv")), QStringLiteral("--out"), forms}}) {
        QProcess tool;
        tool.start(QStringLiteral(CORVANTA_CONTENT_TOOL), make);
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

    const QByteArray content = ErrorsOf(QStringLiteral(CORVANTA_CONTENT_TOOL),
                                        {QStringLiteral("add-user"), QStringLiteral("--out"), data, QStringLiteral("--first"),
                                         QStringLiteral("Jos\u00e9"), QStringLiteral("--last"), QStringLiteral("Pe\u00f1a"),
                                         QStringLiteral("--set"), QStringLiteral("Caf\u00e9=1")});
    EXPECT_TRUE(content.contains("Caf\xc3\xa9=1")) << content.toStdString();

    const QByteArray merge = ErrorsOf(QStringLiteral(CORVANTA_MERGE_TOOL),
                                      {QStringLiteral("--forms"), forms, QStringLiteral("--user-data"), data,
                                       QStringLiteral("--user"), QStringLiteral("Jos\u00e9 Pe\u00f1a"), QStringLiteral("--form"),
                                       QStringLiteral("M&DCOMMLAW"), QStringLiteral("--out"), dir.file(QStringLiteral("x.rtf"))});
    EXPECT_TRUE(merge.contains("no user \"Jos\xc3\xa9 Pe\xc3\xb1" "a\"")) << merge.toStdString();
}

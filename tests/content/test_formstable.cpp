// The content builder turns the demo templates into the forms table; what the
// generator fetches from it is each template unchanged, with field bits that
// name exactly its tags and the manifest's control bits.
#include "ContentFiles.h"
#include "Interviews.h"

#include "platform/vcl/Codec.h"
#include "storage/DbAccess.h"
#include "storage/FieldBit.h"
#include "storage/Settings.h"
#include "support/TempDir.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class DemoFormsTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString out = dir.file(QStringLiteral("Pelmora"));
        QProcess tool;
        tool.start(QStringLiteral(CORVANTA_BINARY_DIR "/tools/content/corvanta-content"),
                   {QStringLiteral("forms"), QStringLiteral("--templates"), content::TemplatesDir(),
                    QStringLiteral("--manifest"), QDir(content::TemplatesDir()).filePath(QStringLiteral("manifest.tsv")),
                    QStringLiteral("--out"), out});
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        StartingUp = false;
        DataFolder = vcl::FromQ(out) + "/";
        CreateFormsTable(nullptr, true, false);
        OpenFormsTable(4);
    }
    void TearDown() override
    {
        FreeFormsTable();
        DataFolder.clear();
    }
    testsupport::TempDir dir;
};

}  // namespace

TEST_F(DemoFormsTable, EachFormComesBackWithItsTemplateAndTheBitsOfItsTags)
{
    for (const content::ManifestRow& row : content::ReadManifest()) {
        SCOPED_TRACE(row.formName);
        TFieldBits bits;
        const std::string work = dir.fileBytes(QStringLiteral("kVoxPrn$.RTF"));
        ASSERT_TRUE(FetchForm(row.formName, bits.Buffer, work));
        const std::string rtf = content::TemplateBytes(row);
        EXPECT_EQ(testsupport::TempDir::read(dir.file(QStringLiteral("kVoxPrn$.RTF"))), rtf);

        content::Tags named;
        bits.ForEachFieldBit([&](std::uint8_t, const std::string& tag) { named.insert(tag); return true; });
        content::Tags inText = content::BracketedWords(rtf);
        inText.erase("[Letterhead]");
        EXPECT_EQ(named, inText);

        const content::Interview& iv = content::Interviews().at(row.formName);
        for (const std::string& tag : iv.required)
            EXPECT_TRUE(named.count(tag)) << "no field bit for " << tag;
        const content::Tags allowed = content::Allowed(iv);
        for (const std::string& tag : named)
            EXPECT_TRUE(allowed.count(tag)) << "field bit for an answer the wizard never gives: " << tag;

        std::set<int> control;
        bits.ForEachControlBit([&](std::uint8_t code) { control.insert(code); return true; });
        EXPECT_EQ(control, row.controlBits);
    }
}

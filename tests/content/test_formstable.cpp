// The content builder turns the demo templates into the forms table; what the
// generator fetches from it is each template unchanged, with field bits that
// name exactly its tags and the manifest's control bits.
#include "ContentFiles.h"
#include "Interviews.h"

#include "platform/base/Codec.h"
#include "platform/wordproc/MemoWriter.h"
#include "storage/DbAccess.h"
#include "storage/FieldBit.h"
#include "storage/Settings.h"
#include "support/program/ProgramState.h"

#include <QDir>
#include <QProcess>
#include <algorithm>
#include <regex>
#include <gtest/gtest.h>

namespace {

// The table and the settings are the program's globals: the shared
// fixture frees and puts them back.
class DemoFormsTable : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        const QString out = dir.file(QStringLiteral("Pelmora"));
        QProcess tool;
        tool.start(QStringLiteral(CORVANTA_CONTENT_TOOL),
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

namespace {

// The merge's replacement loop, by the word processor's find and replace:
// each tag the bits name, every occurrence, searched from the top.
void ReplaceAll(TUdcMWPStandard& doc, const std::string& tag, const std::string& value, bool firstOnly)
{
    for (int guard = 0; guard < 100; ++guard) {
        doc.MoveToStart();
        if (!doc.FindText(tag))
            return;
        doc.SetSelLength(0);
        for (size_t i = 0; i < tag.size(); ++i)
            doc.Backspace();
        doc.InsertText(value);
        if (firstOnly)
            return;
    }
    ADD_FAILURE() << tag << " keeps coming back";
}

std::string InfoTitle(const std::string& rtf)
{
    static const std::regex title(R"(\{\\title ([^}]*)\})");
    std::smatch m;
    return std::regex_search(rtf, m, title) ? m[1].str() : std::string();
}

// The value merged for a tag: its name in angle brackets, so that any
// square bracket left afterwards is a tag the bits missed.
std::string Marker(const std::string& tag)
{
    return "<" + tag.substr(1, tag.size() - 2) + ">";
}

}  // namespace

TEST_F(DemoFormsTable, EachFormMergesWithNoTagLeft)
{
    const auto rows = content::ReadManifest();
    QStringList merged;
    for (const content::ManifestRow& row : rows) {
        SCOPED_TRACE(row.formName);
        TFieldBits bits;
        const std::string work = dir.fileBytes(QStringLiteral("kVoxPrn$.RTF"));
        ASSERT_TRUE(FetchForm(row.formName, bits.Buffer, work));
        TUdcMWPStandard doc;
        doc.LoadFromFile(work);
        EXPECT_EQ(doc.DocumentInfo.Title, InfoTitle(content::TemplateBytes(row)));
        EXPECT_FALSE(doc.DocumentInfo.Title.empty());

        bits.ForEachControlBit([&](std::uint8_t code) {
            if (code == CodeCoverLetterhead || code == CodeCoverLetterheadDated)
                ReplaceAll(doc, TFieldBits::GetLetterheadTag(), "<Cover>", true);
            return true;
        });
        content::Tags named;
        bits.ForEachFieldBit([&](std::uint8_t code, const std::string& tag) {
            ReplaceAll(doc, tag, Marker(tag), code >= 93);
            named.insert(tag);
            return true;
        });
        const std::string text = doc.PlainText();
        EXPECT_EQ(text.find_first_of("[]"), std::string::npos) << text;
        for (const std::string& tag : named)
            EXPECT_NE(text.find(Marker(tag)), std::string::npos) << tag;
        const int pages = doc.PageCount();
        EXPECT_GE(pages, 1);
        EXPECT_LE(pages, 4);
        merged << dir.file(row.file);
        doc.SaveToFile(vcl::FromQ(merged.back()));
    }
    // Writer reads what the word processor wrote, markers and all.
    const auto texts = content::ConvertWithWriter(merged, dir.path());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_NE(texts[i].find("<UserFullName>"), std::string::npos) << rows[i].formName;
        EXPECT_EQ(texts[i].find_first_of("[]"), std::string::npos) << rows[i].formName;
    }
}

namespace {

int RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return -1;
    if (p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.exitCode();
}

}  // namespace

TEST_F(DemoFormsTable, EachFormMergesThroughTheGeneratorWithTheUsersDataInPlace)
{
    CloseFormsTable();  // the generator opens it exclusively
    const QString builder = QStringLiteral(CORVANTA_CONTENT_TOOL);
    const QString user = dir.file(QStringLiteral("user"));
    QDir().mkpath(user);
    ASSERT_EQ(RunTool(builder, {QStringLiteral("users"), QStringLiteral("--out"), user}), 0);
    ASSERT_EQ(RunTool(builder, {QStringLiteral("add-user"), QStringLiteral("--out"), user, QStringLiteral("--first"),
                            QStringLiteral("Ada"), QStringLiteral("--last"), QStringLiteral("Quill"),
                            QStringLiteral("--set"), QStringLiteral("UserAddrStreet=12 Elm Row"),
                            QStringLiteral("--set"), QStringLiteral("UserAddrCity=Dover"),
                            QStringLiteral("--set"), QStringLiteral("NameOfParty2=Bram Stoke"),
                            QStringLiteral("--set"), QStringLiteral("Party2AddrCity=Harlow")}),
              0);
    const auto rows = content::ReadManifest();
    QStringList saved;
    for (const content::ManifestRow& row : rows) {
        const QString out = dir.file(QString::fromStdString(row.formName).replace(QLatin1Char('&'), QLatin1Char('_')));
        ASSERT_EQ(RunTool(QStringLiteral(CORVANTA_MERGE_TOOL),
                      {QStringLiteral("--forms"), dir.file(QStringLiteral("Pelmora")), QStringLiteral("--user-data"),
                       user, QStringLiteral("--user"), QStringLiteral("Ada Quill"), QStringLiteral("--form"),
                       QString::fromStdString(row.formName), QStringLiteral("--out"), out + QStringLiteral(".rtf")}),
                  0)
            << row.formName;
        saved << out + QStringLiteral(".RTF");
    }
    const auto texts = content::ConvertWithWriter(saved, dir.path());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].formName);
        const std::string& text = texts[i];
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find_first_of("[]"), std::string::npos) << text;
        EXPECT_NE(text.find("Ada Quill"), std::string::npos);
        const content::Interview& iv = content::Interviews().at(rows[i].formName);
        if (iv.required.count("[NameOfParty2]")) {
            EXPECT_NE(text.find("Bram Stoke"), std::string::npos);
        }
        if (iv.required.count("[Party2AddrCity]")) {
            EXPECT_NE(text.find("Harlow"), std::string::npos);
        }
        // The cover block puts the street in, whether or not the template names it.
        const bool cover = std::any_of(rows[i].controlBits.begin(), rows[i].controlBits.end(),
                                       [](int b) { return b >= 120 && b <= 123; });
        if (cover) {
            EXPECT_NE(text.find("12 Elm Row"), std::string::npos);
        }
    }
}

// The twelve templates against the documents' interviews: each template names
// exactly the answers its wizard gives, and the manifest's control bits fit it.
#include "ContentFiles.h"
#include "Interviews.h"

#include "storage/FieldBit.h"

#include <gtest/gtest.h>
#include <map>

using content::ManifestRow;
using content::Interview;
using content::Interviews;
using content::Tags;

namespace {

Tags TagsOf(const std::string& rtf)
{
    Tags tags = content::BracketedWords(rtf);
    tags.erase("[Letterhead]");
    return tags;
}

bool UsesLetterhead(const ManifestRow& row)
{
    return row.controlBits.count(122) || row.controlBits.count(123);
}

}  // namespace

TEST(DemoTemplates, ManifestNamesEveryFormOfTheChooserOnce)
{
    const auto rows = content::ReadManifest();
    std::set<std::string> names;
    for (const ManifestRow& row : rows) {
        EXPECT_TRUE(names.insert(row.formName).second) << "twice: " << row.formName;
        EXPECT_LE(row.formName.size(), 11u) << row.formName;
        EXPECT_FALSE(content::TemplateBytes(row).empty()) << "no template " << row.file.toStdString();
    }
    std::set<std::string> expected;
    for (const auto& [name, interview] : Interviews())
        expected.insert(name);
    EXPECT_EQ(names, expected);
}

TEST(DemoTemplates, ControlBitsCoverTheCoverBlocksAndFooterButNeverAsIs)
{
    std::set<int> used;
    for (const ManifestRow& row : content::ReadManifest()) {
        for (int bit : row.controlBits) {
            EXPECT_GE(bit, 120) << row.formName;
            EXPECT_LE(bit, 124) << row.formName << ": a demo form is always merged";
        }
        used.insert(row.controlBits.begin(), row.controlBits.end());
        // Two cover blocks in one document would print the user's address twice.
        const int covers = int(row.controlBits.count(120) + row.controlBits.count(121) +
                               row.controlBits.count(122) + row.controlBits.count(123));
        EXPECT_LE(covers, 1) << row.formName;
    }
    EXPECT_EQ(used, (std::set<int>{120, 121, 122, 123, 124}));
}

TEST(DemoTemplates, EveryBracketedWordIsAPlaceholderTagSpelledExactly)
{
    // The merge finds tags without regard to case, but the content builder's
    // bits and the reader of the template go by the table's spelling.
    const Tags known(PlaceholderTags.begin(), PlaceholderTags.end());
    for (const ManifestRow& row : content::ReadManifest())
        for (const std::string& tag : TagsOf(content::TemplateBytes(row)))
            EXPECT_TRUE(known.count(tag)) << row.formName << ": unknown tag " << tag;
}

TEST(DemoTemplates, LetterheadTagStandsExactlyWhereACoverBlockReplacesIt)
{
    for (const ManifestRow& row : content::ReadManifest()) {
        const int n = content::Occurrences(content::TemplateBytes(row), "[Letterhead]");
        // Only the first one is replaced; a second would stay in the document.
        EXPECT_EQ(n, UsesLetterhead(row) ? 1 : 0) << row.formName;
    }
}

TEST(DemoTemplates, EachTemplateTakesExactlyTheAnswersOfItsInterview)
{
    for (const ManifestRow& row : content::ReadManifest()) {
        SCOPED_TRACE(row.formName);
        const auto found = Interviews().find(row.formName);
        ASSERT_NE(found, Interviews().end());
        const Interview& iv = found->second;
        const Tags tags = TagsOf(content::TemplateBytes(row));
        for (const std::string& tag : iv.required)
            EXPECT_TRUE(tags.count(tag)) << "missing " << tag;
        const Tags allowed = content::Allowed(iv);
        for (const std::string& tag : tags)
            EXPECT_TRUE(allowed.count(tag)) << "not an answer of this interview: " << tag;
    }
}

TEST(DemoTemplates, InsertTagOccursOnceSinceOnlyItsFirstOccurrenceIsFilled)
{
    for (const ManifestRow& row : content::ReadManifest()) {
        const std::string rtf = content::TemplateBytes(row);
        EXPECT_EQ(content::Occurrences(rtf, "[InsertRtf_Tmp]"), row.formName == "M&DPETITNDV" ? 1 : 0)
            << row.formName;
    }
}

TEST(DemoTemplates, EachIsRtfWithATitleAndTheSampleNotice)
{
    for (const ManifestRow& row : content::ReadManifest()) {
        SCOPED_TRACE(row.formName);
        const std::string rtf = content::TemplateBytes(row);
        EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
        EXPECT_NE(rtf.find("{\\info{\\title "), std::string::npos);
        EXPECT_NE(rtf.find("generic sample"), std::string::npos);
        EXPECT_NE(rtf.find("law of your state"), std::string::npos);
        // The outermost group must close at the end, not before.
        int depth = 0;
        size_t closed = std::string::npos;
        for (size_t i = 0; i < rtf.size() && closed == std::string::npos; ++i) {
            if (rtf[i] == '\\') { ++i; continue; }
            depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
            if (depth == 0)
                closed = i;
        }
        ASSERT_NE(closed, std::string::npos) << "unbalanced groups";
        EXPECT_EQ(rtf.find_first_not_of(" \r\n", closed + 1), std::string::npos) << "text after the document";
    }
}

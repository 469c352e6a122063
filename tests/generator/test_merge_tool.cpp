// corvanta-merge, run as the benchmark runs it, on tables made by the
// content builder.
#include "GeneratorFixture.h"

#include "content/builder/ContentBuilder.h"
#include "content/builder/UserFields.h"

#include "support/fulldisk/FullDisk.h"

#include <QDir>
#include <QFile>

namespace {

using namespace gentest;

// Adding the user row goes through the program's globals: the shared
// fixture puts them back.
class MergeTool : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        // The folders for the two tables are made before the builder is asked to write into them.
        QDir(dir.path()).mkpath(QStringLiteral("forms"));
        QDir(dir.path()).mkpath(QStringLiteral("user/Document"));
        const QString tpl = dir.write(QStringLiteral("t.rtf"),
                                      Template({"Between [UserFullName] of [UserAddrCity]."}, "Tool Test"));
        std::vector<std::string> clauses;
        // Sixty clauses bring the saved document between 4 KiB and 16 KiB, the range that the
        // full-disk test needs and checks.
        for (int n = 1; n <= 60; ++n)
            clauses.push_back("Clause " + std::to_string(n) + ": [UserFullName] of [UserAddrCity] agrees to it.");
        const QString longTpl = dir.write(QStringLiteral("long.rtf"), Template(clauses, "Long Test"));
        content::MakeFormsTable({{"M&DTOOL", tpl, {121}}, {"M&DLONG", longTpl, {}}},
                                dir.file(QStringLiteral("forms")));
        content::MakeUserTable(dir.file(QStringLiteral("user")));
        // The table must exist before a row can be added. With an empty middle name the full name
        // is "Ben Roe", which the tests pass as the user and expect in the merged text.
        content::AddUserRow(dir.file(QStringLiteral("user")), "Ben", "", "Roe", {{"UserAddrCity", "Dover"}});
    }

    // The two table folders go in front of whatever a test adds, so a test may end its own list
    // with an option and append the value later.
    QStringList Args(const QStringList& extra) const
    {
        return QStringList{QStringLiteral("--forms"), dir.file(QStringLiteral("forms")),
                           QStringLiteral("--user-data"), dir.file(QStringLiteral("user"))}
               + extra;
    }
    // Answers the tool's exit code. Tests that look only at the code pass null for the output.
    int Run(const QStringList& extra, QByteArray* out)
    {
        // QStringLiteral takes a string literal only, so the build must define this macro as a
        // quoted path.
        return RunProgram(QStringLiteral(CORVANTA_MERGE_TOOL), Args(extra), 60000, out);
    }

    // Each test has a folder of its own, so the tables are built again every time and no saved
    // document can come from another test.
    testsupport::TempDir dir;
};

TEST_F(MergeTool, MergesSavesAndReportsPagesAndTime)
{
    QByteArray out;
    // The form name is given in small letters although the table holds it in capitals, and the
    // tool must still find it.
    ASSERT_EQ(Run({QStringLiteral("--user"), QStringLiteral("Ben Roe"), QStringLiteral("--form"),
                   QStringLiteral("m&dtool"), QStringLiteral("--out"), dir.file(QStringLiteral("doc.rtf")),
                   QStringLiteral("--test-mode"), QStringLiteral("--reload")},
                  &out),
              0);
    const QString text = QString::fromUtf8(out);
    EXPECT_TRUE(text.contains(QStringLiteral("(pages: 1)\n"))) << out.constData();
    EXPECT_TRUE(text.contains(QStringLiteral("load and page count: "))) << out.constData();
    // The bracket after the number keeps the first page line from matching this text, so a second
    // line with the page count must be there.
    EXPECT_TRUE(text.contains(QStringLiteral("pages: 1\n"))) << out.constData();
    EXPECT_TRUE(text.contains(QStringLiteral("ready after: "))) << out.constData();
    // The tool was given "doc.rtf" but saves under the extension in capitals, which matters where
    // file names are case sensitive.
    const std::string saved = testsupport::TempDir::read(dir.file(QStringLiteral("doc.RTF")));
    // The sentence is searched in the raw RTF, so it also has to be saved without control words
    // between its parts.
    EXPECT_NE(saved.find("Between Ben Roe of Dover."), std::string::npos);
    // These words come from the identifying line, which the test-mode option adds.
    EXPECT_NE(saved.find("Content Version"), std::string::npos);
    EXPECT_NE(saved.find("Tool Test"), std::string::npos);
    // The tool leaves no work file behind.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("user/kVoxPrn$.RTF"))));
}

TEST_F(MergeTool, TheWindowsOkSavesWhatTheMergeAloneSaves)
{
    QByteArray alone, window;
    // The list ends with the output option on purpose: each run appends its own path directly
    // after it.
    const QStringList args{QStringLiteral("--user"), QStringLiteral("Ben Roe"), QStringLiteral("--form"),
                           QStringLiteral("M&DTOOL"), QStringLiteral("--test-mode"), QStringLiteral("--out")};
    ASSERT_EQ(Run(args + QStringList{dir.file(QStringLiteral("alone.rtf"))}, &alone), 0) << alone.constData();
    ASSERT_EQ(Run(args + QStringList{dir.file(QStringLiteral("window.rtf")), QStringLiteral("--window")}, &window),
              0)
        << window.constData();
    EXPECT_TRUE(window.contains("without the window: ")) << window.constData();
    const std::string saved = testsupport::TempDir::read(dir.file(QStringLiteral("alone.RTF")));
    // Checked before the two files are compared, since two empty reads would be equal as well.
    EXPECT_NE(saved.find("Between Ben Roe of Dover."), std::string::npos);
    // The comparison is byte for byte, so a difference in formatting counts as much as one in the
    // words.
    EXPECT_EQ(testsupport::TempDir::read(dir.file(QStringLiteral("window.RTF"))), saved);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("user/kVoxPrn$.RTF"))));
}

TEST_F(MergeTool, ARelativeOutputPathAndAMissingDocumentFolderAreTakenCareOf)
{
    // Takes away the folder that SetUp made, so that only the tool can have put it back by the
    // end.
    QDir(dir.file(QStringLiteral("user/Document"))).removeRecursively();
    const QString previous = QDir::currentPath();
    // The started tool inherits this working folder, and the relative output path is resolved
    // against it.
    QDir::setCurrent(dir.path());
    const int rc = Run({QStringLiteral("--user"), QStringLiteral("Ben Roe"), QStringLiteral("--form"),
                        QStringLiteral("M&DTOOL"), QStringLiteral("--out"), QStringLiteral("rel.rtf")},
                       nullptr);
    // The working folder belongs to the whole test process, so it is put back before anything else
    // runs; otherwise later tests would start in a temporary folder.
    QDir::setCurrent(previous);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("rel.RTF"))));
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("user/Document"))).exists());
}

TEST_F(MergeTool, AnUnknownUserOrBadArgumentsFail)
{
    // Exit code 1 stands for a well-formed call that cannot be carried out, here for want of the
    // user.
    EXPECT_EQ(Run({QStringLiteral("--user"), QStringLiteral("Nobody"), QStringLiteral("--form"),
                   QStringLiteral("M&DTOOL"), QStringLiteral("--out"), dir.file(QStringLiteral("x.rtf"))},
                  nullptr),
              1);
    // Exit code 2 stands for a wrong command line: the form option has no value, and user and
    // output are not given at all.
    EXPECT_EQ(Run({QStringLiteral("--form")}, nullptr), 2);
    // The name is checked with the extension the tool would have used, as a look for "x.rtf" could
    // miss a file left by the first call.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("x.RTF"))));
}

// A document under the 16 KiB that a buffered write holds back, saved over
// an older one on a full disk at every write point of the save, and with
// no room or 4 KiB left: "saved:" only when the whole document is there,
// else the old file byte for byte and the write error.
TEST_F(MergeTool, OnAFullDiskTheSaveKeepsTheOldFileAndSaysSoOrWritesTheWholeDocument)
{
    using namespace testsupport;
    QDir().mkpath(dir.file(QStringLiteral("out")));
    // The extension is already in capitals, so the path given to the tool is exactly the one where
    // the old file lies.
    const QString out = dir.file(QStringLiteral("out/WILL.RTF"));
    const std::string old = Template({"The older will, which a failed save must keep."});
    const QStringList args = Args({QStringLiteral("--user"), QStringLiteral("Ben Roe"), QStringLiteral("--form"),
                                   QStringLiteral("M&DLONG"), QStringLiteral("--out"), out});
    // The helper hands back the bytes of the complete document, which the second part uses as its
    // measure.
    const std::string whole =
        ExpectToolKeepsOrSavesWhole(QStringLiteral(CORVANTA_MERGE_TOOL), args, out, old,
                                    "corvanta-merge: the save failed: Cannot write file", "saved: ");
    // The size limits guard the test itself. Above 4096 bytes the document cannot fit into the 4
    // KiB left; below 16384 it can sit in the buffer, so the write error may show only when that
    // is flushed.
    EXPECT_GT(whole.size(), 4096u);
    EXPECT_LT(whole.size(), 16384u);
    // The same on a real file system with no room or 4 KiB left: a small
    // tmpfs in a mount namespace of its own, where mounting is allowed.
    const QStringList onTmpfs = Args({QStringLiteral("--user"), QStringLiteral("Ben Roe"), QStringLiteral("--form"),
                                      QStringLiteral("M&DLONG"), QStringLiteral("--out"),
                                      QStringLiteral("@MNT@/WILL.RTF")});
    // A false answer means that mounting is not possible here, and the test is then marked as
    // skipped. The checks above have already run by that time, so their failures still count.
    if (!ExpectToolKeepsOrSavesWholeOnTmpfs(QStringLiteral(CORVANTA_MERGE_TOOL), onTmpfs, dir.file(QStringLiteral("mnt")),
                                            QStringLiteral("WILL.RTF"), old, whole,
                                            "the save failed: Cannot write file"))
        GTEST_SKIP() << "no file system can be mounted here";
}

}  // namespace

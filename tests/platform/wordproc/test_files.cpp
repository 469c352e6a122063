// Loading and saving documents: errors, plain text, the file operations
// that the generator window relies on.
#include <gtest/gtest.h>

#include <QFile>

#include "WordprocTestUtil.h"

using namespace wptest;
using Strings = std::vector<std::string>;

class Files : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    TUdcMWPStandard w;
};

TEST_F(Files, LoadTakesTheTitleAndPutsTheCaretAtTheStart)
{
    Load(w, dir, Rtf("{\\info{\\title Prenuptial \\'c0greement}{\\author Someone}}First\\par Second\\par"));
    EXPECT_EQ(w.DocumentInfo.Title, "Prenuptial \xc0greement");
    EXPECT_EQ(w.DocumentInfo.Author, "Someone");
    EXPECT_EQ(w.CaretPosition(), 0);
    EXPECT_EQ(Paras(w), (Strings{"First", "Second"}));
    Load(w, dir, Rtf("No info\\par"));
    EXPECT_EQ(w.DocumentInfo.Title, "");
}

TEST_F(Files, AFileThatIsNotRtfLoadsAsPlainText)
{
    Load(w, dir, "Line one\r\nLine \xe9two\r\n\r\n{not rtf}\r\n", QStringLiteral("plain.txt"));
    EXPECT_EQ(Paras(w), (Strings{"Line one", "Line \xe9two", "", "{not rtf}"}));
    Load(w, dir, " ", QStringLiteral("blank.rtf"));  // the generator's blank work file
    EXPECT_EQ(Paras(w), (Strings{" "}));
    EXPECT_EQ(w.PageCount(), 1);
}

TEST_F(Files, MissingFileRaisesInOutErrorAndKeepsTheDocument)
{
    Load(w, dir, Rtf("Kept\\par"));
    EXPECT_THROW(w.LoadFromFile(dir.fileBytes(QStringLiteral("missing.rtf"))), EInOutError);
    EXPECT_EQ(Paras(w), (Strings{"Kept"}));
    // a failed load does not count as a successful file operation
    w.NewDocumentIfSaved();
    EXPECT_EQ(Paras(w), (Strings{"Kept"}));
}

TEST_F(Files, SaveWritesToFilenameAndOverwrites)
{
    Load(w, dir, Rtf("Hello\\par"));
    w.Filename = dir.fileBytes(QStringLiteral("out.rtf"));
    dir.write(QStringLiteral("out.rtf"), "old content that is longer than nothing");
    w.Save();
    TUdcMWPStandard back;
    back.LoadFromFile(w.Filename);
    EXPECT_EQ(Paras(back), (Strings{"Hello"}));
    w.Filename.clear();
    EXPECT_THROW(w.Save(), EInOutError);
    EXPECT_THROW(w.SaveToFile(dir.fileBytes(QStringLiteral("no/folder/x.rtf"))), EInOutError);
}

TEST_F(Files, ClearingTheDocumentLeavesAnEmptyRtfDocumentInTheWorkFile)
{
    Load(w, dir, Rtf("{\\info{\\title Secret}}Private text\\par"));
    w.NewDocument();
    w.Filename = dir.fileBytes(QStringLiteral("work.rtf"));
    w.Save();
    w.NewDocumentIfSaved();
    const std::string saved = testsupport::TempDir::read(dir.file(QStringLiteral("work.rtf")));
    EXPECT_EQ(saved.rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(saved.find("Private"), std::string::npos);
    EXPECT_EQ(saved.find("Secret"), std::string::npos);
    TUdcMWPStandard back;
    back.LoadFromFile(w.Filename);
    EXPECT_EQ(Paras(back), (Strings{""}));
}

TEST_F(Files, SaveToFileCarriesTitleAndAuthor)
{
    Load(w, dir, Rtf("{\\info{\\title Title \\u8364?}}Body\\par"));
    w.DocumentInfo.Author = "Ann \xd6lee";
    const std::string path = dir.fileBytes(QStringLiteral("saved.rtf"));
    w.SaveToFile(path);
    TUdcMWPStandard back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.DocumentInfo.Title, "Title \x80");
    EXPECT_EQ(back.DocumentInfo.Author, "Ann \xd6lee");
}

// Editing at the caret, as the document merge drives it.
#include <gtest/gtest.h>

#include "WordprocTestUtil.h"
#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/DocParts.h"

using namespace wptest;
using Strings = std::vector<std::string>;

class Editing : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    TUdcMWPStandard w;
};

TEST_F(Editing, TagFoundThreeTimesInMixedCaseIsReplacedEachTimeFromTheTop)
{
    Load(w, dir, Rtf("Dear [UserFullName],\\par I, [userfullname], and [USERFULLNAME] sign.\\par"));
    EXPECT_EQ(ReplaceAll(w, "[UserFullName]", "Ann Lee"), 3);
    EXPECT_EQ(Paras(w), (Strings{"Dear Ann Lee,", "I, Ann Lee, and Ann Lee sign."}));
}

TEST_F(Editing, TagBroughtInByAnEarlierValueIsReplacedWhenItsCodeComes)
{
    Load(w, dir, Rtf("Party: [UserFullName]\\par"));
    ReplaceAll(w, "[UserFullName]", "[UserAddrCity] person");
    ReplaceAll(w, "[UserAddrCity]", "Austin");
    EXPECT_EQ(Paras(w), (Strings{"Party: Austin person"}));
}

TEST_F(Editing, FindTextSelectsTheMatchWithTheCaretAfterIt)
{
    Load(w, dir, Rtf("abc [Tag] def [tag]\\par"));
    w.MoveToStart();
    ASSERT_TRUE(w.FindText("[TAG]", false));
    EXPECT_EQ(w.SelLength(), 5);
    EXPECT_EQ(w.CaretPosition(), 9);
    // the next search starts at the caret
    ASSERT_TRUE(w.FindText("[tag]", false));
    EXPECT_EQ(w.CaretPosition(), 19);
    // not found: caret and selection unchanged
    EXPECT_FALSE(w.FindText("[tag]", false));
    EXPECT_EQ(w.CaretPosition(), 19);
    EXPECT_EQ(w.SelLength(), 5);
    w.SetSelLength(0);
    EXPECT_EQ(w.SelLength(), 0);
    EXPECT_EQ(w.CaretPosition(), 19);
}

TEST_F(Editing, AMatchNeverSpansTwoParagraphsOrALineBreak)
{
    Load(w, dir, Rtf("one [Tag\\par ] two [Ta\\line g]\\par"));
    w.MoveToStart();
    EXPECT_FALSE(w.FindText("[Tag]", false));
    w.MoveToStart();
    EXPECT_FALSE(w.FindText("[Tag] two", false));
}

TEST_F(Editing, FindTextBackwardSearchesBeforeTheCaret)
{
    Load(w, dir, Rtf("x [a] y\\par z [a] w\\par"));
    w.MoveToEnd();
    ASSERT_TRUE(w.FindText("[A]", true));
    EXPECT_EQ(w.CaretPosition(), 8 + 5);
    ASSERT_TRUE(w.FindText("[a]", true));  // the caret is after the match: search before it
    EXPECT_EQ(w.CaretPosition(), 13);
}

TEST_F(Editing, InsertedValueTakesTheFormattingOfTheTagItReplaces)
{
    Load(w, dir, Rtf("Name: {\\f1\\fs28\\b\\cf1 [UserFullName]} end\\par"));
    ReplaceAll(w, "[UserFullName]", "Ann Lee");
    ASSERT_EQ(Paras(w), (Strings{"Name: Ann Lee end"}));
    const QTextCharFormat value = FormatAt(w, 6);
    EXPECT_EQ(wordproc::FontFamily(value), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(value.fontPointSize(), 14);
    EXPECT_EQ(value.fontWeight(), QFont::Bold);
    EXPECT_EQ(value.foreground().color(), QColor(255, 0, 0));
    const QTextCharFormat after = FormatAt(w, 14);
    EXPECT_NE(after.fontWeight(), QFont::Bold);
}

TEST_F(Editing, CrLfInInsertedTextMakesParagraphBreaks)
{
    Load(w, dir, Rtf("A[X]B\\par"));
    ReplaceAll(w, "[X]", "one\r\ntwo\r\n\r\nthree");
    EXPECT_EQ(Paras(w), (Strings{"Aone", "two", "", "threeB"}));
}

TEST_F(Editing, InsertFileOfThreeLinesGivesThreeLinesAndFourBreaks)
{
    TOvcTextFileEditor editor;
    const std::string file = vcl::FromQ(dir.write(QStringLiteral("ins.txt"), "line 1\r\nline 2  \r\nline 3\r\n"));
    Load(w, dir, Rtf("Grounds: [InsertRtf_Tmp]End\\par"));
    InsertFile(w, editor, file, "[InsertRtf_Tmp]");
    EXPECT_EQ(Paras(w), (Strings{"Grounds: line 1", "line 2", "line 3", "", "End"}));
    EXPECT_EQ(editor.ParaCount(), 1);
}

TEST_F(Editing, BlankAndEmptyInsertFilesGiveTwoBreaksAndOne)
{
    const struct {
        std::string content;
        Strings paras;
    } cases[] = {
        {" ", {"A", "", "B"}},  // one blank: the trimmed line and the final paragraph
        {"", {"A", "B"}},        // zero bytes: only the final paragraph
    };
    for (const auto& c : cases) {
        TOvcTextFileEditor editor;
        const std::string file = vcl::FromQ(dir.write(QStringLiteral("ins.txt"), c.content));
        Load(w, dir, Rtf("A[InsertRtf_Tmp]B\\par"));
        InsertFile(w, editor, file, "[InsertRtf_Tmp]");
        EXPECT_EQ(Paras(w), c.paras) << "file of " << c.content.size() << " bytes";
    }
}

TEST_F(Editing, InsertFileReplacesOnlyTheFirstOccurrence)
{
    TOvcTextFileEditor editor;
    const std::string file = vcl::FromQ(dir.write(QStringLiteral("ins.txt"), "x\n"));
    Load(w, dir, Rtf("[InsertRtf_Tmp]\\par [insertrtf_tmp]\\par"));
    InsertFile(w, editor, file, "[InsertRtf_Tmp]");
    EXPECT_EQ(Paras(w), (Strings{"x", "", "", "[insertrtf_tmp]"}));
}

TEST_F(Editing, CoverBlockSequenceFormatsAndAlignsItsParagraphs)
{
    Load(w, dir, Rtf("Body text\\par"));
    w.MoveToStart();
    w.SetFontName("Times New Roman");
    w.SetFontSize(16);
    w.SetFontStyle(wordproc::fsBold);
    w.SetParagraphAlignment(ualCenter);
    w.InsertText("Ann Lee");
    w.InsertParagraph();
    w.InsertText("1 Main St");
    w.InsertParagraph();
    w.SetFontSize(12);
    w.SetFontStyle(0);
    w.SetParagraphAlignment(ualLeftJustify);
    ASSERT_EQ(Paras(w), (Strings{"Ann Lee", "1 Main St", "Body text"}));
    const QTextBlock first = w.Document()->begin();
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(first.next().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(FormatAt(w, 0).fontPointSize(), 16);
    EXPECT_EQ(FormatAt(w, 0).fontWeight(), QFont::Bold);
    // the body keeps its own formatting
    const int body = first.next().next().position();
    EXPECT_DOUBLE_EQ(FormatAt(w, body).fontPointSize(), 12);
    EXPECT_NE(FormatAt(w, body).fontWeight(), QFont::Bold);
}

TEST_F(Editing, VersionLineAtTheEndIsASmallRightAlignedParagraph)
{
    Load(w, dir, Rtf("Body\\par"));
    w.MoveToEnd();
    w.InsertParagraph();
    w.SetFontName("Arial");
    w.SetFontSize(8);
    w.SetFontStyle(0);
    w.SetParagraphAlignment(ualRightJustify);
    w.InsertText("Kyr:  Marriage & Divorce - M&DPRENUP2");
    w.InsertText(" (32-Bit)");
    w.MoveToStart();
    ASSERT_EQ(Paras(w), (Strings{"Body", "Kyr:  Marriage & Divorce - M&DPRENUP2 (32-Bit)"}));
    const QTextBlock last = w.Document()->lastBlock();
    EXPECT_EQ(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(wordproc::FontFamily(FormatAt(w, last.position())), QStringLiteral("Arial"));
    EXPECT_EQ(w.Document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(Editing, BackspaceDeletesTheCharacterOrParagraphBreakBeforeTheCaret)
{
    Load(w, dir, Rtf("ab\\par cd\\par"));
    w.MoveToStart();
    w.Backspace();  // nothing before the start
    ASSERT_TRUE(w.FindText("c", false));
    w.SetSelLength(0);
    w.Backspace();
    EXPECT_EQ(Paras(w), (Strings{"ab", "d"}));
    w.Backspace();
    EXPECT_EQ(Paras(w), (Strings{"abd"}));
}

TEST_F(Editing, ASelectionGoesInOneBackspaceAndTheNextTextTakesItsFirstCharactersFormat)
{
    Load(w, dir, Rtf("ab {\\b cd}ef\\par {\\b gh}\\par"));
    w.SetSelStart(3);
    EXPECT_EQ(w.SelStart(), 3);
    EXPECT_EQ(w.CurrentFormat().fontWeight(), QFont::Normal);
    w.SetSelLength(3);  // "cde"
    EXPECT_EQ(w.SelStart(), 3);
    w.Backspace();
    w.InsertText("X");
    EXPECT_EQ(Paras(w), (Strings{"ab Xf", "gh"}));
    EXPECT_EQ(FormatAt(w, 3).fontWeight(), QFont::Bold);
    // A selection from a paragraph mark on: the first character after it.
    w.SetSelStart(5);
    w.SetSelLength(2);
    w.Backspace();
    w.InsertText("Y");
    EXPECT_EQ(Paras(w), (Strings{"ab XfYh"}));
    EXPECT_EQ(FormatAt(w, 5).fontWeight(), QFont::Bold);
}

TEST_F(Editing, OverwriteModeReplacesCharactersWithinTheParagraph)
{
    Load(w, dir, Rtf("abcdef\\par gh\\par"));
    w.InsertMode = false;
    w.MoveToStart();
    w.InsertText("XY");
    ASSERT_TRUE(w.FindText("ef", false));
    w.SetSelLength(0);
    w.InsertText("1234");  // runs past the paragraph's end: nothing beyond is overwritten
    EXPECT_EQ(Paras(w), (Strings{"XYcdef1234", "gh"}));
}

TEST_F(Editing, NewDocumentEmptiesTextAndInformation)
{
    Load(w, dir, Rtf("{\\info{\\title T}{\\author A}}Text\\par"));
    ASSERT_EQ(w.DocumentInfo.Title, "T");
    w.NewDocument();
    EXPECT_EQ(Paras(w), (Strings{""}));
    EXPECT_EQ(w.DocumentInfo.Title, "");
    EXPECT_EQ(w.DocumentInfo.Author, "");
    EXPECT_EQ(w.CaretPosition(), 0);
    EXPECT_EQ(wordproc::FontFamily(w.CurrentFormat()), QStringLiteral("Times New Roman"));
}

// Text typed after a note's mark, a comment's or a text box's anchor is
// text of the paragraph, not part of the anchor; the anchors stay.
TEST_F(Editing, TextAfterAnAnchorIsTheParagraphsOwn)
{
    Load(w, dir, Rtf("\\f1\\fs20 Clause [A]{\\super\\chftn}{\\footnote\\pard\\plain Note.} and [B]{\\*\\atnid X}{\\*\\atnauthor Y}"
                     "\\chatn{\\*\\annotation\\pard\\plain Comment.} end.\\par"));
    EXPECT_EQ(w.PlainText(), "Clause [A]1 and [B] end.");
    ReplaceAll(w, "[A]", "Ann");
    ReplaceAll(w, "[B]", "Bo");
    EXPECT_EQ(w.PlainText(), "Clause Ann1 and Bo end.");
    // the caret right after the mark, and right after the comment's anchor
    for (const char* after : {"Ann1", "Bo"}) {
        w.MoveToStart();
        ASSERT_TRUE(w.FindText(after, false));
        w.SetSelLength(0);
        w.SetSelStart(w.CaretPosition() + (std::string(after) == "Bo" ? 1 : 0));
        w.InsertText("x");
        const QTextCharFormat f = FormatAt(w, w.CaretPosition() - 1);
        EXPECT_FALSE(wordproc::IsAnchor(f)) << after;
        EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignNormal) << after;
        EXPECT_DOUBLE_EQ(f.fontPointSize(), 10) << after;
    }
    EXPECT_EQ(w.PlainText(), "Clause Ann1x and Box end.");
    const wordproc::DocParts* parts = wordproc::FindParts(*w.Document());
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->notes.size(), 1u);
    EXPECT_EQ(parts->comments.size(), 1u);
}

// The text-file editor on real files: the reading, saving and paragraph
// rules, and the visible, word-wrapping editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMimeData>
#include <QVBoxLayout>

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/entry/TextFileEditor.h"
#include "support/TempDir.h"

using Strings = std::vector<std::string>;

namespace {

Strings Paras(const TOvcTextFileEditor& e)
{
    Strings out;
    for (int n = 1; n <= e.ParaCount(); ++n)
        out.push_back(e.GetPara(n));
    return out;
}

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

void Type(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        Key(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

}  // namespace

TEST(TextFileEditor, LoadGivesOneParagraphPerLineAndOneEmptyParagraphAfter)
{
    const struct {
        const char* name;
        std::string bytes;
        Strings paras;
    } cases[] = {
        {"three CR LF lines", "one\r\ntwo\r\nthree\r\n", {"one", "two", "three", ""}},
        {"no break at the end", "one\r\ntwo", {"one", "two", ""}},
        {"LF and CR breaks", "a\nb\rc\n", {"a", "b", "c", ""}},
        {"trailing blanks and tabs", "a \t \r\n \tb\t\r\n", {"a", " \tb", ""}},
        {"blank lines kept", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b", ""}},
        {"one blank", " ", {"", ""}},
        {"zero bytes", "", {""}},
        {"a lone break", "\r\n", {"", ""}},
        {"Windows-1252", "caf\xe9 \x80\r\n", {"caf\xe9 \x80", ""}},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        TOvcTextFileEditor e;
        e.LoadFromFile(vcl::FromQ(dir.write(QStringLiteral("f.txt"), c.bytes)));
        EXPECT_EQ(Paras(e), c.paras) << c.name;
        EXPECT_EQ(e.LineCount(), static_cast<int>(c.paras.size())) << c.name;
        EXPECT_TRUE(e.IsOpen()) << c.name;
    }
}

TEST(TextFileEditor, LongLinesAreCutAtTheParagraphLimit)
{
    testsupport::TempDir dir;
    TOvcTextFileEditor e;
    const std::string longLine(40000, 'x');
    e.LoadFromFile(vcl::FromQ(dir.write(QStringLiteral("f.txt"), longLine + "\r\nnext\r\n")));
    ASSERT_EQ(e.ParaCount(), 3);
    EXPECT_EQ(e.ParaLength(1), 32767);
    EXPECT_EQ(e.LineLength(1), 32767);
    EXPECT_EQ(e.GetPara(2), "next");
    // a line cut at the limit loses its trailing blanks too
    e.LoadFromFile(vcl::FromQ(dir.write(QStringLiteral("g.txt"), std::string(32760, 'y') + std::string(20, ' '))));
    EXPECT_EQ(e.ParaLength(1), 32760);
}

TEST(TextFileEditor, MissingOrUnreadableFileRaisesInOutErrorAndKeepsTheText)
{
    testsupport::TempDir dir;
    TOvcTextFileEditor e;
    e.LoadFromFile(vcl::FromQ(dir.write(QStringLiteral("f.txt"), "kept\r\n")));
    EXPECT_THROW(e.LoadFromFile(vcl::FromQ(dir.file(QStringLiteral("missing.txt")))), EInOutError);
    EXPECT_THROW(e.LoadFromFile(dir.pathBytes()), EInOutError);  // a folder
    EXPECT_EQ(Paras(e), (Strings{"kept", ""}));
}

TEST(TextFileEditor, SaveWritesEveryParagraphAsALineAndTheLastOnlyWhenNotEmpty)
{
    const struct {
        std::string input;
        std::string saved;
    } cases[] = {
        {"one\r\ntwo\r\n", "one\r\ntwo\r\n"},
        {"", ""},
        {" ", "\r\n"},  // a blank file holds one empty line, which is written
        {"a\n\nb", "a\r\n\r\nb\r\n"},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        TOvcTextFileEditor e;
        e.LoadFromFile(vcl::FromQ(dir.write(QStringLiteral("in.txt"), c.input)));
        const QString out = dir.file(QStringLiteral("out.txt"));
        e.SaveToFile(vcl::FromQ(out));
        EXPECT_EQ(testsupport::TempDir::read(out), c.saved) << "input of " << c.input.size() << " bytes";
    }
}

TEST(TextFileEditor, TypedLastParagraphIsWrittenWhenNotEmpty)
{
    testsupport::TempDir dir;
    TOvcTextFileEditor e;
    e.setPlainText(QStringLiteral("grounds"));
    const QString out = dir.file(QStringLiteral("out.txt"));
    e.SaveToFile(vcl::FromQ(out));
    EXPECT_EQ(testsupport::TempDir::read(out), "grounds\r\n");
    EXPECT_THROW(e.SaveToFile(vcl::FromQ(dir.file(QStringLiteral("no/such/folder/x.txt")))), EInOutError);
}

TEST(TextFileEditor, ClearNewFileAndIsOpen)
{
    testsupport::TempDir dir;
    TOvcTextFileEditor e;
    const std::string file = vcl::FromQ(dir.write(QStringLiteral("f.txt"), "a\r\nb\r\n"));
    e.LoadFromFile(file);
    e.Clear();
    EXPECT_EQ(Paras(e), (Strings{""}));
    EXPECT_EQ(e.LineCount(), 1);
    EXPECT_EQ(e.LineLength(1), 0);

    e.LoadFromFile(file);
    e.SetIsOpen(false);
    EXPECT_FALSE(e.IsOpen());
    EXPECT_EQ(e.FileName(), file);
    e.NewFile("");
    EXPECT_EQ(Paras(e), (Strings{""}));
    EXPECT_EQ(e.FileName(), "");
    e.SetIsOpen(true);  // no file name: nothing happens
    EXPECT_FALSE(e.IsOpen());
    EXPECT_EQ(e.ParaLength(0), 0);
    EXPECT_EQ(e.ParaLength(5), 0);
    EXPECT_EQ(e.GetPara(5), "");
}

// The visible editor of the grounds text.
class VisibleEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(640, 300);
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        editor = new TOvcTextFileEditor(&window);
        editor->SetWordWrap(true);
        after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(editor);
        layout->addWidget(after);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
    QLineEdit* before = nullptr;
    TOvcTextFileEditor* editor = nullptr;
    QLineEdit* after = nullptr;
};

TEST_F(VisibleEditor, WrapsAtColumn54AndCountsDisplayedLines)
{
    testsupport::TempDir dir;
    // 60 characters without a blank, then two short lines
    editor->LoadFromFile(vcl::FromQ(dir.write(QStringLiteral("f.txt"), std::string(60, 'w') + "\r\nab\r\n")));
    EXPECT_EQ(editor->ParaCount(), 3);
    EXPECT_EQ(editor->LineCount(), 4);
    EXPECT_EQ(editor->LineLength(1), 54);
    EXPECT_EQ(editor->LineLength(2), 6);
    EXPECT_EQ(editor->LineLength(3), 2);
    EXPECT_EQ(editor->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(editor->font().pointSize(), 10);
    EXPECT_TRUE(QFontInfo(editor->font()).fixedPitch());

    // a narrower window wraps at its edge
    window.resize(250, 300);
    QApplication::processEvents();
    EXPECT_GT(editor->LineCount(), 4);
}

TEST_F(VisibleEditor, EnterStartsAParagraphAndTabLeavesTheControl)
{
    editor->setFocus();
    QApplication::processEvents();
    Type(editor, QStringLiteral("first"));
    Key(editor, Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
    Type(editor, QStringLiteral("second"));
    EXPECT_EQ(Paras(*editor), (Strings{"first", "second"}));
    Key(editor, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(Paras(*editor), (Strings{"first", "second"}));
    editor->setFocus();
    Key(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());
}

TEST_F(VisibleEditor, AFullParagraphTakesNoMoreCharacters)
{
    editor->setPlainText(QString(32767, QLatin1Char('z')));
    editor->moveCursor(QTextCursor::End);
    editor->setFocus();
    Type(editor, QStringLiteral("abc"));
    EXPECT_EQ(editor->ParaLength(1), 32767);
    Key(editor, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Type(editor, QStringLiteral("abc"));
    EXPECT_EQ(editor->GetPara(2), "abc");
}

namespace {

struct PastingEditor : TOvcTextFileEditor {
    using TOvcTextFileEditor::insertFromMimeData;
};

}  // namespace

TEST(TextFileEditor, PastedTextFillsAParagraphOnlyUpToTheLimit)
{
    struct Case {
        int zs, ys;  // the paragraph: zs 'z' before the caret, ys 'y' after it
        QString pasted;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {32760, 0, QString(10, QLatin1Char('a')), {32767, 0}},
        {32000, 700, QString(1000, QLatin1Char('a')), {32767, 0}},
        {32000, 700, QString(1000, QLatin1Char('a')) + QStringLiteral("\r\n") + QString(1000, QLatin1Char('b')),
         {32767, 1700, 0}},
        {10, 10, QStringLiteral("ab\ncd"), {12, 12, 0}},
    };
    for (const Case& c : cases) {
        PastingEditor editor;
        editor.setPlainText(QString(c.zs, QLatin1Char('z')) + QString(c.ys, QLatin1Char('y')) + QLatin1Char('\n'));
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(c.zs);
        editor.setTextCursor(cursor);
        QMimeData data;
        data.setText(c.pasted);
        editor.insertFromMimeData(&data);
        std::vector<int> lengths;
        for (int n = 1; n <= editor.ParaCount(); ++n)
            lengths.push_back(editor.ParaLength(n));
        EXPECT_EQ(lengths, c.lengths) << c.zs << " + " << c.pasted.size() << " + " << c.ys;
    }
}

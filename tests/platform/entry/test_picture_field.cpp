// The picture-mask entry field, typed into with key events: masks and
// literals, the places each character may take, overwrite and insert, the
// reading of each data type, values set from code, read-only, colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include "platform/entry/PictureField.h"
#include "platform/sysdate/SysDate.h"

namespace {

// A field set up as a layout sets it: every setting a dynamic property.
struct Settings {
    const char* mask;
    int maxLength;
    const char* type = "pftString";
    bool trim = true;
    const char* lo = "";
    const char* hi = "";
};

void Apply(TOvcPictureField& f, const Settings& s)
{
    f.setProperty("DataType", QByteArray(s.type));
    f.setProperty("PictureMask", QString::fromLatin1(s.mask));
    f.setProperty("MaxLength", s.maxLength);
    f.setProperty("TrimBlanks", s.trim);
    f.setProperty("RangeLo", QString::fromLatin1(s.lo));
    f.setProperty("RangeHi", QString::fromLatin1(s.hi));
}

const Settings Name{"XXX", 59};
const Settings Zip{"99999-9999", 10, "pftString", false};
const Settings Ssn{"999-99-9999", 11, "pftString", false};
const Settings Phone{"(999) 999-9999", 14, "pftString", false};
const Settings Date{"mm/dd/yyyy", 10, "pftDate", false, "01/01/1880", "12/31/2099"};
const Settings Years{"999", 3, "pftWord", false, "0", "150"};

void Type(TOvcPictureField& f, const char* keys)
{
    QTest::keyClicks(&f, QString::fromLatin1(keys));
}

void Key(TOvcPictureField& f, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(&f, key, mods);
}

}  // namespace

TEST(PictureField, EachMaskAdmitsOnlyFittingCharactersAndStepsOverItsLiterals)
{
    const struct {
        const char* what;
        Settings settings;
        const char* keys;
        std::string text;  // as displayed
    } cases[] = {
        {"any character, blanks inside", Name, "Mary Ann-Lee", "Mary Ann-Lee" + std::string(47, ' ')},
        {"zip: the hyphen is skipped", Zip, "123456789", "12345-6789"},
        {"zip: a typed hyphen steps over it", Zip, "12345-6789", "12345-6789"},
        {"zip: letters refused", Zip, "1a2b3", "123  -    "},
        {"social security number", Ssn, "123-45x6789", "123-45-6789"},
        {"phone: leading literal skipped", Phone, "5125551234", "(512) 555-1234"},
        {"phone: blank refused at a digit", Phone, "512 555", "(512) 555-    "},
        {"date", Date, "12311999", "12/31/1999"},
        {"date: slashes step over", Date, "1/2", "1 /2 /    "},
        {"number of years", Years, "1a5", "15 "},
        {"number cut to its places", Years, "1234", "123"},
        {"text cut to MaxLength", Settings{"XXX", 5}, "abcdefg", "abcde"},
        {"short mask repeats its last character", Settings{"X9", 4}, "a1b2c", "a12 "},
    };
    for (const auto& c : cases) {
        TOvcPictureField f;
        Apply(f, c.settings);
        Type(f, c.keys);
        EXPECT_EQ(f.Text(), c.text) << c.what;
        EXPECT_EQ(f.text().toStdString(), c.text) << c.what << ": what the widget shows";
    }
}

TEST(PictureField, TextsAreWindows1252AndOtherCharactersAreNotTaken)
{
    TOvcPictureField f;
    Apply(f, Name);
    for (const QChar c : QString::fromUtf8("\u0141\u00f3d\u017a \u20ac5"))
        QTest::sendKeyEvent(QTest::Click, &f, Qt::Key_unknown, QString(c), Qt::NoModifier);
    EXPECT_EQ(f.AsString(), "\xf3" "d \x80" "5");
    f.SetAsString("Caf\xe9");
    EXPECT_EQ(f.text().trimmed(), QString::fromUtf8("Caf\u00e9"));
}

TEST(PictureField, TheCaretNeverRestsOnALiteral)
{
    TOvcPictureField f;
    Apply(f, Phone);
    EXPECT_EQ(f.cursorPosition(), 1) << "the first place, after the parenthesis";
    Type(f, "512");
    EXPECT_EQ(f.cursorPosition(), 6) << "past \") \"";
    Key(f, Qt::Key_Left);
    EXPECT_EQ(f.cursorPosition(), 3);
    Key(f, Qt::Key_Right);
    EXPECT_EQ(f.cursorPosition(), 6);
    Key(f, Qt::Key_End);
    EXPECT_EQ(f.cursorPosition(), 6) << "just after the last digit";
    Key(f, Qt::Key_Home);
    EXPECT_EQ(f.cursorPosition(), 1);
    f.show();
    QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(2, f.height() / 2));
    EXPECT_EQ(f.cursorPosition(), 1) << "a click on the parenthesis";
}

TEST(PictureField, OverwriteWithABlockCaretInsertWithALine)
{
    TOvcPictureField f;
    Apply(f, Name);
    f.SetAsString("John");
    EXPECT_FALSE(f.InsertMode());
    EXPECT_GT(f.CaretWidth(), 1) << "a block over the character";
    Type(f, "Z");
    EXPECT_EQ(f.AsString(), "Zohn");

    Key(f, Qt::Key_Insert);
    EXPECT_TRUE(f.InsertMode());
    EXPECT_EQ(f.CaretWidth(), 1);
    Key(f, Qt::Key_Home);
    Type(f, "A");
    EXPECT_EQ(f.AsString(), "AZohn");

    TOvcPictureField zip;
    Apply(zip, Zip);
    zip.SetAsString("12345");
    zip.SetInsertMode(true);
    Type(zip, "9");
    EXPECT_EQ(zip.Text(), "12345-    ") << "a full run takes nothing in insert mode";
    zip.SetInsertMode(false);
    Type(zip, "9");
    EXPECT_EQ(zip.Text(), "92345-    ");
}

TEST(PictureField, DeleteAndBackspaceCloseTheGapWithinARun)
{
    TOvcPictureField f;
    Apply(f, Date);
    f.SetAsDate(DMYtoStDate(31, 12, 1999, 1910));
    Key(f, Qt::Key_Delete);
    EXPECT_EQ(f.Text(), "2 /31/1999");
    Key(f, Qt::Key_End);
    Key(f, Qt::Key_Backspace);
    Key(f, Qt::Key_Backspace);
    EXPECT_EQ(f.Text(), "2 /31/19  ");

    TOvcPictureField name;
    Apply(name, Name);
    name.SetAsString("Joohn");
    Key(name, Qt::Key_Right);
    Key(name, Qt::Key_Delete);
    EXPECT_EQ(name.AsString(), "John");
}

TEST(PictureField, TypingReplacesTheSelection)
{
    TOvcPictureField f;
    Apply(f, Date);
    f.SetAsDate(DMYtoStDate(19, 12, 2026, 1910));
    f.selectAll();
    Type(f, "0102");
    EXPECT_EQ(f.Text(), "01/02/    ");
    Type(f, "1990");
    EXPECT_EQ(f.AsDate(), DMYtoStDate(2, 1, 1990, 1910));

    f.setSelection(3, 2);
    Key(f, Qt::Key_Delete);
    EXPECT_EQ(f.Text(), "01/  /1990");

    QApplication::clipboard()->setText(QStringLiteral("07/04/1976"));
    f.selectAll();
    Key(f, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Text(), "07/04/1976") << "a pasted date, its slashes stepped over";
}

TEST(PictureField, EachDataTypeReadsItsValueOrNone)
{
    const TDayNumber d1990 = DMYtoStDate(2, 1, 1990, 1910);
    const struct {
        const char* what;
        Settings settings;
        const char* keys;
        TDayNumber date;
        int number;
        std::string error;
    } cases[] = {
        {"empty date", Date, "", BadDate, 0, ""},
        {"whole date", Date, "01021990", d1990, 0, ""},
        {"one-digit month and day", Date, "1/2/1990", d1990, 0, ""},
        {"date without its day", Date, "01", BadDate, 0, "Value is not a valid date"},
        {"two-digit year", Date, "010290", BadDate, 0, "Value is not a valid date"},
        {"30 February", Date, "02301990", BadDate, 0, "Value is not a valid date"},
        {"month 13", Date, "13011990", BadDate, 0, "Value is not a valid date"},
        {"before the range", Date, "12311879", DMYtoStDate(31, 12, 1879, 1910), 0,
         "Value is not within required range"},
        {"first day of the range", Date, "01011880", 102268, 0, ""},
        {"last day of the range", Date, "12312099", 182621, 0, ""},
        {"after the range", Date, "01012100", DMYtoStDate(1, 1, 2100, 1910), 0,
         "Value is not within required range"},
        {"empty number", Years, "", BadDate, 0, ""},
        {"zero", Years, "0", BadDate, 0, ""},
        {"150", Years, "150", BadDate, 150, ""},
        {"151", Years, "151", BadDate, 151, "Value is not within required range"},
        {"age below 1", Settings{"999", 3, "pftWord", false, "1", "150"}, "0", BadDate, 0,
         "Value is not within required range"},
        {"text never fails", Name, "anything", BadDate, 0, ""},
    };
    for (const auto& c : cases) {
        TOvcPictureField f;
        Apply(f, c.settings);
        Type(f, c.keys);
        EXPECT_EQ(f.AsDate(), c.date) << c.what;
        EXPECT_EQ(f.AsInteger(), c.number) << c.what;
        EXPECT_EQ(f.EntryError(), c.error) << c.what;
    }

    TOvcPictureField gap;
    Apply(gap, Years);
    gap.SetAsString("1 5");
    EXPECT_EQ(gap.AsInteger(), 0) << "a blank between the digits is no number";
    EXPECT_EQ(gap.EntryError(), "Value is not within required range");

    TOvcPictureField wide;
    Apply(wide, Settings{"mm/dd/yyyy", 10, "pftDate", false});
    Type(wide, "01011600");
    EXPECT_EQ(wide.AsDate(), 0) << "without a range: every date the calendar knows";
    EXPECT_EQ(wide.EntryError(), "");
}

TEST(PictureField, AsStringKeepsOrTrimsTheBlanks)
{
    const struct {
        const char* what;
        Settings settings;
        std::string value;  // set from code
        std::string text;
        std::string asString;
        bool empty;
    } cases[] = {
        {"name", Name, "  Mary Ann ", "  Mary Ann " + std::string(48, ' '), "Mary Ann", false},
        {"empty zip", Zip, "", "     -    ", "     -    ", true},
        {"five-digit zip", Zip, "12345", "12345-    ", "12345-    ", false},
        {"nine-digit zip", Zip, "12345-6789", "12345-6789", "12345-6789", false},
        {"zip without its hyphen", Zip, "123456789", "12345-6789", "12345-6789", false},
        {"empty social security number", Ssn, "", "   -  -    ", "   -  -    ", true},
        {"phone digits only", Phone, "5125551234", "(512) 555-1234", "(512) 555-1234", false},
        {"letters in a zip", Zip, "12a45", "12 45-    ", "12 45-    ", false},
        {"long text cut", Settings{"XXX", 4}, "abcdef", "abcd", "abcd", false},
    };
    for (const auto& c : cases) {
        TOvcPictureField f;
        Apply(f, c.settings);
        f.SetAsString(c.value);
        EXPECT_EQ(f.Text(), c.text) << c.what;
        EXPECT_EQ(f.AsString(), c.asString) << c.what;
        EXPECT_EQ(f.IsEmpty(), c.empty) << c.what;
    }
}

TEST(PictureField, ValuesSetFromCode)
{
    TOvcPictureField date;
    Apply(date, Date);
    date.SetAsDate(102268);
    EXPECT_EQ(date.Text(), "01/01/1880");
    EXPECT_EQ(date.AsDate(), 102268);
    date.SetAsDate(BadDate);
    EXPECT_EQ(date.Text(), "  /  /    ");
    EXPECT_TRUE(date.IsEmpty());
    EXPECT_EQ(date.AsDate(), BadDate);

    TOvcPictureField years;
    Apply(years, Years);
    years.SetAsInteger(42);
    EXPECT_EQ(years.Text(), "42 ");
    EXPECT_EQ(years.AsInteger(), 42);
    years.SetAsInteger(0);
    EXPECT_EQ(years.Text(), "0  ");
    years.SetAsInteger(1000);
    EXPECT_TRUE(years.IsEmpty()) << "a number wider than the places is not shown cut";

    QSignalSpy changes(&years, &TOvcPictureField::OnChange);
    years.SetAsInteger(7);
    years.SetAsInteger(7);
    Type(years, "8");
    EXPECT_EQ(changes.count(), 2) << "once from code, once typed; not for the same value";
}

TEST(PictureField, ReadOnlyRefusesEveryEditButMoves)
{
    TOvcPictureField f;
    Apply(f, Name);
    f.SetAsString("Smith");
    f.setProperty("ReadOnly", true);
    EXPECT_TRUE(f.isReadOnly());
    Type(f, "X");
    Key(f, Qt::Key_Delete);
    Key(f, Qt::Key_End);
    Key(f, Qt::Key_Backspace);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    Key(f, Qt::Key_V, Qt::ControlModifier);
    f.selectAll();
    Key(f, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.AsString(), "Smith");
    EXPECT_EQ(QApplication::clipboard()->text(), f.text()) << "cut copies only";
    EXPECT_EQ(f.CaretWidth(), 1);
}

TEST(PictureField, NormalAndDisabledColours)
{
    TOvcPictureField f;
    Apply(f, Name);
    f.setProperty("Color", clWhite);
    f.setProperty("DisabledColor", clWhite);
    f.setProperty("DisabledTextColor", clGray);
    f.resize(120, 24);
    f.SetAsString("Name");
    const QImage normal = f.grab().toImage();
    EXPECT_EQ(normal.pixelColor(60, 12), QColor(Qt::white));
    EXPECT_EQ(f.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));

    f.setEnabled(false);
    EXPECT_EQ(f.palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(f.palette().color(QPalette::Disabled, QPalette::Text), QColor(128, 128, 128));
    const QImage disabled = f.grab().toImage();
    bool grey = false;
    for (int x = 0; x < disabled.width(); ++x)
        for (int y = 0; y < disabled.height(); ++y)
            grey = grey || disabled.pixelColor(x, y) == QColor(128, 128, 128);
    EXPECT_TRUE(grey) << "the text drawn in clGray";
}

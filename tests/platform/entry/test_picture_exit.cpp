// Leaving an entry field in a shown window, by real focus changes: a
// faulty entry keeps the focus and names its fault in a box, unless the
// focus goes to the controller's cancel button; Enter, buttons without
// focus and shortcuts are held in the same way; OnExit runs only when
// the field is really left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/entry/Controller.h"
#include "platform/entry/PictureField.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestHooks.h"

#include "ui_TEntryTestForm.h"

#include <string>
#include <vector>

namespace {

class TEntryTestForm : public TForm, public Ui::TEntryTestForm {
    Q_OBJECT
public:
    TEntryTestForm() : TForm(nullptr)
    {
        setupUi(this);
        Loaded();
    }
    ~TEntryTestForm() override { Destroying(); }

    std::vector<std::string> Log;

public slots:
    void FldDateOnExit() { Log.push_back("date exit"); }
    void FldNameOnExit() { Log.push_back("name exit"); }
    void FldNameOnChange() { Log.push_back("change:" + FldName->AsString()); }
    void BtnOkClick() { Log.push_back("ok"); }
    void BtnExitClick() { Log.push_back("exit button"); }
};

const char* const NotValid = "Value is not a valid date";
const char* const NotInRange = "Value is not within required range";

class PictureExit : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.FldDate->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), form.FldDate);
        form.Log.clear();
    }

    void Enter(TOvcPictureField* f, const char* keys)
    {
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, QString::fromLatin1(keys));
    }

    std::vector<std::string> Boxes()
    {
        QApplication::processEvents();
        std::vector<std::string> texts;
        for (const auto& b : rec.boxes()) {
            texts.push_back(b.text);
            EXPECT_EQ(b.kind, vcl::testing::BoxKind::MessageDlg);
            EXPECT_EQ(b.buttons, mbOK);
        }
        vcl::testing::ClearRecords();
        return texts;
    }

    using Texts = std::vector<std::string>;
    vcl::testing::Recorder rec;
    TEntryTestForm form;
};

}  // namespace

TEST_F(PictureExit, AFaultyEntryKeepsTheFocusAndNamesItsFault)
{
    const struct {
        const char* what;
        bool date;
        const char* keys;
        const char* fault;
    } cases[] = {
        {"30 February", true, "02301990", NotValid},
        {"a date without its year", true, "0102", NotValid},
        {"after the range", true, "01012100", NotInRange},
        {"before the range", true, "12311879", NotInRange},
        {"151 years", false, "151", NotInRange},
    };
    for (const auto& c : cases) {
        TOvcPictureField* f = c.date ? form.FldDate : form.FldYears;
        Enter(f, c.keys);
        form.Log.clear();
        QTest::keyClick(f, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f) << c.what;
        EXPECT_EQ(Boxes(), Texts{c.fault}) << c.what;
        EXPECT_EQ(QApplication::focusWidget(), f) << c.what << ": after the box";
        EXPECT_TRUE(f->InErrorState()) << c.what;
        EXPECT_EQ(f->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::red));
        EXPECT_EQ(f->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
        EXPECT_TRUE(form.Log.empty()) << c.what << ": the field was not left";
        f->SetAsString("");
    }
}

TEST_F(PictureExit, AnEntryPutRightLeavesAndRunsOnExitOnce)
{
    Enter(form.FldDate, "02301990");
    QTest::keyClick(form.FldDate, Qt::Key_Tab);
    EXPECT_EQ(Boxes(), Texts{NotValid});
    QTest::keyClick(form.FldDate, Qt::Key_Home);
    QTest::keyClicks(form.FldDate, QStringLiteral("0228"));
    EXPECT_FALSE(form.FldDate->InErrorState()) << "the error colours go with the fault";
    EXPECT_EQ(form.FldDate->palette().color(QPalette::Active, QPalette::Base),
              ToQColor(clWindow));
    form.Log.clear();
    QTest::keyClick(form.FldDate, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.FldYears);
    EXPECT_EQ(Boxes(), Texts{});
    EXPECT_EQ(form.Log, Texts{"date exit"});

    // Empty fields pass; a text field always does.
    form.FldDate->SetAsString("");
    form.FldDate->setFocus();
    form.Log.clear();
    QTest::keyClick(form.FldDate, Qt::Key_Tab);
    QTest::keyClick(form.FldYears, Qt::Key_Tab);
    Enter(form.FldName, "anything at all");
    QTest::keyClick(form.FldName, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.BtnOk);
    EXPECT_EQ(Boxes(), Texts{});
    std::erase_if(form.Log, [](const std::string& s) { return s.starts_with("change:"); });
    EXPECT_EQ(form.Log, (Texts{"date exit", "name exit"}));
}

TEST_F(PictureExit, AClickOnAButtonIsHeldButTheCancelButtonIsNot)
{
    Enter(form.FldDate, "13131990");
    form.Log.clear();
    QTest::mouseClick(form.BtnOk, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form.FldDate);
    EXPECT_EQ(Boxes(), Texts{NotValid});
    EXPECT_FALSE(form.BtnOk->isDown());
    EXPECT_TRUE(form.Log.empty()) << "the click did not act";

    QTest::mouseClick(form.BtnExit, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form.BtnExit);
    EXPECT_EQ(Boxes(), Texts{});
    EXPECT_EQ(form.Log, (Texts{"date exit", "exit button"}));
    EXPECT_EQ(form.FldDate->AsDate(), BadDate) << "the faulty entry stays as it was";
}

TEST_F(PictureExit, EnterAndButtonsWithoutFocusAreHeldToo)
{
    Enter(form.FldDate, "02301990");
    form.Log.clear();
    QTest::keyClick(form.FldDate, Qt::Key_Return);
    EXPECT_EQ(Boxes(), Texts{NotValid}) << "Enter on the default button";
    QTest::mouseClick(form.SpdNoFocus, Qt::LeftButton);
    EXPECT_EQ(Boxes(), Texts{NotValid}) << "a button that takes no focus";
    EXPECT_TRUE(form.Log.empty());
    EXPECT_EQ(QApplication::focusWidget(), form.FldDate);

    Enter(form.FldDate, "02281990");
    QTest::keyClick(form.FldDate, Qt::Key_Return);
    QTest::mouseClick(form.SpdNoFocus, Qt::LeftButton);
    EXPECT_EQ(Boxes(), Texts{});
    EXPECT_EQ(form.Log, (Texts{"ok", "ok"}));
}

TEST_F(PictureExit, AButtonsShortcutShowsOneMessageAndDoesNotClick)
{
    Enter(form.FldYears, "999");
    form.Log.clear();
    QTest::keyClick(form.FldYears, Qt::Key_O, Qt::AltModifier);
    QTest::qWait(300);  // the button's shortcut clicks a moment later
    EXPECT_EQ(Boxes(), Texts{NotInRange});
    EXPECT_TRUE(form.Log.empty());
    EXPECT_EQ(QApplication::focusWidget(), form.FldYears);

    QTest::keyClick(form.FldYears, Qt::Key_X, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(Boxes(), Texts{}) << "the cancel button's shortcut";
    EXPECT_EQ(form.Log, Texts{"exit button"});
}

TEST_F(PictureExit, AReadOnlyFieldIsNeverHeld)
{
    form.FldDate->SetAsString("02/30/1990");
    form.FldDate->SetReadOnly(true);
    form.FldDate->setFocus();
    QTest::keyClick(form.FldDate, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.FldYears);
    EXPECT_EQ(Boxes(), Texts{});
    EXPECT_EQ(form.Log, Texts{"date exit"});
}

TEST_F(PictureExit, OnChangeFromTheLayoutRunsForEveryChangeOfTheRow)
{
    form.FldName->setFocus();
    form.Log.clear();
    QTest::keyClicks(form.FldName, QStringLiteral("ab"));
    QTest::keyClick(form.FldName, Qt::Key_Backspace);
    form.FldName->SetAsString("Lee");
    form.FldName->SetAsString("Lee");
    QTest::keyClick(form.FldName, Qt::Key_Delete);
    form.FldName->SetAsString("");
    QTest::keyClick(form.FldName, Qt::Key_Delete);
    EXPECT_EQ(form.Log, (Texts{"change:a", "change:ab", "change:a", "change:Lee", "change:ee",
                               "change:"}))
        << "typed and set alike, never for the same row";
}

#include "test_picture_exit.moc"

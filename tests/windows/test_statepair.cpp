// The state pair in a shown window: codes typed or picked in the box,
// names typed in the field and left by Tab, and the loading and storing
// of both, with the form's own handlers calling into the pair.
#include "windows/StatePair.h"

#include "platform/base/Exceptions.h"
#include "storage/USStates.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A form with one pair, its handlers named as a wizard names them.
class TPairForm : public QWidget {
    Q_OBJECT
public:
    // The controls are children of the form and are created in the order name field, then Next
    // button, so that Tab leaving the field lands on the button. The pair comes last because it is
    // given both controls.
    TPairForm()
    {
        box = new QComboBox(this);
        box->setGeometry(10, 10, 51, 27);
        box->setEditable(true);
        // Set before Attach runs, so the first test can show that filling the list leaves this
        // text alone.
        box->setEditText(QStringLiteral("TX"));  // the layout's text
        name = new TOvcPictureField(this);
        name->setGeometry(70, 10, 200, 25);
        name->setProperty("MaxLength", 23);
        after = new QPushButton(QStringLiteral("Next"), this);
        after->setGeometry(280, 10, 60, 25);
        pair = std::make_unique<TStatePair>(box, name);
        // The handlers are found by name at run time, so these strings must match the slots below
        // letter for letter. A name without a slot makes Attach throw an Exception.
        pair->Attach(this, "CBoxParty2StateOnChange", "FldParty2StateLongOnExit");
    }

    // Qt deletes the three widgets as children of the form. The pair is a member, so it is
    // destroyed before the QWidget base deletes the controls it works on.
    QComboBox* box;
    TOvcPictureField* name;
    QPushButton* after;
    std::unique_ptr<TStatePair> pair;
    // Both counters go up once per handler call and are set back to 0 by Start.
    int changes = 0;
    int exits = 0;

public slots:
    // Counted before the pair acts, so a change the pair makes itself would show as an extra call
    // if it came back here.
    void CBoxParty2StateOnChange()
    {
        ++changes;
        pair->OnCodeChanged();
    }
    void FldParty2StateLongOnExit()
    {
        ++exits;
        pair->OnNameExit();
    }
};

class StatePair : public ::testing::Test {
protected:
    // The table is global and outlives a suite, so it is built only if no earlier suite in the
    // process has done so.
    static void SetUpTestSuite()
    {
        if (!StateCodes)
            InitUSStates();
    }
    // The tests move keyboard focus, which needs an active window. If the window never becomes
    // active, the assertion fails here and the test body is not run.
    void SetUp() override
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Empties the box and sets the name, as a starting point.
    void Start(const char* code, const char* name)
    {
        form.pair->Load(code, name);
        // Zeroed after Load, so that the counts cover only what the test itself does.
        form.changes = form.exits = 0;
    }
    // Selecting everything first makes the first key replace the old code. The keys go to the
    // box's inner edit, which is what receives typing in an editable combo box.
    void TypeCode(const char* keys)
    {
        form.box->setFocus();
        form.box->lineEdit()->selectAll();
        QTest::keyClicks(form.box->lineEdit(), QString::fromLatin1(keys));
    }
    // Tab takes the focus away, and that is what runs the exit handler. Pending events are
    // processed before the caller checks the result.
    void TypeNameAndLeave(const char* keys)
    {
        form.name->setFocus();
        form.name->selectAll();
        QTest::keyClicks(form.name, QString::fromLatin1(keys));
        QTest::keyClick(form.name, Qt::Key_Tab);
        QApplication::processEvents();
    }
    std::string Box() const { return form.pair->Code(); }
    std::string Name() const { return form.pair->Name(); }

    TPairForm form;
};

}  // namespace

TEST_F(StatePair, AttachListsTheCodesInTableOrderAndKeepsTheText)
{
    // Fifty states, the District of Columbia and Puerto Rico make 52. The order is that of the
    // codes, not the names: AK stands at 0, ahead of AL, although Alabama precedes Alaska.
    ASSERT_EQ(form.box->count(), 52);
    EXPECT_EQ(form.box->itemText(0), QStringLiteral("AK"));
    EXPECT_EQ(form.box->itemText(44), QStringLiteral("TX"));
    EXPECT_EQ(form.box->itemText(51), QStringLiteral("WY"));
    EXPECT_EQ(Box(), "TX");
    EXPECT_EQ(Name(), "") << "filling the list changes nothing";
    EXPECT_EQ(form.changes, 0);
    EXPECT_THROW(TStatePair(form.box, form.name).Attach(&form, "NoSuchSlot"), Exception);
}

TEST_F(StatePair, ACodeOfTwoLettersIsUpperCasedAndFillsInTheName)
{
    const struct {
        const char* keys;
        std::string box;
        std::string name;
    } cases[] = {
        {"tx", "TX", "Texas"},
        {"Dc", "DC", "District of Columbia"},
        {"pr", "PR", "Puerto Rico"},
        {"TXA", "TX", "Texas"},  // the box takes two characters
        {"xx", "XX", "Old Name"},  // no state: the name stays
        {"w", "w", "Old Name"},    // one letter: nothing happens
        {" w", " w", "Old Name"},
    };
    // For "tx" the box holds "t" after the first key and nothing happens; the second key makes two
    // letters, which become "TX" and bring in "Texas". " w" also has two characters but is left as
    // typed.
    for (const auto& c : cases) {
        Start("", "Old Name");
        TypeCode(c.keys);
        EXPECT_EQ(Box(), c.box) << c.keys;
        EXPECT_EQ(Name(), c.name) << c.keys;
    }
    Start("", "Old Name");
    TypeCode("tx");
    EXPECT_EQ(form.changes, 2) << "each typed letter, not the handler's own upper-casing";
}

TEST_F(StatePair, PickingFromTheListFillsInTheName)
{
    Start("", "");
    // No key is pressed here, and the name starts empty, so "Minnesota" can only come from the
    // change handler.
    form.box->setCurrentIndex(form.box->findText(QStringLiteral("MN")));
    EXPECT_EQ(Box(), "MN");
    EXPECT_EQ(Name(), "Minnesota");
}

TEST_F(StatePair, LeavingTheNameFieldWithAKnownNameSetsTheCode)
{
    const struct {
        const char* what;
        const char* box;
        const char* typed;
        std::string boxAfter;
        std::string nameAfter;
    } cases[] = {
        {"lower-case name, other code", "CA", "texas", "TX", "Texas"},
        {"mixed case, no code", "", "dIsTrIcT oF cOlUmBiA", "DC", "District of Columbia"},
        {"the state already shown", "TX", "texas", "TX", "texas"},
        {"unknown name", "CA", "Texass", "CA", "Texass"},
        {"two blanks inside", "CA", "New  York", "CA", "New  York"},
        {"trailing blank, trimmed by the field", "CA", "Texas ", "TX", "Texas"},
    };
    // The name is rewritten in the table's spelling only when the code changes: "texas" over "CA"
    // ends as "Texas", but over "TX" it stays "texas".
    for (const auto& c : cases) {
        Start(c.box, "");
        TypeNameAndLeave(c.typed);
        EXPECT_EQ(Box(), c.boxAfter) << c.what;
        EXPECT_EQ(Name(), c.nameAfter) << c.what;
        EXPECT_EQ(form.exits, 1) << c.what;
        // Focus on the Next button shows that Tab went through and the handler did not hold the
        // user in the field.
        EXPECT_EQ(QApplication::focusWidget(), form.after) << c.what;
    }
}

TEST_F(StatePair, LoadingPutsTheNameFirstAndAnEmptyCodeNeverShowsTheLayoutsText)
{
    const struct {
        const char* what;
        const char* code;
        const char* name;
        std::string box;
        std::string nameShown;
    } cases[] = {
        {"empty code", "", "Texas", "", "Texas"},
        {"nothing stored", "", "", "", ""},
        {"known code replaces the name", "TX", "texas", "TX", "Texas"},
        {"unknown code keeps the name", "ZZ", "Somewhere", "ZZ", "Somewhere"},
        {"lower-case stored code", "ny", "", "NY", "New York"},
    };
    for (const auto& c : cases) {
        // Put back in every round, so that an empty code has a text to clear.
        form.box->setEditText(QStringLiteral("TX"));
        form.pair->Load(c.code, c.name);
        EXPECT_EQ(Box(), c.box) << c.what;
        EXPECT_EQ(Name(), c.nameShown) << c.what;
    }

    // Here the name is written after the code has had its effect, so "Tejas" survives. Load works
    // the other way round, which is why "texas" with "TX" became "Texas" above.
    form.pair->LoadCodeFirst("TX", "Tejas");
    EXPECT_EQ(Box(), "TX");
    EXPECT_EQ(Name(), "Tejas") << "code first: the stored name has the last word";
    // The box still shows "TX" from the call before, so the empty result proves that it was
    // cleared.
    form.pair->LoadCodeFirst("", "");
    EXPECT_EQ(Box(), "");
}

#include "test_statepair.moc"

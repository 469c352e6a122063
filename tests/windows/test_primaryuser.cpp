// The user-information form on a real user table, typed into and
// clicked: a new user's first showing and first Save, Saves that write
// nothing, the age from the birth date (29 February included), a name
// change accepted and refused in the read-only disclaimer, Cancel, the
// state pair, and a table that cannot be written. Every stored value is
// read back from the table on disk.
#include "windows/QzPrimry.h"

#include "UserDataFixture.h"
#include "WindowShot.h"
#include "content/builder/ContentBuilder.h"
#include "content/builder/UserFields.h"
#include "platform/base/Codec.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/USStates.h"
#include "windows/Disclaim.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace {

using userdata::UserDataTest;

// Both blocks are filled by one LoadUser call in ReadRow. Wrapped in std::optional, a missing row
// stays distinct from a row whose fields are blank.
struct Row {
    TUserBlock user;
    TPartyBlock party;
};

class PrimaryUser : public UserDataTest {
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        InitUSStates();
        content::MakeUserTable(folder());
        // The settings file has to be written before LoadSettings reads it. The name is the one
        // AddRow uses, so a row added there belongs to the identity in the settings.
        WriteSettings("Ann", "", "Lee", "03/07/1961");
        LoadSettings();
    }

    // Back to the start of a run with an empty user table.
    void FreshTable()
    {
        // Undoes Start in reverse order: the form first, then the record, then the table. On the
        // first round of a loop there is no form or record yet, and both reset and delete accept
        // that.
        form.reset();
        delete MainRecord;
        MainRecord = nullptr;
        // The table is released before its three files are removed, because Windows normally
        // refuses to delete a file that is still open.
        FreeUserTable();
        for (const char* ext : {"DBF", "FPT", "CDX"})
            QFile::remove(folder() + QStringLiteral("/kVoxUser.") + QString::fromLatin1(ext));
        content::MakeUserTable(folder());
    }
    void AddRow(const std::vector<std::pair<std::string, std::string>>& sets)
    {
        AddUser("Ann", "", "Lee", sets);
    }
    // The program's state at the main window's first activation.
    void Start()
    {
        // Call AddRow before Start, not after: NewUser is already settled when Start returns, true
        // on an empty table and false when a row for Ann Lee exists. The old pointer is
        // overwritten without being freed, so a second Start in one test needs FreshTable first.
        MainRecord = new TMainRecord;
        OpenTable();
        form = std::make_unique<TPrimaryUserForm>();
    }
    static void OpenTable()
    {
        // This is the program's writable opening. ReadRow and the test of an unwritable table pass
        // false and true instead, which opens the table only for reading.
        CreateUserTable(nullptr, true, false);
        OpenUserTable();
    }

    // A row as another reader finds it on disk.
    std::optional<Row> ReadRow(const std::string& fullName)
    {
        // The program's own opening is dropped first, so the values come from a new opening of the
        // files and not from anything the first one still held.
        FreeUserTable();
        CreateUserTable(nullptr, false, true);
        OpenUserTable();
        std::optional<Row> row;
        // A name that is not found leaves the optional empty. Tests use that to show that no row
        // was added, so LoadUser must not run without this check.
        if (FindUser(fullName)) {
            row.emplace();
            LoadUser(fullName, &row->user, &row->party, "r1.txt", "r2.txt", "r3.txt", "r4.txt", "r5.txt",
                     UserDataFolder);
        }
        // Puts the writable table back, so a test can call ReadRow several times or go on saving
        // afterwards.
        FreeUserTable();
        OpenTable();
        return row;
    }
    // Used to detect writes: a test takes the size before the user's actions and compares
    // afterwards. A larger memo file means that a Save reached the disk, an equal size that
    // nothing was stored.
    qint64 MemoSize() const { return QFileInfo(folder() + QStringLiteral("/kVoxUser.FPT")).size(); }

    // Shows the form modally; the user's actions run inside its loop, and
    // a form they left open is ended with mrCancel.
    TModalResult Use(const std::function<void(TPrimaryUserForm&)>& user)
    {
        // Queued before ShowModal blocks, the timer fires once the form's modal loop is running.
        // Capturing by reference works because Use does not return before that loop has ended.
        QTimer::singleShot(0, qApp, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
            user(*form);
            // No result yet means that the user's actions did not end the form. Without the forced
            // mrCancel, ShowModal would never return and the test would hang. stillOpen is set
            // only here, so it tells a form left open from one closed by Cancel, although Use
            // returns mrCancel for both.
            if (form->ModalResult() == mrNone) {
                stillOpen = form->Visible();
                form->SetModalResult(mrCancel);
            }
        });
        return form->ShowModal();
    }
    // The click is handled before mouseClick returns, including the whole run of a disclaimer it
    // opens, so a test can look at the form on the next line.
    static void Save(TPrimaryUserForm& f) { QTest::mouseClick(f.BtnSave, Qt::LeftButton); }
    // Types a birth date and leaves the field with Tab.
    static void TypeDate(TPrimaryUserForm& f, const QString& digits)
    {
        // Only digits are typed, as the field's mask supplies the slashes: 02291960 stands for
        // 02/29/1960. The Tab matters because the age is worked out when the field is left.
        Type(f.FldDateOfBirth, digits);
        QTest::keyClick(f.FldDateOfBirth, Qt::Key_Tab);
    }
    // Answers the read-only disclaimer that the next Save brings up.
    void AnswerDisclaimer(bool accept)
    {
        // Call this before Save, since the click blocks while the disclaimer is open and the timer
        // then fires inside the disclaimer's loop. accept is captured by value because this method
        // has returned by that time.
        QTimer::singleShot(0, qApp, [this, accept] {
            // If another window is the active modal one, such as the user form itself, the cast
            // gives null. The check then leaves the lambda with disclaimerSeen still false, which
            // the tests look at as well.
            auto* d = qobject_cast<TDisclaimForm*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            disclaimerSeen = true;
            EXPECT_TRUE(d->ReadOnlyMode());
            // Read before the click below, which ends the disclaimer.
            disclaimerNames = d->OvcFirstName->AsString() + "|" + d->OvcLastName->AsString();
            QTest::mouseClick(accept ? d->BtnAccept : d->BtnCancel, Qt::LeftButton);
        });
    }

    std::unique_ptr<TPrimaryUserForm> form;
    bool stillOpen = false;
    bool disclaimerSeen = false;
    std::string disclaimerNames;
};

// A row in which everything agrees: TX with Texas, and the age 39 with the birth date under the
// fixture's current date. A Save without edits therefore has nothing to change. Tests that need
// another value append a second entry for the same field, and the later entry wins.
const std::vector<std::pair<std::string, std::string>> KnownUser = {
    {"UserAddrStreet", "12 Elm Street"}, {"UserAddrCity", "Austin"},   {"UserAddrState", "TX"},
    {"UserAddrStateLong", "Texas"},      {"UserAddrZip", "78701"},     {"UserCounty", "Travis"},
    {"DateOfBirth", "03/07/1961"},       {"UserAge", "39"},            {"UserPhoneNumber", "(512) 555-0199"},
    {"UserSSN", "123-45-6789"},          {"Male", "0"},
};

TEST_F(PrimaryUser, ANewUserSeesTheDisclaimedIdentityAndTheFirstSaveWritesTheSeparators)
{
    Start();
    // No row was added, so the name and the birth date expected below can come only from the
    // settings file.
    ASSERT_TRUE(MainRecord->NewUser);
    EXPECT_EQ(form->Caption(), "Your Personal Information");
    EXPECT_EQ(QSize(form->Width(), form->Height()), QSize(640, 480));
    EXPECT_EQ(form->Panel3->geometry(), QRect(8, 8, 617, 257));
    EXPECT_EQ(form->Panel2->geometry(), QRect(87, 277, 457, 117));
    EXPECT_EQ(form->FldZipCode->geometry(), QRect(496, 184, 111, 26));
    EXPECT_EQ(form->FldAge->geometry(), QRect(399, 76, 41, 26));
    EXPECT_EQ(form->BtnSave->geometry(), QRect(187, 402, 121, 41));
    EXPECT_EQ(form->FldPhoneNumber->PictureMask(), QStringLiteral("(999) 999-9999"));
    EXPECT_EQ(form->FldSocialSecurityNum->PictureMask(), QStringLiteral("999-99-9999"));
    EXPECT_EQ(form->FldDateOfBirth->PictureMask(), QStringLiteral("mm/dd/yyyy"));
    // With neither button set, Enter and Escape do not press Save or Cancel.
    EXPECT_EQ(form->DefaultButton(), nullptr);
    EXPECT_EQ(form->CancelButton(), nullptr);
    const qint64 before = MemoSize();

    EXPECT_EQ(Use([&](TPrimaryUserForm& f) {
                  EXPECT_EQ(f.FldFirstName->AsString(), "Ann");
                  EXPECT_EQ(f.FldLastName->AsString(), "Lee");
                  // Date takes the day first, while the settings text has the month first:
                  // 03/07/1961 is 7 March 1961.
                  EXPECT_EQ(f.FldDateOfBirth->AsDate(), Date(7, 3, 1961));
                  EXPECT_EQ(f.FldAge->AsInteger(), 39);
                  EXPECT_EQ(f.FldStreetAddress->AsString(), "");
                  EXPECT_EQ(f.CBoxState->currentText(), QString()) << "the layout's TX is never seen";
                  EXPECT_EQ(f.CBoxState->count(), 52);
                  EXPECT_TRUE(f.RBtnMale->isChecked());
                  EXPECT_EQ(f.focusWidget(), f.FldFirstName);
                  EXPECT_TRUE(windowshot::Save(f, QStringLiteral("user-information.png")));
                  Save(f);
              }),
              mrOk);
    EXPECT_GT(MemoSize(), before) << "the first Save writes";
    const auto row = ReadRow("Ann Lee");
    ASSERT_TRUE(row);
    // Untouched masked fields are stored with the mask's separators and a blank for each digit, so
    // (999) 999-9999 becomes brackets, spaces and a dash. The zip code is stored empty.
    EXPECT_EQ(row->user.UserPhoneNumber.Str(), "(   )    -    ");
    EXPECT_EQ(row->user.UserSSN.Str(), "   -  -    ");
    EXPECT_EQ(row->user.UserAddrZip.Str(), "");
    EXPECT_EQ(row->user.UserAge, 39);
    EXPECT_EQ(row->user.DateOfBirth, Date(7, 3, 1961));
    EXPECT_EQ(row->user.Male, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrimaryUser, ASaveWithoutAChangeWritesNothingUnlessABirthdayPassed)
{
    struct Case {
        const char* what;
        const char* zip;
        // The age stored in the row before the form opens. The form works out 39 from the birth
        // date, so a stored 38 counts as a change even though the user types nothing.
        const char* age;
        bool written;
    } const cases[] = {
        {"a five-digit zip", "78701", "39", false},
        {"an empty zip", "", "39", false},
        {"a nine-digit zip", "78701-1234", "39", false},
        {"a birthday since the last Save", "78701", "38", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshTable();
        auto sets = KnownUser;
        // KnownUser already holds both fields. These entries come later in the list and replace
        // its values.
        sets.push_back({"UserAddrZip", c.zip});
        sets.push_back({"UserAge", c.age});
        AddRow(sets);
        Start();
        ASSERT_FALSE(MainRecord->NewUser);
        const qint64 before = MemoSize();
        EXPECT_EQ(Use([&](TPrimaryUserForm& f) {
                      EXPECT_EQ(f.FldAge->AsInteger(), 39);
                      EXPECT_TRUE(f.RBtnFemale->isChecked());
                      EXPECT_EQ(f.FldStateLong->AsString(), "Texas");
                      Save(f);
                  }),
                  mrOk);
        EXPECT_EQ(MemoSize() > before, c.written);
        const auto row = ReadRow("Ann Lee");
        ASSERT_TRUE(row);
        // After a write the stored age is the one the form showed. Without a write it must still
        // be the age the row was created with.
        EXPECT_EQ(row->user.UserAge, c.written ? 39 : std::stoi(c.age));
        EXPECT_EQ(row->user.UserAddrZip.Str(), c.zip);
    }
}

TEST_F(PrimaryUser, TheAgeFollowsTheBirthDateWhenTheDateFieldIsLeft)
{
    struct Case {
        const char* what;
        // The current date for the case. Someone born on 29 February 1960 is still 40 on 28
        // February 2001 and turns 41 on 1 March, but in the leap year 2004 is 44 on the day
        // itself. A birth date one year ahead gives 1, not -1.
        TDayNumber today;
        QString born;
        int age;
    } const cases[] = {
        {"born today", Date(28, 2, 2001), QStringLiteral("02282001"), 0},
        {"29 February, the day before", Date(28, 2, 2001), QStringLiteral("02291960"), 40},
        {"29 February, on 1 March", Date(1, 3, 2001), QStringLiteral("02291960"), 41},
        {"29 February in a leap year", Date(29, 2, 2004), QStringLiteral("02291960"), 44},
        {"a year in the future", Date(28, 2, 2001), QStringLiteral("02282002"), 1},
        {"an empty date keeps the age", Date(28, 2, 2001), QString(), 39},
    };
    AddRow(KnownUser);
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCurrentDateForTests(c.today);
        // Each case gets a new form, built after the date is set. The previous showing ended in
        // mrCancel, so its typed date was not stored and the age starts again from the row's 39.
        form = std::make_unique<TPrimaryUserForm>();
        // A value no case expects, so the check fails if the actions inside the form never ran.
        int age = -1;
        TDayNumber shown = 0;
        Use([&](TPrimaryUserForm& f) {
            TypeDate(f, c.born);
            age = f.FldAge->AsInteger();
            shown = f.FldDateOfBirth->AsDate();
        });
        EXPECT_EQ(age, c.age);
        if (c.born.isEmpty()) {
            EXPECT_EQ(shown, BadDate);
        }
    }
}

TEST_F(PrimaryUser, AnEmptiedBirthDateAndAHandTypedAgeAreStoredAsTheyStand)
{
    AddRow(KnownUser);
    Start();
    EXPECT_EQ(Use([&](TPrimaryUserForm& f) {
                  TypeDate(f, QString());
                  // Typed after the date is emptied, and kept because an empty date does not
                  // recompute the age. The leading zero must not make the number octal, which
                  // would give 42.
                  Type(f.FldAge, QStringLiteral("052"));
                  Save(f);
              }),
              mrOk);
    const auto row = ReadRow("Ann Lee");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->user.DateOfBirth, BadDate);
    EXPECT_EQ(row->user.UserAge, 52);
    EXPECT_EQ(Stored("DateOfBirth"), "03/07/1961") << "the settings file keeps the disclaimed date";
}

TEST_F(PrimaryUser, ANewNameAcceptedInTheDisclaimerAddsARowAndReachesTheSettingsFile)
{
    AddRow(KnownUser);
    Start();
    EXPECT_EQ(Use([&](TPrimaryUserForm& f) {
                  Type(f.FldLastName, QStringLiteral("Moore"));
                  Type(f.FldCity, QStringLiteral("Dallas"));
                  // Prepared before the Save that opens the disclaimer. In the other order the
                  // click would wait for an answer nobody gives.
                  AnswerDisclaimer(true);
                  Save(f);
              }),
              mrOk);
    EXPECT_TRUE(disclaimerSeen);
    EXPECT_EQ(disclaimerNames, "Ann|Moore");
    EXPECT_EQ(Stored("LastName"), "Moore");
    EXPECT_EQ(Stored("DateOfBirth"), "03/07/1961");
    const auto moved = ReadRow("Ann Moore");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->user.LastName.Str(), "Moore");
    EXPECT_EQ(moved->user.UserAddrCity.Str(), "Dallas");
    // The old row still has Austin, so the city typed together with the new name went only into
    // the new row.
    const auto old = ReadRow("Ann Lee");
    ASSERT_TRUE(old) << "the row of the old name stays";
    EXPECT_EQ(old->user.UserAddrCity.Str(), "Austin");
}

TEST_F(PrimaryUser, AChangeOfCapitalsGoesThroughTheDisclaimerAndRewritesTheSameRow)
{
    AddRow(KnownUser);
    Start();
    EXPECT_EQ(Use([&](TPrimaryUserForm& f) {
                  // Only the case of the letters changes, yet this counts as a change of name and
                  // needs the disclaimer's answer.
                  Type(f.FldFirstName, QStringLiteral("ANN"));
                  AnswerDisclaimer(true);
                  Save(f);
              }),
              mrOk);
    EXPECT_TRUE(disclaimerSeen);
    EXPECT_EQ(Stored("FirstName"), "ANN");
    const auto row = ReadRow("ANN Lee");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->user.FirstName.Str(), "ANN");
    EXPECT_EQ(row->user.UserAddrCity.Str(), "Austin");
}

TEST_F(PrimaryUser, RefusingTheDisclaimerRestoresEveryFieldAndKeepsTheFormOpen)
{
    AddRow(KnownUser);
    Start();
    const qint64 before = MemoSize();
    // Has to exist before the form is used, so that the message box and the beep of the refusal
    // are recorded.
    vcl::testing::Recorder rec;
    std::string last, city;
    EXPECT_EQ(Use([&](TPrimaryUserForm& f) {
                  Type(f.FldLastName, QStringLiteral("Moore"));
                  Type(f.FldCity, QStringLiteral("Dallas"));
                  AnswerDisclaimer(false);
                  Save(f);
                  last = f.FldLastName->AsString();
                  city = f.FldCity->AsString();
              }),
              mrCancel);
    EXPECT_TRUE(disclaimerSeen);
    // The returned mrCancel comes from Use, so this flag is what shows that the refusal itself
    // left the form open.
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(last, "Lee");
    EXPECT_EQ(city, "Austin");
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].caption, "Discarding Changes...");
    EXPECT_EQ(rec.boxes()[0].text,
              "Changes to the user's name can only be retained by accepting the terms of the disclaimer.  "
              "User information will now be restored.");
    EXPECT_EQ(rec.boxes()[0].flags, MB_OK);
    EXPECT_EQ(rec.beeps().back(), MB_ICONASTERISK);
    EXPECT_EQ(MemoSize(), before);
    EXPECT_EQ(Stored("LastName"), "Lee");
    EXPECT_FALSE(ReadRow("Ann Moore"));
}

TEST_F(PrimaryUser, CancelAndTheCloseBoxStoreNothing)
{
    AddRow(KnownUser);
    Start();
    const qint64 before = MemoSize();
    const std::vector<std::pair<const char*, std::function<void(TPrimaryUserForm&)>>> endings = {
        {"Cancel", [](TPrimaryUserForm& f) { QTest::mouseClick(f.BtnCancel, Qt::LeftButton); }},
        {"the close box", [](TPrimaryUserForm& f) { f.close(); }},
    };
    for (const auto& [how, end] : endings) {
        SCOPED_TRACE(how);
        // The binding is copied into a capture of its own because C++17 does not let a lambda
        // capture a structured binding directly.
        EXPECT_EQ(Use([&, end = end](TPrimaryUserForm& f) {
                      Type(f.FldCity, QStringLiteral("Dallas"));
                      end(f);
                  }),
                  mrCancel);
        // The record in memory is checked as well as the file, since a typed city left there could
        // be stored by a later Save.
        EXPECT_EQ(MainRecord->UserBlock.UserAddrCity.Str(), "Austin");
    }
    EXPECT_EQ(MemoSize(), before);
}

TEST_F(PrimaryUser, TheStatePairFillsInTheNameAndTheStoredNameHasTheLastWord)
{
    auto sets = KnownUser;
    // Deliberately not the name that belongs to TX. It shows that loading a row keeps the stored
    // text, and that the name is replaced only once the code changes.
    sets.push_back({"UserAddrStateLong", "Tex."});
    AddRow(sets);
    Start();
    std::string loaded, typed, code;
    EXPECT_EQ(Use([&](TPrimaryUserForm& f) {
                  loaded = f.FldStateLong->AsString();
                  f.CBoxState->setFocus();
                  // Selected so that the typed letters replace TX. They are typed in lower case
                  // and must come out as UT, with Utah filled in before the field is left.
                  f.CBoxState->lineEdit()->selectAll();
                  QTest::keyClicks(f.CBoxState->lineEdit(), QStringLiteral("ut"));
                  typed = f.FldStateLong->AsString();
                  code = vcl::FromQ(f.CBoxState->currentText());
                  Save(f);
              }),
              mrOk);
    EXPECT_EQ(loaded, "Tex.");
    EXPECT_EQ(code, "UT");
    EXPECT_EQ(typed, "Utah");
    const auto row = ReadRow("Ann Lee");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->user.UserAddrState.Str(), "UT");
    EXPECT_EQ(row->user.UserAddrStateLong.Str(), "Utah");
}

TEST_F(PrimaryUser, ATableThatCannotBeWrittenIsReportedAndTheFormShowsAgain)
{
    AddRow(KnownUser);
    Start();
    bool shownAgain = false;
    std::string city;
    EXPECT_EQ(Use([&](TPrimaryUserForm& f) {
                  Type(f.FldCity, QStringLiteral("Dallas"));
                  // Another program holds the table: it opens only for reading.
                  FreeUserTable();
                  // The table is swapped for a read-only opening while the form is showing, so
                  // loading succeeded and only the Save fails.
                  CreateUserTable(nullptr, false, true);
                  OpenUserTable();
                  Save(f);
                  // The failed Save must leave the form visible and without a result. Use then
                  // ends it, hence the mrCancel above.
                  shownAgain = f.Visible() && f.ModalResult() == mrNone;
                  city = f.FldCity->AsString();
              }),
              mrCancel);
    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(city, "Dallas") << "with the user's entries";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(MainRecord->UserModified) << "the end of the program tries again";
    EXPECT_EQ(::Screen->Cursor(), crDefault);
}

}  // namespace

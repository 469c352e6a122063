// The disclaimer, typed into with the keyboard and clicked: its layout,
// the checks and their messages, when the settings file is written (read
// back from disk), read-only mode, a settings file that cannot be written,
// the cursor, and the Video button.
#include "windows/Disclaim.h"

#include "UserDataFixture.h"
#include "WindowShot.h"
#include "windows/QzVideo.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

using userdata::UserDataTest;

// Keeps one dialog per test, made once the base fixture has set the folders, the screen and the
// date. A test that goes through several cases replaces it in each pass, so that no entry or modal
// result carries over.
class Disclaimer : public UserDataTest {
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        form = std::make_unique<TDisclaimForm>();
    }

    // Shows the dialog modally; the user's actions run inside its loop,
    // and a last Not Accept ends a dialog that the actions left open.
    TModalResult Use(const std::function<void(TDisclaimForm&)>& user)
    {
        // Queued first, as ShowModal runs it and returns only when the dialog ends. When the
        // user's actions left no result, the dialog's visibility is noted and Not Accept is
        // pressed, which gives mrNo. A refused Accept therefore shows as mrNo together with
        // stillOpen, while an accepted one gives mrYes and skips the extra click.
        QTimer::singleShot(0, qApp, [&] {
            user(*form);
            if (form->ModalResult() == mrNone) {
                stillOpen = form->Visible();
                QTest::mouseClick(form->BtnCancel, Qt::LeftButton);
            }
        });
        return form->ShowModal();
    }
    static void Accept(TDisclaimForm& f) { QTest::mouseClick(f.BtnAccept, Qt::LeftButton); }

    // Destroyed with the fixture's own members, before the program's state is put back.
    std::unique_ptr<TDisclaimForm> form;
    // Written only when Use has to end the dialog itself; otherwise it keeps its earlier value, so
    // a test with several cases resets it.
    bool stillOpen = false;
};

TEST_F(Disclaimer, TheLayout)
{
    EXPECT_EQ(form->Caption(), "Corvanta, Disclaimer");
    // The frame and caption take 8 pixels of the width and 31 of the height: 640 x 480 outside
    // leaves 632 x 449 inside.
    EXPECT_EQ(QSize(form->Width(), form->Height()), QSize(640, 480));
    EXPECT_EQ(QSize(form->ClientWidth(), form->ClientHeight()), QSize(632, 449));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint) << "no close box";
    EXPECT_EQ(form->Panel1->geometry(), QRect(6, 6, 621, 405));
    EXPECT_EQ(form->Panel2->geometry(), QRect(12, 12, 597, 295));
    EXPECT_EQ(form->Label9->text(), QStringLiteral("To begin the program, type your full name and date of birth."));
    EXPECT_TRUE(form->Label8->wordWrap());
    EXPECT_FALSE(form->Label9->wordWrap());
    EXPECT_EQ(form->OvcFirstName->geometry(), QRect(140, 312, 245, 22));
    EXPECT_EQ(form->OvcLastName->geometry(), QRect(140, 372, 245, 22));
    EXPECT_EQ(form->OvcDateOfBirth->geometry(), QRect(420, 352, 120, 25));
    EXPECT_EQ(form->OvcDateOfBirth->PictureMask(), QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(form->OvcFirstName->MaxLength(), 19);
    // Accept starts at 120 and Video ends at 392 + 120 = 512, which is 120 short of the client
    // width of 632, so the row of buttons is centred.
    EXPECT_EQ(form->BtnAccept->geometry(), QRect(120, 416, 120, 30));
    EXPECT_EQ(form->BtnCancel->text(), QStringLiteral("&Not Accept"));
    EXPECT_EQ(form->BtnVideo->geometry(), QRect(392, 416, 120, 30));
    // Two 16 x 16 pictures each: the picture and its greyed look.
    for (QAbstractButton* b : {form->BtnAccept, form->BtnCancel, form->BtnVideo}) {
        EXPECT_EQ(b->iconSize(), QSize(16, 16)) << b->objectName().toStdString();
        EXPECT_EQ(b->property("NumGlyphs").toInt(), 2);
        EXPECT_FALSE(b->icon().pixmap(16, QIcon::Disabled).isNull());
    }
    EXPECT_EQ(form->Label13->toolTip(), QStringLiteral("Date you were born, as MM/DD/YYYY"));
    EXPECT_TRUE(form->ShowHint());

    // The places above are checked before any showing. The settings come now, so that the dialog
    // is shown, and its picture taken, with an identity on file.
    WriteSettings("Ann", "", "Lee", "03/07/1961");
    LoadSettings();
    Use([&](TDisclaimForm& f) {
        // Checked inside the showing, where the dialog has settled its focus and its default
        // button.
        EXPECT_EQ(f.focusWidget(), f.OvcFirstName);
        EXPECT_EQ(f.DefaultButton(), f.BtnAccept);
        EXPECT_TRUE(windowshot::Save(f, QStringLiteral("disclaimer.png")));
    });
}

TEST_F(Disclaimer, WithoutASettingsFileTheNamesAreAskedFor)
{
    LoadSettings();
    vcl::testing::Recorder rec;
    EXPECT_EQ(Use([&](TDisclaimForm& f) {
                  EXPECT_EQ(f.OvcFirstName->AsString(), "");
                  // With no birth date on file the field offers the test's date, 28 February 2001.
                  EXPECT_EQ(f.OvcDateOfBirth->AsDate(), Today);
                  // The names are still empty, so this is refused with one message and one beep.
                  // The mrNo comes from the Not Accept that Use presses afterwards.
                  Accept(f);
              }),
              mrNo);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].caption, "Information is Not Valid!");
    EXPECT_EQ(rec.boxes()[0].text, "You must enter at least your First and Last Name.");
    EXPECT_EQ(rec.boxes()[0].flags, MB_OK);
    EXPECT_EQ(rec.beeps(), std::vector<unsigned>{MB_ICONASTERISK});
    EXPECT_FALSE(QFileInfo::exists(settingsFile()));
}

TEST_F(Disclaimer, NamesAndDatesAreCheckedBeforeAnythingIsStored)
{
    struct Case {
        const char* what;
        QString first, middle, last, date;
        const char* message;  // nullptr: accepted
    } const cases[] = {
        {"a first name of blanks", QStringLiteral("   "), QString(), QStringLiteral("Lee"), QStringLiteral("03071961"),
         "You must enter at least your First and Last Name."},
        {"no last name", QStringLiteral("Ann"), QStringLiteral("May"), QString(), QStringLiteral("03071961"),
         "You must enter at least your First and Last Name."},
        {"an empty date", QStringLiteral("Ann"), QString(), QStringLiteral("Lee"), QString(),
         "The Date you entered (  /  /    ) is not a valid date."},
        {"no middle name", QStringLiteral("Ann"), QString(), QStringLiteral("Lee"), QStringLiteral("03071961"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no file, so a file found afterwards can only come from this case's
        // Accept.
        QFile::remove(settingsFile());
        LoadSettings();
        form = std::make_unique<TDisclaimForm>();
        stillOpen = false;
        // Made anew in each pass, so the message count is that of one case.
        vcl::testing::Recorder rec;
        const TModalResult result = Use([&](TDisclaimForm& f) {
            Type(f.OvcFirstName, c.first);
            Type(f.OvcMiddleName, c.middle);
            Type(f.OvcLastName, c.last);
            Type(f.OvcDateOfBirth, c.date);
            Accept(f);
        });
        if (c.message) {
            EXPECT_EQ(result, mrNo);
            EXPECT_TRUE(stillOpen) << "the dialog stays open after the message";
            ASSERT_EQ(rec.boxes().size(), 1u);
            EXPECT_EQ(rec.boxes()[0].text, c.message);
            EXPECT_FALSE(QFileInfo::exists(settingsFile()));
        } else {
            EXPECT_EQ(result, mrYes);
            EXPECT_TRUE(rec.boxes().empty());
            EXPECT_EQ(Stored("FirstName"), "Ann");
            EXPECT_EQ(Stored("MiddleName"), "");
            EXPECT_EQ(Stored("LastName"), "Lee");
            EXPECT_EQ(Stored("DateOfBirth"), "03/07/1961");
        }
    }
}

TEST_F(Disclaimer, TheSettingsFileIsWrittenOnlyWhenTheIdentityChanged)
{
    struct Case {
        const char* what;
        std::function<void(TDisclaimForm&)> change;
        bool written;
        const char* first;
        const char* date;
    } const cases[] = {
        {"no change", [](TDisclaimForm&) {}, false, "Ann", "03/07/1961"},
        {"capitals only", [](TDisclaimForm& f) { Type(f.OvcFirstName, QStringLiteral("ANN")); }, true, "ANN",
         "03/07/1961"},
        {"the date only", [](TDisclaimForm& f) { Type(f.OvcDateOfBirth, QStringLiteral("12251960")); }, true,
         "Ann", "12/25/1960"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also sets the file's time back to 2001. A write stamps it from the system's clock, which
        // the test's date does not touch, so any other year means that the file was written.
        WriteSettings("Ann", "May", "Lee", "03/07/1961");
        LoadSettings();
        form = std::make_unique<TDisclaimForm>();
        vcl::testing::Recorder rec;
        EXPECT_EQ(Use([&](TDisclaimForm& f) {
                      c.change(f);
                      Accept(f);
                  }),
                  mrYes);
        EXPECT_EQ(SettingsRewritten(), c.written);
        EXPECT_EQ(Stored("FirstName"), c.first);
        EXPECT_EQ(Stored("MiddleName"), "May");
        EXPECT_EQ(Stored("LastName"), "Lee");
        EXPECT_EQ(Stored("DateOfBirth"), c.date);
        // The settings in memory must follow the file, as the rest of the program reads them
        // there.
        EXPECT_EQ(IniData->FirstName, c.first);
        if (c.written) {
            const auto& cursors = rec.cursors();
            // Guards the step back by two below. Only the last two cursors are compared, because
            // showing the dialog may have set others before them.
            ASSERT_GE(cursors.size(), 2u);
            EXPECT_EQ(std::vector<TCursor>(cursors.end() - 2, cursors.end()),
                      (std::vector<TCursor>{crHourGlass, crDefault}))
                << "written under the hourglass";
        }
    }
}

TEST_F(Disclaimer, NotAcceptStoresNothing)
{
    WriteSettings("Ann", "", "Lee", "03/07/1961");
    LoadSettings();
    EXPECT_EQ(Use([&](TDisclaimForm& f) {
                  Type(f.OvcFirstName, QStringLiteral("Bob"));
                  // The user ends the dialog here, so Use finds a result and adds no click. The
                  // typed name must reach neither the file nor IniData.
                  QTest::mouseClick(f.BtnCancel, Qt::LeftButton);
              }),
              mrNo);
    EXPECT_FALSE(SettingsRewritten());
    EXPECT_EQ(IniData->FirstName, "Ann");
}

// In this mode the dialog takes its values from ShowReadOnly and not from the settings file.
// Accept writes even when they equal the stored ones, which the first case checks; in normal mode
// the same Accept would leave the file alone.
TEST_F(Disclaimer, ReadOnlyShowsTheValuesHandedOverAndAcceptWritesThemAlways)
{
    struct Case {
        const char* what;
        const char* first;
        TDayNumber date;
        const char* storedDate;
    } const cases[] = {
        {"the stored values again", "Ann", Date(7, 3, 1961), "03/07/1961"},
        {"a new name, no birth date", "Anne", BadDate, "  /  /    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings("Ann", "", "Lee", "03/07/1961");
        LoadSettings();
        form = std::make_unique<TDisclaimForm>(nullptr);
        form->ShowReadOnly(c.first, "", "Lee", c.date);
        EXPECT_EQ(Use([&](TDisclaimForm& f) {
                      EXPECT_EQ(f.focusWidget(), f.BtnAccept);
                      EXPECT_TRUE(f.OvcFirstName->isReadOnly());
                      EXPECT_TRUE(f.OvcDateOfBirth->isReadOnly());
                      // Sent straight to the field, without the selecting that Type does first;
                      // the text must stay as it was handed over.
                      QTest::keyClicks(f.OvcFirstName, QStringLiteral("xyz"));
                      EXPECT_EQ(f.OvcFirstName->AsString(), c.first) << "cannot be edited";
                      if (c.date == BadDate)
                          windowshot::Save(f, QStringLiteral("disclaimer-read-only.png"));
                      QTest::keyClick(&f, Qt::Key_Return);  // Enter presses Accept
                  }),
                  mrYes);
        EXPECT_TRUE(SettingsRewritten());
        EXPECT_EQ(Stored("FirstName"), c.first);
        // The line as written: a reader drops the blanks around a value.
        EXPECT_NE(testsupport::TempDir::read(settingsFile()).find(std::string("DateOfBirth=") + c.storedDate + "\r\n"),
                  std::string::npos);
        EXPECT_EQ(IniData->DateOfBirth, c.date);
    }
}

TEST_F(Disclaimer, ASettingsFileThatCannotBeWrittenIsReportedAndTheDialogShowsAgain)
{
    // Loaded before the folder takes the file's place, so IniData starts as it does without a
    // settings file.
    LoadSettings();
    // A folder cannot be opened for writing whatever rights the test runs with, so the write fails
    // on every machine.
    QDir().mkpath(settingsFile());  // a folder where the file should be
    struct Case {
        const char* what;
        bool readOnly;
    } const cases[] = {{"normal mode", false}, {"read-only mode", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each mode must report exactly one error of its own.
        errors.clear();
        form = std::make_unique<TDisclaimForm>();
        if (c.readOnly)
            form->ShowReadOnly("Ann", "", "Lee", Date(7, 3, 1961));
        // Starts as false, so the check after the showing fails if the actions never ran.
        bool shownAgain = false;
        std::string first;
        EXPECT_EQ(Use([&](TDisclaimForm& f) {
                      if (!c.readOnly) {
                          Type(f.OvcFirstName, QStringLiteral("Ann"));
                          Type(f.OvcLastName, QStringLiteral("Lee"));
                      }
                      Accept(f);
                      // Read right after the failed Accept. Visible with no result means that the
                      // dialog is waiting for the user again; Use then presses Not Accept, hence
                      // the mrNo.
                      shownAgain = f.Visible() && f.ModalResult() == mrNone;
                      first = f.OvcFirstName->AsString();
                  }),
                  mrNo);
        EXPECT_TRUE(shownAgain);
        EXPECT_EQ(first, "Ann") << "with the user's entries";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Unable to write to"), std::string::npos) << errors[0];
        // The write runs under the hourglass, and the failure must not leave that cursor behind.
        EXPECT_EQ(::Screen->Cursor(), crDefault);
    }
}

TEST_F(Disclaimer, TheCursorOfTheCallerIsPutBackWhenTheDialogHides)
{
    WriteSettings("Ann", "", "Lee", "03/07/1961");
    LoadSettings();
    ::Screen->SetCursor(crHourGlass);
    // Starts as a value that neither check expects, so an action that never ran cannot pass for
    // the default cursor.
    TCursor during = crNone;
    Use([&](TDisclaimForm&) { during = ::Screen->Cursor(); });
    EXPECT_EQ(during, crDefault);
    EXPECT_EQ(::Screen->Cursor(), crHourGlass);
    ::Screen->SetCursor(crDefault);
}

TEST_F(Disclaimer, TheVideoButtonPlaysTheDisclaimerVideoBesideTheDialog)
{
    // The base fixture points VideoFolder at the build's own videos, which exist only where the
    // build could make them.
    if (!QFileInfo::exists(QString::fromStdString(VideoFolder + "Warning.avi")))
        GTEST_SKIP() << "the build made no videos (no ffmpeg)";
    TVideoForm video;
    // The dialog reaches the video window through this global, so it must point to the local one
    // before the button is pressed.
    VideoForm = &video;
    WriteSettings("Ann", "", "Lee", "03/07/1961");
    LoadSettings();
    Use([&](TDisclaimForm& f) {
        QTest::mouseClick(f.BtnVideo, Qt::LeftButton);
        EXPECT_TRUE(video.Visible());
        EXPECT_EQ(video.Caption(), "Disclaimer Video");
        EXPECT_EQ(video.MediaPlayer1->FileName(), VideoFolder + "Warning.avi");
        EXPECT_EQ(video.MediaPlayer1->Mode(), mpPlaying);
        // The video window is not modal: the click returns while it plays, and the dialog stays up
        // beside it.
        EXPECT_TRUE(f.Visible());
    });
    EXPECT_TRUE(video.Visible()) << "the video window outlives the dialog";
    video.BtnExitClick();
    // The global must not outlast the local window. The checks above are EXPECTs, which do not
    // leave the test, so this line is reached even when one fails.
    VideoForm = nullptr;
    EXPECT_TRUE(errors.empty());
}

}  // namespace

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/TestHooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using vcl::testing::BoxKind;
using vcl::testing::BoxRecord;
using vcl::testing::Recorder;

TEST(Dialogs, MessageBoxIsRecordedAndAnsweredByTheHook)
{
    Recorder rec([](const BoxRecord&) { return IDCANCEL; });
    EXPECT_EQ(Application->MessageBox("Text \xE9", "Caption", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
    ASSERT_EQ(rec.boxes().size(), 1u);
    const BoxRecord& b = rec.boxes()[0];
    EXPECT_EQ(b.kind, BoxKind::MessageBox);
    EXPECT_EQ(b.caption, "Caption");
    EXPECT_EQ(b.text, "Text \xE9");
    EXPECT_EQ(b.flags, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(b.icon, MB_ICONQUESTION);
}

TEST(Dialogs, DefaultAnswerPressesTheFirstButton)
{
    Recorder rec;
    EXPECT_EQ(MessageBoxA("t", "c", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA("t", "c", MB_OKCANCEL), IDOK);
    EXPECT_EQ(MessageBoxA("t", "c", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageDlg("m", mtConfirmation, mbYes | mbNo), mrYes);
    EXPECT_EQ(MessageDlg("m", mtWarning, mbOK), mrOk);
    EXPECT_EQ(MessageDlg("m", mtWarning, mbNo | mbCancel), mrNo);
}

TEST(Dialogs, MessageDlgTypesGiveCaptionAndIcon)
{
    Application->SetTitle("Law Kyr");
    struct Case { TMsgDlgType type; const char* caption; unsigned icon; };
    const Case cases[] = {
        {mtWarning, "Warning", MB_ICONEXCLAMATION}, {mtError, "Error", MB_ICONHAND},
        {mtInformation, "Information", MB_ICONASTERISK}, {mtConfirmation, "Confirm", MB_ICONQUESTION},
        {mtCustom, "Law Kyr", 0},
    };
    for (const Case& c : cases) {
        Recorder rec;
        MessageDlg("Error Reporting System", c.type, mbOK);
        ASSERT_EQ(rec.boxes().size(), 1u);
        EXPECT_EQ(rec.boxes()[0].kind, BoxKind::MessageDlg);
        EXPECT_EQ(rec.boxes()[0].caption, c.caption);
        EXPECT_EQ(rec.boxes()[0].icon, c.icon);
        EXPECT_EQ(rec.boxes()[0].type, c.type);
        EXPECT_EQ(rec.boxes()[0].buttons, mbOK);
    }
    vcl::testing::ResetApplication();
}

TEST(Dialogs, ShowMessageHasTheTitleAndNoIcon)
{
    Recorder rec;
    Application->SetTitle("Law Kyr");
    ShowMessage("AppException already exists in this project.");
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].kind, BoxKind::ShowMessage);
    EXPECT_EQ(rec.boxes()[0].caption, "Law Kyr");
    EXPECT_EQ(rec.boxes()[0].icon, 0u);
    vcl::testing::ResetApplication();
}

TEST(Dialogs, BeepsAreRecordedInOrder)
{
    Recorder rec;
    for (unsigned code : {MB_ICONEXCLAMATION, MB_ICONHAND, MB_ICONASTERISK, MB_ICONQUESTION, MB_OK})
        EXPECT_TRUE(MessageBeep(code));
    EXPECT_EQ(rec.beeps(), (std::vector<unsigned>{48, 16, 64, 32, 0}));
}

TEST(Screen, CursorIsOneValueAndDrivesQtsOverrideCursor)
{
    Recorder rec;
    ASSERT_EQ(Screen->Cursor(), crDefault);
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Setting it again does not stack a second override.
    Screen->SetCursor(crHourGlass);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(rec.cursors(), (std::vector<TCursor>{crHourGlass, crHourGlass, crDefault}));
}

TEST(Screen, SizeIsReadOnceAndCanBeSetForTests)
{
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_GT(Screen->Height(), 0);
    const int w = Screen->Width(), h = Screen->Height();
    vcl::testing::SetScreenSize(1280, 720);
    EXPECT_EQ(Screen->Width(), 1280);
    EXPECT_EQ(Screen->Height(), 720);
    vcl::testing::SetScreenSize(w, h);
}

namespace {

// Presses the button with this caption on the modal box once it is up.
void PressLater(const QString& caption, QString* seenTitle)
{
    QTimer::singleShot(0, [caption, seenTitle] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return PressLater(caption, seenTitle);
        *seenTitle = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == caption)
                b->click();
    });
}

}  // namespace

TEST(Dialogs, WithoutAHookARealBoxIsShownAndItsButtonAnswers)
{
    Recorder rec(vcl::testing::BoxHook{});
    QString title;
    PressLater(QStringLiteral("Cancel"), &title);
    EXPECT_EQ(MessageBoxA("Replace it?", "Caf\xE9", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_EQ(title, QString::fromUtf8("Caf\u00E9"));
    PressLater(QStringLiteral("&No"), &title);
    EXPECT_EQ(MessageDlg("Sure?", mtConfirmation, mbYes | mbNo), mrNo);
    EXPECT_EQ(title, QStringLiteral("Confirm"));
    EXPECT_TRUE(rec.boxes().empty());
}

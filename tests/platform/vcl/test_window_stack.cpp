// The stacking of the program's windows and the buttons of a form's
// frame: stay-on-top windows step back under every modal window, nested
// ones included, and come back after it; a frame offers only the buttons
// of its border style and icons; a window manager's minimise of a frame
// without a minimise button is undone. (tests/e2e sees the same on real X
// displays, bare and with window managers.)
#include "platform/base/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WindowStack.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class TPlainForm : public TForm {
public:
    explicit TPlainForm(const char* border = "bsDialog", const char* style = "fsNormal") : TForm(nullptr)
    {
        SetBorderStyle(border);
        SetFormStyle(style);
        Loaded();
    }
    ~TPlainForm() override { Destroying(); }
};

// The window system's own flag, which stepping back changes.
bool OnTop(const QWidget& w)
{
    return w.windowHandle() && (w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

// Runs the check once the modal loop that starts next is running.
void InTheLoop(std::function<void()> check)
{
    QTimer::singleShot(0, qApp, std::move(check));
}

TEST(WindowStack, StayOnTopWindowsStepBackUnderEachModalWindowAndTakeTheirPlaceAfter)
{
    TPlainForm splash("bsNone", "fsStayOnTop");
    TPlainForm generator("bsDialog", "fsStayOnTop");
    TPlainForm save;
    splash.Show();
    ASSERT_TRUE(OnTop(splash));
    int checks = 0;
    InTheLoop([&] {
        // The modal generator window stays on top; the splash steps back.
        EXPECT_FALSE(OnTop(splash));
        EXPECT_TRUE(OnTop(generator));
        EXPECT_TRUE(vcl::SteppedBack(&splash));
        InTheLoop([&] {
            // Its save dialog is modal over it: now the generator steps back too.
            EXPECT_FALSE(OnTop(generator));
            EXPECT_FALSE(OnTop(splash));
            EXPECT_EQ(vcl::ModalDepth(), 2);
            ++checks;
            save.SetModalResult(mrOk);
        });
        save.ShowModal();
        EXPECT_TRUE(OnTop(generator));
        EXPECT_FALSE(OnTop(splash));
        // A message box of Qt's own, over the generator.
        QMessageBox box;
        InTheLoop([&] {
            EXPECT_FALSE(OnTop(generator));
            ++checks;
            box.done(0);
        });
        box.exec();
        EXPECT_TRUE(OnTop(generator));
        ++checks;
        generator.SetModalResult(mrCancel);
    });
    generator.ShowModal();
    EXPECT_EQ(checks, 3);
    EXPECT_TRUE(OnTop(splash));
    EXPECT_FALSE(vcl::SteppedBack(&splash));
    EXPECT_EQ(vcl::ModalDepth(), 0);
    // The forms' own style never changed.
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(generator.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(WindowStack, AStayOnTopWindowShownUnderAModalOneWaitsItsTurn)
{
    TPlainForm dialog;
    TPlainForm splash("bsNone", "fsStayOnTop");
    InTheLoop([&] {
        splash.Show();
        EXPECT_FALSE(OnTop(splash));
        dialog.SetModalResult(mrOk);
    });
    dialog.ShowModal();
    EXPECT_TRUE(OnTop(splash));
    splash.Hide();
}

struct FrameCase {
    const char* border;
    const char* icons;
    bool close, minimize, maximize;
};

TEST(WindowStack, AFrameOffersTheButtonsOfItsBorderStyleAndIconsOnly)
{
    const FrameCase cases[] = {
        {"bsDialog", "[biSystemMenu]", true, false, false},
        // A dialog border never has minimise or maximise.
        {"bsDialog", "[biSystemMenu, biMinimize, biMaximize]", true, false, false},
        {"bsDialog", "[]", false, false, false},
        {"bsSingle", "[biSystemMenu, biMinimize, biMaximize]", true, true, true},
        {"bsSingle", "[biSystemMenu, biMinimize]", true, true, false},
        // Neither comes without the system menu.
        {"bsSizeable", "[biMinimize, biMaximize]", false, false, false},
        {"bsNone", "[biSystemMenu]", false, false, false},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(std::string(c.border) + " " + c.icons);
        TPlainForm form(c.border);
        form.SetBorderIconsText(c.icons);
        EXPECT_EQ(form.HasCloseBox(), c.close);
        EXPECT_EQ(form.HasMinimizeButton(), c.minimize);
        EXPECT_EQ(form.HasMaximizeButton(), c.maximize);
        const Qt::WindowFlags flags = form.windowFlags();
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.close);
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), c.minimize);
        EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), c.maximize);
        EXPECT_EQ(form.BorderIconsText(), QByteArray(c.icons));
    }
}

TEST(WindowStack, BorderIconsOutsideTheSetAreRefused)
{
    TPlainForm form;
    for (const char* text : {"[biWobbly]", "biSystemMenu", "[biSystemMenu,, biMinimize]"})
        EXPECT_THROW(form.SetBorderIconsText(text), EComponentError) << text;
    EXPECT_EQ(form.BorderIcons(), biSystemMenu | biMinimize | biMaximize);
}

TEST(WindowStack, AMinimiseTheFrameDoesNotOfferIsUndone)
{
    TPlainForm dialog;
    TPlainForm main("bsSingle");
    dialog.Show();
    main.Show();
    dialog.setWindowState(Qt::WindowMinimized);
    main.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(main.windowState() & Qt::WindowMinimized);
    dialog.Hide();
    main.Hide();
    // A message box has no minimise button either.
    QMessageBox box;
    bool checked = false;
    InTheLoop([&] {
        box.setWindowState(Qt::WindowMinimized);
        InTheLoop([&] {
            EXPECT_FALSE(box.windowState() & Qt::WindowMinimized);
            checked = true;
            box.done(0);
        });
    });
    box.exec();
    EXPECT_TRUE(checked);
}

}  // namespace

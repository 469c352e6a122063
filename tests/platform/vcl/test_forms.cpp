// The form base: handlers bound by name from the layout and run inside the
// guard, the modal loop, the keys, and the window's size and place.
#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Hints.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/TestHooks.h"

#include "ui_TBrokenForm.h"
#include "ui_TTestForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Log;

class TTestForm : public TForm, public Ui::TTestForm {
    Q_OBJECT
public:
    explicit TTestForm(bool failCreate = false) : TForm(nullptr), FFailCreate(failCreate)
    {
        setupUi(this);
        Loaded();
    }
    ~TTestForm() override { Destroying(); }

    bool FFailCreate = false;
    bool FFailShow = false;
    bool FPumpInWork = false;

public slots:
    void FormOnCreate()
    {
        Log.push_back("create");
        if (FFailCreate)
            throw EInOutError("create failed");
    }
    void FormOnShow()
    {
        Log.push_back("show");
        if (FFailShow)
            throw std::runtime_error("show failed");
    }
    void FormOnHide() { Log.push_back("hide"); }
    void FormOnActivate() { Log.push_back("activate"); }
    void FormOnDestroy() { Log.push_back("destroy:" + BtnOk->objectName().toStdString()); }
    void BtnOkClick() { Log.push_back("ok"); SetModalResult(mrOk); }
    void BtnCancelClick(QObject* sender)
    {
        Log.push_back("cancel:" + sender->objectName().toStdString());
        SetModalResult(mrCancel);
    }
    void BtnWorkClick()
    {
        // A long step that hands messages on, as the generator does.
        Log.push_back("work begins");
        QTimer::singleShot(0, this, [this] { close(); });
        for (int i = 0; i < 5; ++i)
            vcl::CreateApplication()->ProcessMessages();
        Log.push_back(std::string("work ends, visible ") + (isVisible() ? "yes" : "no"));
    }
    void FldNameChange() { Log.push_back("change:" + FldName->text().toStdString()); }
    void FldNameExit() { Log.push_back("exit"); }
};

// A graphic control made while the layout is applied, as uic makes one.
class TLoadingProbe : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    unsigned StateAtLoaded = ~0u;
    int LoadedCalls = 0;
    void Loaded() override { StateAtLoaded = ComponentState(); ++LoadedCalls; }
};

class TProbeForm : public TForm {
    Q_OBJECT
public:
    TProbeForm()
    {
        Probe = new TLoadingProbe(this);
        StateInLayout = Probe->ComponentState();
        Loaded();
    }
    ~TProbeForm() override { Destroying(); }
    TLoadingProbe* Probe;
    unsigned StateInLayout;
};

class TBrokenForm : public TForm, public Ui::TBrokenForm {
    Q_OBJECT
public:
    TBrokenForm() { setupUi(this); Loaded(); }
    ~TBrokenForm() override { Destroying(); }
};

struct Reported {
    std::vector<std::string> messages;
    Reported()
    {
        vcl::testing::ResetApplication();
        Application->SetOnException(
            [this](QObject*, Exception& e) { messages.push_back(e.Message()); });
    }
    ~Reported() { vcl::testing::ResetApplication(); }
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { Log.clear(); }
    Reported reported;
};

// Runs the action from inside the modal loop, once it is running.
void Later(std::function<void()> action)
{
    QTimer::singleShot(0, qApp, std::move(action));
}

TEST_F(FormTest, CreateRunsOnCreateAndAnErrorThereIsReportedWithTheFormStillMade)
{
    TTestForm ok;
    EXPECT_EQ(Log, std::vector<std::string>{"create"});
    EXPECT_TRUE(reported.messages.empty());

    Log.clear();
    TTestForm failing(true);
    EXPECT_EQ(Log, std::vector<std::string>{"create"});
    EXPECT_EQ(reported.messages, std::vector<std::string>{"create failed"});
    EXPECT_EQ(failing.Caption(), "Test Form");
}

TEST_F(FormTest, GraphicControlsAreLoadingWhileTheLayoutIsApplied)
{
    TProbeForm form;
    EXPECT_TRUE(form.StateInLayout & csLoading);
    EXPECT_EQ(form.Probe->LoadedCalls, 1);
    EXPECT_FALSE(form.Probe->StateAtLoaded & csLoading);
    TLoadingProbe outside;
    EXPECT_FALSE(outside.ComponentState() & csLoading);
}

TEST_F(FormTest, DestroyRunsOnDestroyWhileTheComponentsStillExist)
{
    { TTestForm form; }
    EXPECT_EQ(Log.back(), "destroy:BtnOk");
}

TEST_F(FormTest, AHandlerThatIsNotASlotStopsTheForm)
{
    try {
        TBrokenForm form;
        FAIL() << "a form with a missing handler was made";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("NoSuchHandler"), std::string::npos);
        EXPECT_NE(e.Message().find("BtnGone.OnClick"), std::string::npos);
    }
}

// Mistakes of a form class: a constructor that forgets Loaded(), and one
// whose destructor forgets Destroying().
class TUnloadedForm : public TForm {
    Q_OBJECT
};

class TForgetfulForm : public TForm {
    Q_OBJECT
public:
    TForgetfulForm() { Loaded(); }
};

// A form that, while its layout is read, looks at the application's
// components (as the balloon hint's window does) and makes a form of its own.
class TOwnedForm : public TForm {
    Q_OBJECT
public:
    TOwnedForm()
    {
        const std::vector<QObject*> list = Application->ComponentList();
        ComponentInLayout = std::find(list.begin(), list.end(), this) != list.end();
        Inner = new TUnloadedForm();
        Inner->setParent(this, Inner->windowFlags());
        Loaded();
    }
    ~TOwnedForm() override { Destroying(); }
    bool ComponentInLayout = false;
    TForm* Inner = nullptr;
};

TEST_F(FormTest, CreateFormMakesTheFormAComponentBeforeItsLayoutIsRead)
{
    vcl::testing::ResetApplication();
    TOwnedForm* form = nullptr;
    Application->CreateForm(form);
    EXPECT_TRUE(form->ComponentInLayout);
    EXPECT_EQ(Application->ComponentList(), std::vector<QObject*>{form});
    EXPECT_EQ(Application->MainForm(), form);
    vcl::testing::ResetApplication();
}

TEST_F(FormTest, AFormWhoseLayoutWasNeverAppliedCannotBeShown)
{
    TUnloadedForm form;
    EXPECT_THROW(form.Show(), EInvalidOperation);
    EXPECT_THROW(form.SetVisible(true), EInvalidOperation);
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
    EXPECT_FALSE(form.Visible());
}

TEST_F(FormTest, UnknownStyleTextsAreRefused)
{
    TTestForm form;
    EXPECT_THROW(form.SetBorderStyle("bsWobbly"), EComponentError);
    EXPECT_THROW(form.SetPosition("poScreenCentre"), EComponentError);
    EXPECT_THROW(form.SetFormStyle("fsStayOnTOP"), EComponentError);
    EXPECT_EQ(form.BorderStyle(), "bsDialog");
    EXPECT_EQ(form.FormStyle(), "fsNormal");
    for (const char* known : {"bsNone", "bsSingle", "bsSizeable", "bsDialog"})
        EXPECT_NO_THROW(form.SetBorderStyle(known)) << known;
}

TEST_F(FormTest, ADestructorThatSkipsDestroyingStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH({ TForgetfulForm form; }, "TForgetfulForm was destroyed without Destroying");
}

TEST_F(FormTest, ShowModalEndsOnTheModalResultOfAHandlerAndHides)
{
    TTestForm form;
    Log.clear();
    Later([&] {
        EXPECT_TRUE(form.Visible());
        EXPECT_TRUE(form.Modal());
        form.BtnOk->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Modal());
    ASSERT_GE(Log.size(), 3u);
    EXPECT_EQ(Log.front(), "show");
    EXPECT_NE(std::find(Log.begin(), Log.end(), "ok"), Log.end());
    EXPECT_NE(std::find(Log.begin(), Log.end(), "activate"), Log.end());
    EXPECT_EQ(Log.back(), "hide");
}

TEST_F(FormTest, TheHandlerMayTakeItsSender)
{
    TTestForm form;
    Later([&] { form.BtnCancel->click(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_NE(std::find(Log.begin(), Log.end(), "cancel:BtnCancel"), Log.end());
}

TEST_F(FormTest, TheCloseBoxEndsTheModalLoopWithCancel)
{
    TTestForm form;
    Later([&] { form.close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(form.Visible());
    // Shown again, the loop runs afresh.
    Later([&] { form.BtnOk->click(); });
    EXPECT_EQ(form.ShowModal(), mrOk);
}

TEST_F(FormTest, TheCloseBoxDuringARunningHandlerWaitsForItsEnd)
{
    TTestForm form;
    Log.clear();
    Later([&] { form.BtnWork->click(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    const std::vector<std::string> expected{"show", "work begins", "work ends, visible yes",
                                            "hide"};
    std::vector<std::string> seen;
    for (const auto& s : Log)
        if (s != "activate")
            seen.push_back(s);
    EXPECT_EQ(seen, expected);
}

TEST_F(FormTest, TerminateEndsTheModalLoop)
{
    TTestForm form;
    Later([] { Application->Terminate(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_TRUE(Application->Terminated());
    // Already told to end: the next modal showing ends at once.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(form.Visible());
}

TEST_F(FormTest, ClosingTheMainFormEndsTheProgramAndAnyOtherFormOnlyHides)
{
    TTestForm main;
    TTestForm other;
    Application->SetMainForm(&main);
    main.Show();
    other.Show();
    other.close();
    Application->ProcessMessages();
    EXPECT_FALSE(other.Visible());
    EXPECT_FALSE(Application->Terminated());
    main.close();
    Application->ProcessMessages();
    EXPECT_TRUE(Application->Terminated());
    // It stays until the application's windows are destroyed.
    EXPECT_TRUE(main.Visible());
}

TEST_F(FormTest, AnErrorInOnShowIsReportedAndTheFormIsShown)
{
    TTestForm form;
    form.FFailShow = true;
    Later([&] {
        EXPECT_TRUE(form.Visible());
        form.BtnOk->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(reported.messages, std::vector<std::string>{"show failed"});
}

TEST_F(FormTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton)
{
    struct Case {
        int key;
        QWidget* (*focus)(TTestForm&);
        TModalResult result;
    };
    const Case cases[] = {
        {Qt::Key_Return, [](TTestForm& f) -> QWidget* { return f.FldName; }, mrOk},
        {Qt::Key_Enter, [](TTestForm& f) -> QWidget* { return f.FldName; }, mrOk},
        {Qt::Key_Return, [](TTestForm& f) -> QWidget* { return f.BtnCancel; }, mrCancel},
        {Qt::Key_Escape, [](TTestForm& f) -> QWidget* { return f.BtnOk; }, mrCancel},
    };
    for (const Case& c : cases) {
        TTestForm form;
        Later([&] {
            c.focus(form)->setFocus();
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(&form, &press);
        });
        EXPECT_EQ(form.ShowModal(), c.result) << c.key;
    }
}

TEST_F(FormTest, EscapeWithoutACancelButtonLeavesTheFormOpen)
{
    TTestForm form;
    form.BtnCancel->setEnabled(false);
    Later([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&form, &press);
        Later([&] {
            EXPECT_TRUE(form.Visible());
            form.BtnOk->click();
        });
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
}

TEST_F(FormTest, ComponentEventsReachTheirHandlers)
{
    TTestForm form;
    form.Show();
    form.activateWindow();
    QApplication::processEvents();
    Log.clear();
    form.FldName->setText(QStringLiteral("Ann"));
    form.FldName->setFocus();
    form.BtnOk->setFocus();
    form.Hide();
    EXPECT_NE(std::find(Log.begin(), Log.end(), "change:Ann"), Log.end());
    EXPECT_NE(std::find(Log.begin(), Log.end(), "exit"), Log.end());
}

TEST_F(FormTest, OuterSizeCentringAndStayOnTop)
{
    vcl::testing::SetScreenSize(1024, 768);
    TTestForm form;
    form.SetOuterSize(480, 322);
    EXPECT_EQ(form.ClientWidth(), 472);
    EXPECT_EQ(form.ClientHeight(), 291);
    EXPECT_EQ(form.Width(), 480);
    EXPECT_EQ(form.Height(), 322);
    form.SetFormStyle("fsStayOnTop");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    form.Show();
    EXPECT_EQ(form.pos(), QPoint((1024 - 480) / 2, (768 - 322) / 2));
    form.Hide();
    form.SetCaption("Caf\xe9");
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Caf\xc3\xa9"));
    EXPECT_EQ(form.Caption(), "Caf\xe9");
}

TEST_F(FormTest, AFormShowsItsControlsHintsOnlyWithShowHint)
{
    for (const bool showHint : {true, false}) {
        TTestForm form;
        form.SetShowHint(showHint);
        form.BtnOk->setToolTip(QStringLiteral("Accept"));
        form.Show();
        Application->SetHintPause(20);
        const QPoint local(5, 5);
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(form.BtnOk->mapToGlobal(local)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.BtnOk, &move);
        QEventLoop loop;
        QTimer::singleShot(120, &loop, &QEventLoop::quit);
        loop.exec();
        THintWindow* hint = Application->HintWindow();
        EXPECT_EQ(hint && hint->isVisible(), showHint) << showHint;
        Application->CancelHint();
        form.Hide();
    }
}

}  // namespace

#include "test_forms.moc"

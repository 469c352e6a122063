#include "platform/vcl/Application.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/TestHooks.h"

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using vcl::testing::Recorder;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { vcl::testing::ResetApplication(); }
    void TearDown() override { vcl::testing::ResetApplication(); }
    Recorder rec;
};

}  // namespace

TEST_F(ApplicationTest, TerminateOnlyPostsTheQuitMessage)
{
    Application->Terminate();
    EXPECT_FALSE(Application->Terminated());
    Application->ProcessMessages();
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(ApplicationTest, RunHandlesEventsUntilTheQuitMessage)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 3) {
            // Stopped here: a busy machine may tick again before the quit
            // message is handled.
            timer.stop();
            Application->Terminate();
        }
    });
    timer.start(1);
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(ticks, 3);
    // Once told to end, a further Run returns at once.
    Application->Run();
}

TEST_F(ApplicationTest, RunShowsTheMainForm)
{
    QWidget* form = nullptr;
    Application->CreateForm(form);
    EXPECT_EQ(Application->MainForm(), form);
    QTimer::singleShot(0, [] { Application->Terminate(); });
    Application->Run();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ApplicationTest, ComponentsAreDestroyedLastMadeFirst)
{
    std::vector<std::string> order;
    for (const char* name : {"MainForm", "FormProcessor", "VideoForm"}) {
        auto* o = new QObject;
        o->setObjectName(QString::fromLatin1(name));
        QObject::connect(o, &QObject::destroyed, [&order, name] { order.push_back(name); });
        Application->InsertComponent(o);
    }
    auto* gone = new QObject;
    Application->InsertComponent(gone);
    delete gone;  // freed early: skipped, not freed twice
    Application->DestroyComponents();
    EXPECT_EQ(order, (std::vector<std::string>{"VideoForm", "FormProcessor", "MainForm"}));
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(ApplicationTest, HintTimingsAreStored)
{
    EXPECT_EQ(Application->HintPause(), 500);
    EXPECT_EQ(Application->HintHidePause(), 2500);
    Application->SetHintPause(510);
    Application->SetHintHidePause(3000);
    EXPECT_EQ(Application->HintPause(), 510);
    EXPECT_EQ(Application->HintHidePause(), 3000);
}

TEST_F(ApplicationTest, GuardHandsEveryKindOfExceptionToTheHandler)
{
    std::vector<std::pair<std::string, std::string>> seen;
    QObject sender;
    QObject* seenSender = nullptr;
    Application->SetOnException([&](QObject* s, Exception& e) {
        seen.emplace_back(e.ClassName(), e.Message());
        seenSender = s;
    });
    EXPECT_TRUE(vcl::Guard([] {}));
    EXPECT_FALSE(vcl::Guard([] { throw EInOutError("disk gone"); }, &sender));
    EXPECT_EQ(seenSender, &sender);
    EXPECT_FALSE(vcl::Guard([] { throw std::runtime_error("bad thing"); }));
    EXPECT_FALSE(vcl::Guard([] { throw std::bad_alloc(); }));
    EXPECT_FALSE(vcl::Guard([] { throw 42; }));
    EXPECT_FALSE(vcl::Guard([] { vcl::Abort(); }));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (std::pair<std::string, std::string>{"EInOutError", "disk gone"}));
    EXPECT_EQ(seen[1], (std::pair<std::string, std::string>{"std::runtime_error", "bad thing"}));
    EXPECT_EQ(seen[2].first, "EOutOfMemory");
    EXPECT_EQ(seen[3].first, "Exception");
    EXPECT_TRUE(rec.boxes().empty());
}

TEST_F(ApplicationTest, WithoutAHandlerTheStandardErrorBoxShowsTheMessage)
{
    Application->SetTitle("Law Kyr");
    vcl::Guard([] { throw EConvertError("'x' is not a valid integer value"); });
    vcl::Guard([] { vcl::Abort(); });
    ASSERT_EQ(rec.boxes().size(), 1u);
    const auto& box = rec.boxes()[0];
    EXPECT_EQ(box.caption, "Law Kyr");
    EXPECT_EQ(box.text, "'x' is not a valid integer value");
    EXPECT_EQ(box.icon, MB_ICONHAND);
    EXPECT_EQ(box.flags & MB_TYPEMASK, MB_OK);
}

TEST_F(ApplicationTest, AHandlerThatFailsFallsBackToTheStandardBox)
{
    Application->SetOnException([](QObject*, Exception&) { throw std::runtime_error("reporter broke"); });
    EXPECT_FALSE(vcl::Guard([] { throw Exception("first"); }));
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].text, "first");
}

TEST_F(ApplicationTest, ExceptionsInsideTimersStayInsideTheGuard)
{
    int reported = 0;
    Application->SetOnException([&](QObject*, Exception&) {
        ++reported;
        Application->Terminate();
    });
    QTimer::singleShot(0, [] { vcl::Guard([] { throw EDatabaseError("table"); }); });
    Application->Run();
    EXPECT_EQ(reported, 1);
}

TEST_F(ApplicationTest, HelpCommandsGoToTheInstalledViewerWithTheHelpFile)
{
    EXPECT_FALSE(Application->HelpCommand(3, 0));
    std::vector<std::string> asked;
    Application->SetHelpViewer([&](const std::string& file, unsigned command, long data) {
        asked.push_back(file + "|" + std::to_string(command) + "|" + std::to_string(data));
        return true;
    });
    Application->SetHelpFile("E:\\Dravik\\Help\\Glossary.hlp");
    EXPECT_TRUE(Application->HelpCommand(3, 0));
    EXPECT_EQ(asked, (std::vector<std::string>{"E:\\Dravik\\Help\\Glossary.hlp|3|0"}));
}

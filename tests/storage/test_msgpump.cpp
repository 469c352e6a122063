#include "storage/MsgPump.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/TestHooks.h"
#include "support/program/ProgramState.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class MsgPump : public ::testing::Test {
protected:
    // The application object is fresh for each test and reset after it.
    testsupport::ProgramState state;
};

}  // namespace

TEST_F(MsgPump, HandlesWaitingMessagesAndNeverWaits)
{
    int handled = 0;
    QTimer::singleShot(0, [&] { ++handled; });
    QTimer::singleShot(0, [&] { ++handled; });
    QTimer::singleShot(60000, [&] { ++handled; });  // not due: not waited for
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(PumpPendingMessages());
    EXPECT_EQ(handled, 2);
    EXPECT_TRUE(PumpPendingMessages());
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(MsgPump, AnswersFalseOnceTheQuitMessageIsHandled)
{
    Application->Terminate();
    EXPECT_FALSE(PumpPendingMessages());
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(PumpPendingMessages());
}

TEST_F(MsgPump, AHandlerThatEndsTheProgramMakesItAnswerFalse)
{
    QTimer::singleShot(0, [] { Application->Terminate(); });
    // The quit posted while the pump runs is among the waiting messages.
    EXPECT_FALSE(PumpPendingMessages());
}

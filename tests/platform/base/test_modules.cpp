/*
 * Checks that finalization routines run in reverse order of registration, that one registered by a
 * running routine runs before the older ones still waiting, and that a second call repeats none.
 */
#include "platform/base/Modules.h"

#include <gtest/gtest.h>
#include <string>

TEST(Modules, FinalizationRunsLastRegisteredFirstAndOnlyOnce)
{
    std::string order;
    vcl::AddFinalization([&] { order += "Settings "; });
    vcl::AddFinalization([&] {
        order += "USStates ";
        // A done routine that registers another: it runs too, next.
        vcl::AddFinalization([&] { order += "late "; });
    });
    vcl::AddFinalization([&] { order += "MainRec "; });
    vcl::FinalizeModules();
    EXPECT_EQ(order, "MainRec USStates late Settings ");
    vcl::FinalizeModules();
    EXPECT_EQ(order, "MainRec USStates late Settings ");
}

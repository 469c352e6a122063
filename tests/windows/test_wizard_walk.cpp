// The walk between a wizard's pages, without a window: Back and Next, the
// buttons' enabling, and the skipping of pages that are not visited.
#include "windows/WizardWalk.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The state as one text: page, then B/b and N/n for Back and Next on/off.
std::string State(const TWizardWalk& w)
{
    return std::to_string(w.Page()) + (w.BackEnabled() ? "B" : "b") + (w.NextEnabled() ? "N" : "n");
}

// Presses the buttons named by the keys ('<' Back, '>' Next) and answers
// the state after each press.
std::vector<std::string> Walk(TWizardWalk& w, const std::string& keys)
{
    std::vector<std::string> states;
    for (char k : keys) {
        if (k == '<')
            w.Back();
        else
            w.Next();
        states.push_back(State(w));
    }
    return states;
}

using States = std::vector<std::string>;

}  // namespace

TEST(WizardWalk, StartsOnPageZeroWithBackOffAndNextOn)
{
    TWizardWalk w(3);
    w.Next();
    w.Next();
    w.Start();
    EXPECT_EQ(State(w), "0bN");
}

TEST(WizardWalk, BackOnTheStartPageAndNextOnTheFinishPageChangeNothing)
{
    TWizardWalk w(2);
    w.Start();
    EXPECT_EQ(Walk(w, "<<"), (States{"0bN", "0bN"}));
    EXPECT_EQ(Walk(w, ">>>>"), (States{"1BN", "2Bn", "2Bn", "2Bn"}));
}

TEST(WizardWalk, EveryPageOfEachWizardBothWays)
{
    struct Case {
        int last;
        const char* keys;
        States states;
    };
    const Case cases[] = {
        {2, "><>>", {"1BN", "0bN", "1BN", "2Bn"}},                                 // prenuptial
        {3, ">>><<<", {"1BN", "2BN", "3Bn", "2BN", "1BN", "0bN"}},                 // licence, separation
        {4, ">>>><<<<", {"1BN", "2BN", "3BN", "4Bn", "3BN", "2BN", "1BN", "0bN"}},  // divorce
    };
    for (const Case& c : cases) {
        TWizardWalk w(c.last);
        w.Start();
        EXPECT_EQ(Walk(w, c.keys), c.states) << c.keys;
    }
}

TEST(WizardWalk, AfterBackFromTheFinishPageNextIsEnabledAgain)
{
    TWizardWalk w(3);
    w.Start();
    Walk(w, ">>>");
    ASSERT_FALSE(w.NextEnabled());
    w.Back();
    EXPECT_EQ(State(w), "2BN");
}

TEST(WizardWalk, PagesThatAreNotVisitedAreSkippedBothWays)
{
    // The three-document wizard: Start, Postnup, CommonLaw, Consent, Finish;
    // only the kind's page is visited.
    for (int kind = 0; kind < 3; ++kind) {
        TWizardWalk w(4);
        w.SetVisible([kind](int page) { return page == kind + 1; });
        w.Start();
        const std::string middle = std::to_string(kind + 1);
        EXPECT_EQ(Walk(w, ">>><<<"),
                  (States{middle + "BN", "4Bn", "4Bn", middle + "BN", "0bN", "0bN"}))
            << "kind " << kind;
    }
}

TEST(WizardWalk, WithNoMiddlePageVisitedTheWalkGoesFromStartToFinish)
{
    TWizardWalk w(4);
    w.SetVisible([](int) { return false; });
    w.Start();
    EXPECT_EQ(Walk(w, "><"), (States{"4Bn", "0bN"}));
}

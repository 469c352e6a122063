#include "storage/USStates.h"

#include <gtest/gtest.h>

TEST(USStates, CodesGiveNames)
{
    struct Case { std::string code, name; };
    const Case cases[] = {
        {"TX", "Texas"}, {"tx", "Texas"}, {"tX", "Texas"}, {"DC", "District of Columbia"},
        {"PR", "Puerto Rico"}, {"WV", "West Virginia"}, {"TXA", "Texas"}, {"ak-", "Alaska"},
        {"", ""}, {"T", ""}, {"XX", ""}, {" TX", ""}, {"T\xFF", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StateCodeToName(c.code), c.name) << c.code;
}

TEST(USStates, NamesGiveCodes)
{
    struct Case { std::string name, code; };
    const Case cases[] = {
        {"Texas", "TX"}, {"texas", "TX"}, {"TEXAS", "TX"}, {"tExAs", "TX"},
        {"District of Columbia", "DC"}, {"Minnesota", "MN"}, {"new york", "NY"},
        {"Texas ", ""}, {" Texas", ""}, {"New  York", ""}, {"", ""}, {"Tex", ""},
        {"District of Columbia" + std::string(10, 'x'), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StateNameToCode(c.name), c.code) << c.name;
}

TEST(USStates, TheTableIsInCodeOrderAndRoundTrips)
{
    for (std::size_t i = 0; i < StateTable.size(); ++i) {
        const TStateEntry& e = StateTable[i];
        EXPECT_LE(std::string(e.Name).size(), 23u);
        EXPECT_EQ(StateNameToCode(e.Name), e.Code);
        EXPECT_EQ(StateCodeToName(e.Code), e.Name);
        if (i > 0) {
            EXPECT_LT(std::string(StateTable[i - 1].Code), std::string(e.Code));
        }
    }
}

TEST(USStates, StateCodesListsTheCodesInTableOrder)
{
    InitUSStates();
    ASSERT_NE(StateCodes, nullptr);
    ASSERT_EQ(StateCodes->size(), 52u);
    EXPECT_EQ(StateCodes->front(), "AK");
    EXPECT_EQ(StateCodes->back(), "WY");
    EXPECT_EQ((*StateCodes)[44], "TX");
    DoneUSStates();
    EXPECT_EQ(StateCodes, nullptr);
}

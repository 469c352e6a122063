#include "storage/FieldBit.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace {

void SetBits(TFieldBits& b, std::initializer_list<int> bits)
{
    b.Clear();
    for (int n : bits)
        b.Buffer[n / 8] |= static_cast<std::uint8_t>(1 << (n % 8));
}

std::vector<int> FieldWalk(const TFieldBits& b, std::vector<std::string>* tags = nullptr)
{
    std::vector<int> codes;
    b.ForEachFieldBit([&](std::uint8_t code, const std::string& tag) {
        codes.push_back(code);
        if (tags)
            tags->push_back(tag);
        return true;
    });
    return codes;
}

std::vector<int> ControlWalk(const TFieldBits& b)
{
    std::vector<int> codes;
    b.ForEachControlBit([&](std::uint8_t code) {
        codes.push_back(code);
        return true;
    });
    return codes;
}

}  // namespace

TEST(FieldBits, RangesCountWalkAndIgnoreTheBitsBetween)
{
    struct Case {
        std::initializer_list<int> bits;
        int firstField, countField, firstControl, countControl;
        std::vector<int> fieldWalk, controlWalk;
    };
    const Case cases[] = {
        {{}, 127, 0, 127, 0, {}, {}},
        {{99}, 127, 0, 127, 0, {}, {}},
        {{0, 7, 8}, 0, 3, 127, 0, {0, 7, 8}, {}},
        {{98}, 98, 1, 127, 0, {98}, {}},
        {{121, 124}, 127, 0, 121, 2, {}, {121, 124}},
        {{126, 127, 119}, 127, 0, 127, 0, {}, {}},
        {{5, 120, 125, 98}, 5, 2, 120, 2, {5, 98}, {120, 125}},
    };
    TFieldBits b;
    for (const Case& c : cases) {
        SetBits(b, c.bits);
        EXPECT_EQ(b.FirstFieldBit(), c.firstField);
        EXPECT_EQ(b.CountFieldBits(), c.countField);
        EXPECT_EQ(b.HasFieldBits(), c.countField > 0);
        EXPECT_EQ(b.FirstControlBit(), c.firstControl);
        EXPECT_EQ(b.CountControlBits(), c.countControl);
        EXPECT_EQ(b.HasControlBits(), c.countControl > 0);
        EXPECT_EQ(FieldWalk(b), c.fieldWalk);
        EXPECT_EQ(ControlWalk(b), c.controlWalk);
    }
}

TEST(FieldBits, BitsAreReadFromTheStoredBytesLeastSignificantFirst)
{
    TFieldBits b;
    EXPECT_EQ(TFieldBits::SizeInBytes(), 16);
    b.Buffer[0] = 129;
    b.Buffer[1] = 1;
    std::vector<std::string> tags;
    EXPECT_EQ(FieldWalk(b, &tags), (std::vector<int>{0, 7, 8}));
    EXPECT_EQ(tags, (std::vector<std::string>{"[UserFullName]", "[UserDateOfBirth]", "[UserAge]"}));
    b.Buffer[12] = 8;  // bit 99
    EXPECT_TRUE(b.IsSet(99));
    EXPECT_EQ(b.CountFieldBits(), 3);
    b.Buffer[15] = 0x80;
    EXPECT_TRUE(b.IsSet(127));
    b.Clear();
    EXPECT_FALSE(b.IsSet(0));
}

TEST(FieldBits, AWalkEndsWhenTheCallbackSaysSo)
{
    TFieldBits b;
    SetBits(b, {3, 4, 98, 120, 121});
    int calls = 0;
    b.ForEachFieldBit([&](std::uint8_t, const std::string&) { return ++calls < 2; });
    EXPECT_EQ(calls, 2);
    calls = 0;
    b.ForEachControlBit([&](std::uint8_t) { return ++calls < 1; });
    EXPECT_EQ(calls, 1);
    std::vector<std::string> tags;
    SetBits(b, {98});
    FieldWalk(b, &tags);
    EXPECT_EQ(tags, std::vector<std::string>{"[InsertRtf_Tmp]"});
}

TEST(FieldBits, TagsFollowTheirRule)
{
    ASSERT_EQ(PlaceholderTags.size(), 99u);
    EXPECT_EQ(PlaceholderTags[0], "[UserFullName]");
    EXPECT_EQ(PlaceholderTags[7], "[UserDateOfBirth]");
    EXPECT_EQ(PlaceholderTags[46], "[ShResAddrZip]");
    EXPECT_EQ(PlaceholderTags[64], "[TmpLongString]");
    EXPECT_EQ(PlaceholderTags[92], "[CreditRptAgencyCityStZip]");
    EXPECT_EQ(PlaceholderTags[93], "[InsertRtf_ChargeDateAmount]");
    for (const std::string& t : PlaceholderTags) {
        EXPECT_LE(t.size(), 39u);
        EXPECT_EQ(t.front(), '[');
        EXPECT_EQ(t.back(), ']');
    }
    EXPECT_EQ(TFieldBits::GetLetterheadTag(), "[Letterhead]");
}

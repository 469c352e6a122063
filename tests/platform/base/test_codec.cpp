/*
 * Checks that text survives the trip between code page bytes and QString, that case folding
 * touches ASCII letters alone, and that exceptions carry their details.
 */
#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"

#include <gtest/gtest.h>

TEST(Codec, RoundTripsEveryByteOfTheCodePage)
{
    std::string all;
    // Starts at 1, so the zero byte is not covered.
    for (int c = 1; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    EXPECT_EQ(vcl::FromQ(vcl::ToQ(all)), all);
}

TEST(Codec, MapsTheHighRangeAndReplacesWhatItCannotHold)
{
    EXPECT_EQ(vcl::ToQ("\x80\x93\xE9"), QString::fromUtf8("\u20AC\u201C\u00E9"));
    // U+4E2D has no place in the code page and comes back as a question mark.
    EXPECT_EQ(vcl::FromQ(QString::fromUtf8("\u20AC\u2014x\u4E2D")), "\x80\x97x?");
}

TEST(Codec, UpperCasesOnlyAsciiLetters)
{
    EXPECT_EQ(vcl::UpperAZ("m&dprenup2 \xE9\xFF"), "M&DPRENUP2 \xE9\xFF");
    EXPECT_TRUE(vcl::SameTextAZ("zovuzozer", "ZOVUZOZER"));
    EXPECT_FALSE(vcl::SameTextAZ("\xE9", "\xC9"));
}

TEST(Exceptions, CarryMessageClassAndAddress)
{
    try {
        throw EInOutError("File not found");
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "File not found");
        EXPECT_STREQ(e.ClassName(), "EInOutError");
        EXPECT_NE(e.ExceptAddr(), 0u);
    }
    EXPECT_THROW(vcl::Abort(), EAbort);
}

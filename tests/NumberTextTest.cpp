/*
 * Tests readNumber and readInteger, which read a whole string into an optional double or int.
 * Surrounding spaces and a leading plus or minus sign are accepted; any other stray character, a
 * bare exponent marker, hex or a comma as decimal mark gives no value. readNumber turns exponents
 * beyond a double's range into signed infinity or zero, and reads inf and nan. readInteger takes
 * only digits and rejects values outside the int range instead of wrapping them.
 */
#include "processor/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using vantles::readInteger;
using vantles::readNumber;

TEST (NumberText, ReadsDecimalNumbers)
{
    constexpr auto infinity = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* text;
        double expected;
    };

    const Case cases[] = {
        { "-6", -6.0 },        { "20000.0", 20000.0 },    { "0.25", 0.25 },       { "1.0e-5", 1.0e-5 },
        { "+3", 3.0 },         { " 12 ", 12.0 },          { ".5", 0.5 },          { "5.", 5.0 },
        { "1e40", 1.0e40 },    { "-0", -0.0 },            { "inf", infinity },    { "-inf", -infinity },
        // Exponents beyond a double's range; JUCE's own reader wraps the first to 10.
        { "1e4294967297", infinity }, { "-1e4294967297", -infinity }, { "1e400", infinity },
        { "1e-4294967297", 0.0 },     { "1e-400", 0.0 },              { "100000e-400", 0.0 },
        { "0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "0000000000000000000000000000001", 0.0 },
        { "0.001e400", infinity },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto value = readNumber (c.text);
        ASSERT_TRUE (value.has_value());
        EXPECT_EQ (*value, c.expected);
        // EXPECT_EQ treats -0 and 0 as equal, so the sign is compared on its own.
        EXPECT_EQ (std::signbit (*value), std::signbit (c.expected));
    }

    // nan equals nothing, so it is checked with isnan instead of in the table.
    ASSERT_TRUE (readNumber ("nan").has_value());
    EXPECT_TRUE (std::isnan (*readNumber ("nan")));
}

TEST (NumberText, TextThatIsNoNumberGivesNothing)
{
    // Every one of these must give no value, including the empty string and a lone point.
    for (const auto* text : { "", " ", "abc", "12abc", "1e", "--1", "+-1", "- 1", "0x10", "1,5", "1 2", "e5", "." })
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (readNumber (text).has_value());
    }
}

TEST (NumberText, ReadsIntegersWithinRange)
{
    struct Case
    {
        const char* text;
        bool valid;
        int expected;
    };

    // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int; 4294967370 exceeds 2^32 by 74, so a reader that wrapped would give 74.
    const Case cases[] = {
        { "74", true, 74 },   { "-1", true, -1 },   { "+3", true, 3 }, { " 0 ", true, 0 }, { "007", true, 7 },
        { "2147483647", true, 2147483647 },         { "-2147483648", true, -2147483647 - 1 },
        { "2147483648", false, 0 },                 { "-2147483649", false, 0 },  { "4294967370", false, 0 },
        { "", false, 0 },     { "abc", false, 0 },  { "1.5", false, 0 },          { "12abc", false, 0 },
        { "1e2", false, 0 },  { "--1", false, 0 },  { "- 1", false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto value = readInteger (c.text);
        // ASSERT stops the case before an empty optional could be read below.
        ASSERT_EQ (value.has_value(), c.valid);

        if (c.valid)
        {
            EXPECT_EQ (*value, c.expected);
        }
    }
}

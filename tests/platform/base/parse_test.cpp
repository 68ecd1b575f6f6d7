/*
 * Pins which texts the number parsers accept and that everything else gives an empty optional
 * instead of a partial or clamped value. Tables drive the float, double and int parsers, with
 * separate checks at the limits of each type. The last test switches the process-wide locale and
 * has to put it back, or later tests would run under it.
 */
#include "platform/base/parse.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <locale>
#include <optional>
#include <string>

namespace vtr {
namespace {

struct FloatCase {
    const char* text;
    // Empty means the text must be refused by both the float and the double parser.
    std::optional<double> expected;
};

// Blanks around the number and one leading sign are accepted, but the rest must be consumed
// entirely: "1.0abc" and "1 2" fail although they begin with a number.
const FloatCase kFloatCases[] = {
    {"1", 1.0},
    {"1.5", 1.5},
    {"-0.25", -0.25},
    {"+2.5", 2.5},
    {"  3.0\t", 3.0},
    {"\r\n4\n", 4.0},
    {".5", 0.5},
    {"1e3", 1000.0},
    {"1E-2", 0.01},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"+-1", std::nullopt},
    {"++1", std::nullopt},
    {"1,5", std::nullopt},
    {"1.0abc", std::nullopt},
    {"1 2", std::nullopt},
    {"nan", std::nullopt},
    {"NaN", std::nullopt},
    {"inf", std::nullopt},
    {"-infinity", std::nullopt},
    {"0x10", std::nullopt},
    {"1e999", std::nullopt},
};

TEST(ParseFloatTest, Table) {
    for (const FloatCase& c : kFloatCases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        const std::optional<float> f = ParseFloat(c.text);
        const std::optional<double> d = ParseDouble(c.text);
        // These are ASSERTs because the dereferences below need a value to be there.
        ASSERT_EQ(f.has_value(), c.expected.has_value());
        ASSERT_EQ(d.has_value(), c.expected.has_value());
        if (c.expected) {
            // The expected double is narrowed here, so 0.01 is compared with the nearest float and
            // not with the double.
            EXPECT_EQ(*f, static_cast<float>(*c.expected));
            EXPECT_EQ(*d, *c.expected);
        }
    }
}

TEST(ParseFloatTest, FloatRangeIsTheFloatsOwn) {
    EXPECT_FALSE(ParseFloat("1e39"));  // beyond FLT_MAX, fine as a double
    EXPECT_TRUE(ParseDouble("1e39"));
    EXPECT_EQ(ParseFloat("0.84"), 0.84f);
}

TEST(ParseIntTest, Table) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    // One past INT_MAX is refused, not wrapped or clamped, and so is text with a point or exponent
    // even when its value is whole, as in "1.0" and "1e3".
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"+7", 7},
        {"-13", -13},
        {" 12 ", 12},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"12abc", std::nullopt},
        {"1,000", std::nullopt},
        {"0x1F", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(ParseInt(c.text), c.expected);
    }
    EXPECT_EQ(ParseInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_FALSE(ParseInt64("9223372036854775808"));
}

// A player's system set to a comma-decimal language must read our files the same way.
TEST(ParseFloatTest, CommaDecimalLocaleChangesNothing) {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};
    const char* chosen = nullptr;
    for (const char* name : names) {
        // setlocale returns null for a locale that is not installed, so the first available name
        // wins.
        if (std::setlocale(LC_NUMERIC, name)) {
            chosen = name;
            break;
        }
    }
    if (!chosen) GTEST_SKIP() << "no comma-decimal locale installed";
    // Installing a named global C++ locale sets the C locale too, so parsing through either
    // library would meet the decimal comma.
    const std::locale previous = std::locale::global(std::locale(chosen));
    EXPECT_EQ(ParseFloat("1.5"), 1.5f);
    EXPECT_FALSE(ParseFloat("1,5"));
    EXPECT_EQ(ParseDouble("-2.25"), -2.25);
    std::locale::global(previous);
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace vtr

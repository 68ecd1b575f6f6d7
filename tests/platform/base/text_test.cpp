/*
 * Pins the exact text produced for numbers and the rules for trimming, case, ordering, UTF-8 and
 * clock values. Most tests are tables whose rows sit where a rule changes: halves, signs, type
 * limits, NaN and infinities. One test feeds the float text back through ParseFloat, so writer and
 * parser have to agree.
 */
#include "platform/base/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "platform/base/parse.h"

namespace vtr {
namespace {

TEST(FloatTextTest, Table) {
    struct Case {
        float value;
        const char* text;
    };
    // Negative zero loses its sign. Plain digits still serve at 0.00001, while 0.000001 switches
    // to an exponent with a sign and at least two digits.
    const Case cases[] = {
        {1.0f, "1"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-3.0f, "-3"},
        {0.84f, "0.84"},
        {2.5f, "2.5"},
        {100000.0f, "100000"},
        {-0.1f, "-0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {1e-5f, "0.00001"},
        {1e20f, "1E+20"},
        {1e-6f, "1E-06"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatText(c.value), c.text);
    }
}

TEST(FloatTextTest, ReadsBackExactly) {
    // The set includes the largest float and the smallest normal one, where a lost digit or a
    // rounding up would not read back.
    for (const float value :
         {0.84f, 1.0f / 3.0f, 123456.79f, 3.4028235e38f, 1.17549435e-38f, -7.5e-3f, 1e20f}) {
        const std::string text = FloatText(value);
        SCOPED_TRACE(text);
        const std::optional<float> back = ParseFloat(text);
        ASSERT_TRUE(back.has_value());
        // The comparison is exact on purpose: the text must carry enough digits to identify this
        // one float.
        EXPECT_EQ(*back, value);
    }
}

TEST(FormatFixedTest, Table) {
    struct Case {
        double value;
        const char* fixed0;
        const char* fixed00;
    };
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, and a result of zero has no
    // minus. The 00 form pads to two digits without counting the sign and never cuts: -5 gives
    // -05, 99.5 gives 100. Values beyond int stop at its limits. Adding 0.5 to 0.49999997 in float
    // arithmetic would round up to 1, so that row guards the precision.
    const Case cases[] = {
        {0.0, "0", "00"},
        {5.0, "5", "05"},
        {12.5, "13", "13"},
        {2.5, "3", "03"},
        {-2.5, "-3", "-03"},
        {-0.4, "0", "00"},
        {0.49999997, "0", "00"},
        {99.5, "100", "100"},
        {-5.0, "-5", "-05"},
        {1e12, "2147483647", "2147483647"},
        {-1e12, "-2147483648", "-2147483648"},
        {std::numeric_limits<double>::infinity(), "2147483647", "2147483647"},
        {std::numeric_limits<double>::quiet_NaN(), "0", "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatFixed0(c.value), c.fixed0);
        EXPECT_EQ(FormatFixed00(c.value), c.fixed00);
    }
}

TEST(FormatThousandsTest, Table) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // The magnitude of INT64_MIN does not fit in int64_t, so simply negating it would overflow.
    // The sign does not count towards a group: -999 gets no comma.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {-999, "-999"},
        {100000, "100,000"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
        {INT64_MAX, "9,223,372,036,854,775,807"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatThousands(c.value), c.text);
}

TEST(TextTest, TrimAndCase) {
    EXPECT_EQ(TrimBlanks(" \t\r\n name \v\f"), "name");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks("a b"), "a b");
    EXPECT_EQ(ToUpper("Wrong way! \xC3\xA9"), "WRONG WAY! \xC3\xA9");  // non-ASCII bytes untouched
    EXPECT_EQ(ToLower("KMH"), "kmh");
}

TEST(TextTest, CompareText) {
    // Case is ignored first: by plain byte order "abc" would come after "ABD", since 'a' is 97 and
    // 'A' is 65.
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareText("b", "A"), 0);
    EXPECT_LT(CompareText("ABC", "abc"), 0);  // equal ignoring case: ordinal decides
    EXPECT_EQ(CompareText("same", "same"), 0);
    EXPECT_LT(CompareText("ab", "abc"), 0);
    // Bytes must compare as unsigned; as a signed char 0xC3 is negative and would sort before 'Z'.
    EXPECT_LT(CompareText("Zed", "\xC3\xA9"), 0);  // bytes above ASCII sort after
}

TEST(TextTest, Utf8Validity) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    // Covers sequences of two, three and four bytes in one text.
    EXPECT_TRUE(IsValidUtf8("J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x8F\x81"));
    EXPECT_FALSE(IsValidUtf8("\xFF"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong '/'
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));          // cut short
}

TEST(MinutesSecondsTest, Table) {
    struct Case {
        double seconds;
        int minutes, secs, hundredths;
    };
    // The time is rounded to milliseconds, then cut to hundredths. 65.05 becomes 65050 ms and
    // shows 5 hundredths, where cutting the raw double would show 4; 12.996 becomes 12996 ms and
    // shows 99, not 13 seconds. Negative times and NaN give zero, and from 100 minutes on the
    // clock stays at 99:59.99.
    const Case cases[] = {
        {0.0, 0, 0, 0},
        {65.05, 1, 5, 5},  // 65.05 is 65.0499999... as a double
        {12.996, 0, 12, 99},
        {59.999, 0, 59, 99},
        {59.9996, 1, 0, 0},  // rounds to the millisecond first
        {3725.5, 62, 5, 50},
        {-3.0, 0, 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0},
        {-std::numeric_limits<double>::infinity(), 0, 0, 0},
        {std::numeric_limits<double>::infinity(), 99, 59, 99},
        {1e300, 99, 59, 99},
        {6000.0, 99, 59, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const ClockParts parts = MinutesSeconds(c.seconds);
        EXPECT_EQ(parts.minutes, c.minutes);
        EXPECT_EQ(parts.seconds, c.secs);
        EXPECT_EQ(parts.hundredths, c.hundredths);
    }
}

}  // namespace
}  // namespace vtr

#include "platform/base/error.h"

#include <gtest/gtest.h>

#include <string>

namespace vtr {

// Outside the anonymous namespace: only exported functions have names in a trace.
[[gnu::noinline]] void ThrowFromHelper() {
    throw Error("Text resource \"ai_names\" not found");
}

namespace {

TEST(ErrorTest, CarriesMessageInnerAndTrace) {
    try {
        ThrowFromHelper();
        FAIL() << "no throw";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Text resource \"ai_names\" not found");
        EXPECT_EQ(error.Inner(), "");
        // The throwing function is named, demangled.
        EXPECT_NE(error.Trace().find("ThrowFromHelper"), std::string::npos) << error.Trace();
        EXPECT_EQ(error.Trace().find("_Z"), std::string::npos) << error.Trace();
        // The trace starts at the throw, not inside the error's own machinery.
        EXPECT_EQ(error.Trace().find("Error::Error"), std::string::npos) << error.Trace();
        EXPECT_EQ(error.Trace().find("CaptureStackTrace"), std::string::npos) << error.Trace();
    }
}

TEST(ErrorTest, WrapsAnInnerFailure) {
    const std::runtime_error inner("parse error at line 1");
    const Error outer("names file unreadable", inner);
    EXPECT_EQ(outer.Inner(), "parse error at line 1");
    const Error plain("x", "y");
    EXPECT_EQ(plain.Inner(), "y");
    // Catchable as the standard type.
    EXPECT_THROW(throw Error("z"), std::runtime_error);
}

}  // namespace
}  // namespace vtr

#include "platform/base/debug.h"

#include <gtest/gtest.h>

namespace vtr {
namespace {

// Under a debugger this stops, as it should; in a normal test run it must return.
TEST(DebugTest, BreakWithoutDebuggerReturns) {
    if (Debug::DebuggerAttached()) GTEST_SKIP() << "running under a tracer";
    Debug::Break();
    Debug::SetBreaksEnabled(false);
    EXPECT_FALSE(Debug::BreaksEnabled());
    Debug::Break();
    Debug::SetBreaksEnabled(true);
    SUCCEED();
}

}  // namespace
}  // namespace vtr

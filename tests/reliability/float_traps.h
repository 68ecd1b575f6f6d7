#pragma once
// Traps invalid floating-point operations (0/0, ∞ − ∞, √−1, an ordered comparison with NaN) and
// divisions by zero while they are on: the offending instruction raises SIGFPE instead of
// quietly producing NaN or infinity, so a test fails at the line that made the bad number rather
// than steps later where it shows. For the test harness only; the game itself never traps.
//
// On a trap, the handler prints one line naming what the test was doing (SetFloatTrapContext) and hands the
// signal to the handler that was there before (the sanitizer's, which prints the stack), or to the
// default action, which ends the process.

#include <string_view>

namespace vtr::test {

// Traps on and off, for a window that opens in one step callback and closes in a later one.
// Nested calls count: the traps go off with the last Off.
void FloatTrapsOn();
void FloatTrapsOff();

// What the test is doing, printed when a trap fires. Copied into a fixed buffer (longer texts are
// cut), so setting it allocates nothing.
void SetFloatTrapContext(std::string_view text);

}  // namespace vtr::test

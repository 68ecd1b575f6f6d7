#include "tests/reliability/float_traps.h"

#include <execinfo.h>
#include <fenv.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace vtr::test {
namespace {

constexpr int kTrapped = FE_INVALID | FE_DIVBYZERO;

char context[256] = "";
int depth = 0;
struct sigaction previous {};
bool handlerInstalled = false;

void Write(const char* text) {
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
}

// Only async-signal-safe calls here (backtrace aside, which is safe once loaded). Returning re-runs
// the faulting instruction, which traps again and now reaches the handler that was there before
// (the sanitizer's, which prints the stack) or the default action, which ends the run.
void OnTrap(int) {
    Write("floating-point trap (invalid operation or division by zero) while: ");
    Write(context);
    Write("\n");
    if (previous.sa_handler == SIG_DFL || previous.sa_handler == SIG_IGN) {
        void* frames[64];
        backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
        previous.sa_handler = SIG_DFL;  // an ignored trap would re-run the instruction for ever
    }
    ::sigaction(SIGFPE, &previous, nullptr);
}

void InstallHandler() {
    if (handlerInstalled) return;
    // The first backtrace loads the unwinder, which allocates: do it here, not in the handler.
    void* frame[1];
    backtrace(frame, 1);
    struct sigaction action {};
    action.sa_handler = OnTrap;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGFPE, &action, &previous);
    handlerInstalled = true;
}

}  // namespace

void FloatTrapsOn() {
    if (depth++ > 0) return;
    InstallHandler();
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(kTrapped);
}

void FloatTrapsOff() {
    if (depth == 0 || --depth > 0) return;
    fedisableexcept(kTrapped);
    feclearexcept(FE_ALL_EXCEPT);
}

void SetFloatTrapContext(std::string_view text) {
    const size_t length = std::min(text.size(), sizeof context - 1);
    std::memcpy(context, text.data(), length);
    context[length] = '\0';
}

}  // namespace vtr::test

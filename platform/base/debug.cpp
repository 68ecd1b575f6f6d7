#include "platform/base/debug.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <string>

namespace vtr::Debug {
namespace {
std::atomic<bool> breaksEnabled{true};
}

void SetBreaksEnabled(bool enabled) {
    breaksEnabled = enabled;
}
bool BreaksEnabled() {
    return breaksEnabled;
}

bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    constexpr std::string_view kField = "TracerPid:";
    while (std::getline(status, line)) {
        if (line.compare(0, kField.size(), kField) != 0) continue;
        for (std::size_t i = kField.size(); i < line.size(); ++i) {
            if (line[i] >= '1' && line[i] <= '9') return true;
        }
        return false;
    }
    return false;
}

void Break() {
    if (!breaksEnabled || !DebuggerAttached()) return;
    // A tracer sees the signal even while the process ignores it: a debugger stops here, while a
    // tracer that passes signals on (strace) hands back a signal that does nothing.
    struct sigaction ignore = {};
    struct sigaction previous = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTRAP, &ignore, &previous);
    std::raise(SIGTRAP);
    sigaction(SIGTRAP, &previous, nullptr);
}

}  // namespace vtr::Debug

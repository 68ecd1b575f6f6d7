#include "platform/runtime/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#define BACKWARD_HAS_DW 1
#include <backward.hpp>

#include "platform/base/log.h"
#include "platform/runtime/version.h"

namespace vtr::CrashReport {
namespace {

// A report that no start has named yet: made by the handler, removed by the next start.
constexpr const char* kUnannouncedName = "last-crash.unannounced";

constexpr std::array<int, 5> kFatalSignals{SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr int kMostFrames = 64;

// Everything the handler touches is ready before a crash: paths as C strings, the log's own
// descriptor (opened for appending beside the log's buffered stream, which flushes every line).
struct HandlerState {
    char reportPath[4096] = {};
    char unannouncedPath[4096] = {};
    int logFd = -1;
};
HandlerState gState;
volatile sig_atomic_t gHandling = 0;
volatile sig_atomic_t gFirstSignal = 0;  // the fault being reported

// The handler's own stack, so that a stack overflow can still be reported.
alignas(16) char gAlternateStack[256 * 1024];

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGABRT:
            return "SIGABRT (aborted)";
        case SIGFPE:
            return "SIGFPE (arithmetic fault)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGBUS:
            return "SIGBUS (bus error)";
    }
    return "a fatal signal";
}

// Async-signal-safe writing: write(2) and hand-made number formatting only.
void WriteText(int fd, const char* text) {
    if (fd < 0) return;
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0) return;
        text += written;
        left -= static_cast<size_t>(written);
    }
}

void WriteHex(int fd, uintptr_t value) {
    char text[2 + 2 * sizeof value + 1];
    char* end = text + sizeof text - 1;
    *end = '\0';
    char* p = end;
    do {
        *--p = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    *--p = 'x';
    *--p = '0';
    WriteText(fd, p);
}

// Appends what the report file holds so far to the log.
void CopyReportToLog() {
    if (gState.logFd < 0) return;
    const int in = ::open(gState.reportPath, O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(in, buffer, sizeof buffer)) > 0) {
        if (::write(gState.logFd, buffer, static_cast<size_t>(got)) != got) break;
    }
    ::close(in);
}

// Function, source file and line of every frame; allocates, so it comes after the safe part.
void WriteSymbolisedTrace(int fd, void* context, void* faultAddress) {
    backward::StackTrace trace;
    trace.load_here(kMostFrames, context, faultAddress);
    const int copy = ::dup(fd);
    if (copy < 0) return;
    std::FILE* out = ::fdopen(copy, "w");
    if (out == nullptr) {
        ::close(copy);
        return;
    }
    backward::Printer printer;
    printer.color_mode = backward::ColorMode::never;
    printer.address = true;
    printer.object = true;
    printer.snippet = false;
    printer.print(trace, out);
    std::fclose(out);
}

void Die(int signal) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    if (gHandling) {
        // A fault while reporting (symbolising allocates, and a signal sent from outside may have
        // come in the middle of an allocation): keep what the report has and end the way the first
        // fault would.
        CopyReportToLog();
        Die(gFirstSignal);
        return;
    }
    gHandling = 1;
    gFirstSignal = signal;

    const int report = ::open(gState.reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int flag = ::open(gState.unannouncedPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (flag >= 0) ::close(flag);

    WriteText(report, "Vantor Racing ");
    WriteText(report, kVersion);
    WriteText(report, " crashed: ");
    WriteText(report, SignalName(signal));
    if (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL) {
        WriteText(report, " at address ");
        WriteHex(report, reinterpret_cast<uintptr_t>(info->si_addr));
    }
    WriteText(report, "\nRaw frames:\n");
    void* frames[kMostFrames];
    const int count = ::backtrace(frames, kMostFrames);
    ::backtrace_symbols_fd(frames, count, report);
    WriteText(report, "Symbolised backtrace:\n");
    WriteSymbolisedTrace(report, context, info->si_addr);
    if (report >= 0) ::close(report);

    WriteText(gState.logFd, "error: ");
    CopyReportToLog();
    WriteText(STDERR_FILENO, "vantor: crashed; the report is in ");
    WriteText(STDERR_FILENO, gState.reportPath);
    WriteText(STDERR_FILENO, "\n");
    Die(signal);
}

void CopyPath(char (&to)[4096], const std::filesystem::path& from) {
    const std::string text = from.string();
    const size_t length = std::min(text.size(), sizeof to - 1);
    std::memcpy(to, text.data(), length);
    to[length] = '\0';
}

}  // namespace

std::filesystem::path FileIn(const std::filesystem::path& stateDir) {
    return stateDir / kFileName;
}

void Install(const std::filesystem::path& stateDir, const std::filesystem::path& logFile) {
    CopyPath(gState.reportPath, FileIn(stateDir));
    CopyPath(gState.unannouncedPath, stateDir / kUnannouncedName);
    if (gState.logFd >= 0) ::close(gState.logFd);
    gState.logFd = logFile.empty() ? -1 : ::open(logFile.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);

    // backtrace() loads its unwinder on first use, which allocates: do that now, not in the handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);

    stack_t alternate{};
    alternate.ss_sp = gAlternateStack;
    alternate.ss_size = sizeof gAlternateStack;
    ::sigaltstack(&alternate, nullptr);

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals) ::sigaction(signal, &action, nullptr);
}

bool AnnouncePrevious(const std::filesystem::path& stateDir) {
    std::error_code error;
    const std::filesystem::path unannounced = stateDir / kUnannouncedName;
    if (!std::filesystem::exists(unannounced, error)) return false;
    std::filesystem::remove(unannounced, error);
    Log::Warning("The last run crashed; its report is in " + FileIn(stateDir).string());
    return true;
}

}  // namespace vtr::CrashReport

/*
 * Turns a failed check into a printed message and an abort, and passes inputs to readers as files
 * in one temporary folder. The folder is made by the first ProcessDir() call and kept in a
 * function-local static, so later calls return the same path.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/base/debug.h"
#include "platform/io/resources.h"

namespace vtr::fuzz {
namespace {

std::filesystem::path MakeProcessDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-fuzz-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so afterwards pattern holds the real folder's path.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "fuzz: cannot create a folder from %s\n", pattern.c_str());
        std::abort();
    }
    return pattern;
}

// Removes the folder at normal exit; a crashing run leaves it for a look.
struct ProcessDirHolder {
    std::filesystem::path dir = MakeProcessDir();
    ~ProcessDirHolder() {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, which matters inside
        // a destructor.
        std::filesystem::remove_all(dir, ignored);
    }
};

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Fail(const char* file, int line, const char* condition, const std::string& detail) {
    std::fprintf(stderr, "%s:%d: expectation failed: %s\n%s\n", file, line, condition, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

const std::filesystem::path& ProcessDir() {
    static const ProcessDirHolder holder;
    return holder.dir;
}

void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // Tested after close() because buffered bytes may only reach the disk there, so a late write
    // error still counts.
    if (!out) Fail(__FILE__, __LINE__, "out", "cannot write " + file.string());
}

void WriteResourceInput(std::string_view fileName, const std::uint8_t* data, std::size_t size) {
    // The static's initialiser runs once per process; later calls only write the file and don't
    // set the root again.
    static const bool prepared = [] {
        Resources::SetRoot(ProcessDir());
        Debug::SetBreaksEnabled(false);
        return true;
    }();
    (void)prepared;
    WriteFile(ProcessDir() / fileName, Text(data, size));
}

std::string Lines(const Log::Capture& log) {
    // One captured warning "x" gives "1 log line(s)", then "  [warning] x" on the next line; an
    // empty capture still gives "0 log line(s)".
    std::string text = std::to_string(log.Entries().size()) + " log line(s)";
    for (const LogEntry& entry : log.Entries()) {
        text += "\n  [";
        text += LevelName(entry.level);
        text += "] ";
        text += entry.text;
    }
    return text;
}

}  // namespace vtr::fuzz

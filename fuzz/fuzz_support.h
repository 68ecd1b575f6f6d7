#pragma once
// What every fuzz target shares: a failed expectation aborts with a message (libFuzzer then keeps
// the input as a crasher; the replay test fails), a private folder per process, and a printout
// of captured log lines for those messages.
//
// Each target defines LLVMFuzzerTestOneInput. libFuzzer calls it once per input in one process;
// the replay driver of the normal build (tests/fuzz/replay_main.cpp) calls it once per file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace vtr::fuzz {

[[noreturn]] void Fail(const char* file, int line, const char* condition, const std::string& detail);

// An expectation of the reader under test; DETAIL is built only when it fails.
#define VTR_FUZZ_EXPECT(condition, detail)                                             \
    do {                                                                               \
        if (!(condition)) ::vtr::fuzz::Fail(__FILE__, __LINE__, #condition, (detail)); \
    } while (false)

// The input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A fresh folder of this process, removed when the process exits.
const std::filesystem::path& ProcessDir();

// Replaces FILE with exactly TEXT.
void WriteFile(const std::filesystem::path& file, std::string_view text);

// Writes the input as FILE_NAME into ProcessDir(), which the first call makes the resource root
// with debug breaks off (a reader's assertion then logs instead of stopping the run).
void WriteResourceInput(std::string_view fileName, const std::uint8_t* data, std::size_t size);

// The captured lines, one per line of the result, with their levels: for failure messages.
std::string Lines(const Log::Capture& log);

}  // namespace vtr::fuzz

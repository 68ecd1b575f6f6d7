#include "platform/base/error.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace vtr {
namespace {

// backtrace_symbols gives "binary(mangled+0x1f) [0x55d0...]"; this prints
// "name+0x1f in binary [0x55d0...]" with the name demangled when it can be. Only exported
// functions have names (the build links with -rdynamic); others show as "binary(+0x...)".
std::string DescribeFrame(std::string_view symbol) {
    const std::size_t open = symbol.find('(');
    const std::size_t plus = symbol.find('+', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || plus == std::string_view::npos || plus == open + 1) {
        return std::string(symbol);
    }
    const std::string mangled(symbol.substr(open + 1, plus - open - 1));
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    const std::string name = status == 0 && demangled ? std::string(demangled.get()) : mangled;
    const std::size_t close = symbol.find(')', plus);
    if (close == std::string_view::npos) return std::string(symbol);
    return name + std::string(symbol.substr(plus, close - plus)) + " in " +
           std::string(symbol.substr(0, open)) + std::string(symbol.substr(close + 1));
}

}  // namespace

std::string CaptureStackTrace(int skip) {
    constexpr int kMaxFrames = 64;
    void* addresses[kMaxFrames];
    const int count = backtrace(addresses, kMaxFrames);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(addresses, count), std::free);
    std::string trace;
    if (!symbols) return trace;
    std::vector<std::string> frames;
    frames.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) frames.push_back(DescribeFrame(symbols.get()[i]));
    // The trace starts after the capture and the error's constructors (how many frames they take
    // depends on inlining, and a sanitizer adds its own in front), recognised by name.
    std::size_t first = 1;
    for (std::size_t i = 0; i < frames.size() && i < 8; ++i) {
        const bool own = frames[i].find("vtr::CaptureStackTrace") != std::string::npos ||
                         frames[i].find("vtr::Error::Error") != std::string::npos;
        if (own) {
            first = i + 1;
        } else if (first > 1) {
            break;
        }
    }
    for (std::size_t i = first + static_cast<std::size_t>(std::max(skip, 0)); i < frames.size(); ++i) {
        trace += "  at ";
        trace += frames[i];
        trace += '\n';
    }
    return trace;
}

Error::Error(const std::string& message, std::string inner)
    : std::runtime_error(message), inner_(std::move(inner)), trace_(CaptureStackTrace()) {}

Error::Error(const std::string& message, const std::exception& inner)
    : Error(message, std::string(inner.what())) {}

}  // namespace vtr

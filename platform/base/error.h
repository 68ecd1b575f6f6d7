#pragma once
// The engine's exception type for failures that a caller reports and survives (a text resource
// that cannot be read, a wrong call order). It carries the failure's own message, the text of the
// failure that caused it (empty when none) and the stack trace taken where it was thrown.

#include <exception>
#include <stdexcept>
#include <string>

namespace vtr {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::string inner = {});
    // Wraps a caught failure: its what() becomes the inner text.
    Error(const std::string& message, const std::exception& inner);

    const std::string& Inner() const noexcept { return inner_; }
    // One frame per line, innermost first, names demangled where possible.
    const std::string& Trace() const noexcept { return trace_; }

private:
    std::string inner_;
    std::string trace_;
};

// The stack trace of the caller, one frame per line; SKIP drops that many more innermost frames.
std::string CaptureStackTrace(int skip = 0);

}  // namespace vtr

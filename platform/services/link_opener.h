#pragma once
// The system's "open link" facility. Only web links are opened: a link must start with "http://"
// or "https://" (scheme in any case), name a host, and consist of printable ASCII only (no
// blanks, no control characters; other characters are percent-encoded). Anything else is refused
// with one warning and nothing is started.

#include <string>
#include <string_view>

namespace vtr {

class ILinkOpener {
public:
    virtual ~ILinkOpener() = default;
    // True when LINK passed the check and was handed to the system's opener. The opener runs on
    // its own; this never waits for it.
    virtual bool OpenURL(std::string_view link) = 0;
};

// Why a link may not be opened; empty when it may. Logs nothing.
std::string LinkRefusal(std::string_view link);

}  // namespace vtr

#pragma once
// The desktop link opener. Links that pass LinkRefusal are handed to the system's opener program
// ("xdg-open") as its one argument: the program is started directly (posix_spawnp with an argument
// vector), never through a shell, with its input and output on /dev/null. The game never waits
// for it; Reap, called once per frame, collects openers that have exited.
//
// In record mode (headless runs, tests) accepted links are only recorded; no process starts.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/link_opener.h"

namespace vtr {

class DesktopLinkOpener : public ILinkOpener {
public:
    enum class Mode { Record, StartOpener };

    explicit DesktopLinkOpener(Mode mode, std::string program = "xdg-open");
    ~DesktopLinkOpener() override;
    DesktopLinkOpener(const DesktopLinkOpener&) = delete;
    DesktopLinkOpener& operator=(const DesktopLinkOpener&) = delete;

    bool OpenURL(std::string_view link) override;
    // Collects openers that have exited, without waiting; a failed one gives one warning.
    void Reap();

    // Every accepted link, in order (in both modes).
    const std::vector<std::string>& Opened() const { return opened_; }
    // Openers started and not yet collected.
    std::size_t Running() const { return children_.size(); }

private:
    Mode mode_;
    std::string program_;
    std::vector<std::string> opened_;
    std::vector<pid_t> children_;
};

}  // namespace vtr

#include "platform/services/desktop_link_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "platform/base/log.h"
#include "platform/services/detail/quoted.h"

extern char** environ;

namespace vtr {
namespace {

// posix_spawn attributes and file actions, released when the start is done.
class SpawnSetup {
public:
    SpawnSetup() {
        ok_ = posix_spawn_file_actions_init(&actions_) == 0;
        ok_ = posix_spawnattr_init(&attributes_) == 0 && ok_;
        // The opener's input and output go nowhere: a browser's chatter must not reach our log.
        ok_ = ok_ && posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0;
        ok_ = ok_ && posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0) == 0;
        ok_ = ok_ && posix_spawn_file_actions_adddup2(&actions_, 1, 2) == 0;
        // The game's signal mask and ignored signals are not the opener's business.
        sigset_t none;
        sigset_t defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        ok_ = ok_ && posix_spawnattr_setsigmask(&attributes_, &none) == 0;
        ok_ = ok_ && posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0;
        ok_ = ok_ &&
              posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool Ok() const { return ok_; }
    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
    bool ok_ = false;
};

}  // namespace

DesktopLinkOpener::DesktopLinkOpener(Mode mode, std::string program)
    : mode_(mode), program_(std::move(program)) {}

DesktopLinkOpener::~DesktopLinkOpener() {
    // Openers still running are left to finish on their own; the system collects them after us.
    Reap();
}

bool DesktopLinkOpener::OpenURL(std::string_view link) {
    const std::string refusal = LinkRefusal(link);
    if (!refusal.empty()) {
        Log::Warning("Link " + detail::Quoted(link) + " not opened: " + refusal);
        return false;
    }
    opened_.emplace_back(link);
    if (mode_ == Mode::Record) return true;

    SpawnSetup setup;
    if (!setup.Ok()) {
        Log::Warning("Link " + detail::Quoted(link) + " not opened: the opener could not be set up");
        return false;
    }
    std::string linkArgument(link);
    char* argv[] = {program_.data(), linkArgument.data(), nullptr};
    pid_t child = 0;
    const int error =
        posix_spawnp(&child, program_.c_str(), setup.Actions(), setup.Attributes(), argv, environ);
    if (error != 0) {
        Log::Warning("Link " + detail::Quoted(link) + " not opened: " + detail::Quoted(program_) +
                     " could not be started: " + std::strerror(error));
        return false;
    }
    children_.push_back(child);
    return true;
}

void DesktopLinkOpener::Reap() {
    std::erase_if(children_, [this](pid_t child) {
        int status = 0;
        const pid_t result = waitpid(child, &status, WNOHANG);
        if (result == 0) return false;  // still running
        if (result == child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            Log::Warning("The link opener " + detail::Quoted(program_) + " failed (" +
                         (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                            : std::string("ended by a signal")) +
                         ")");
        }
        // Exited, or no longer our child to wait for (ECHILD): either way it is gone.
        return true;
    });
}

}  // namespace vtr

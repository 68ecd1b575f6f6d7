/*
 * Works out the folders for configuration, data, state and resources, and creates the first three
 * on demand. Each getter looks first at a shared set of overrides, where an empty path means none,
 * and otherwise computes its default again from the environment, so nothing is cached between
 * calls. The Ensure functions pass the getter's result to CreateDirectories, so an override has to
 * be set before the folder it replaces is created.
 */
#include "platform/io/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "platform/base/log.h"

namespace vtr::Paths {
namespace {

struct Overrides {
    std::filesystem::path config, data, state, resources;
};

// The overrides are built on the first call, so code that runs during static initialisation can
// use them too.
Overrides& State() {
    static Overrides overrides;
    return overrides;
}

// A HOME that is unset, empty or relative is passed over for the user database's entry, which has
// to be absolute as well.
std::filesystem::path HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/') {
        return entry->pw_dir;
    }
    // No home at all (a bare container): the current folder is all that is left.
    return std::filesystem::current_path();
}

// The XDG rule: only an absolute path in the variable counts.
std::filesystem::path XdgDir(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    const std::filesystem::path base =
        value && value[0] == '/' ? std::filesystem::path(value) : HomeDir() / fallbackUnderHome;
    return base / "vantor";
}

std::filesystem::path ExecutableDir() {
    // The error-code overload reports a failed read of the link without throwing; the empty path
    // then makes ResourcesDir skip the folder beside the executable.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::filesystem::path ConfigDir() {
    return State().config.empty() ? XdgDir("XDG_CONFIG_HOME", ".config") : State().config;
}

std::filesystem::path DataDir() {
    return State().data.empty() ? XdgDir("XDG_DATA_HOME", ".local/share") : State().data;
}

std::filesystem::path StateDir() {
    return State().state.empty() ? XdgDir("XDG_STATE_HOME", ".local/state") : State().state;
}

std::filesystem::path ResourcesDir() {
    if (!State().resources.empty()) return State().resources;
    const std::filesystem::path exeDir = ExecutableDir();
    std::error_code error;
    if (!exeDir.empty() && std::filesystem::is_directory(exeDir / "resources", error)) {
        return exeDir / "resources";
    }
    // If the current folder cannot be determined, the left side is empty and the result is the
    // relative path "resources".
    return std::filesystem::current_path(error) / "resources";
}

std::filesystem::path ScreenshotDir() {
    return DataDir() / "screenshots";
}

void SetConfigDir(const std::filesystem::path& dir) {
    State().config = dir;
}
void SetDataDir(const std::filesystem::path& dir) {
    State().data = dir;
}
void SetStateDir(const std::filesystem::path& dir) {
    State().state = dir;
}
void SetResourcesDir(const std::filesystem::path& dir) {
    State().resources = dir;
}
void ClearOverrides() {
    State() = Overrides();
}

bool CreateDirectories(const std::filesystem::path& dir, unsigned mode) {
    if (dir.empty()) return false;
    // Walk down from the root so that each missing level is made with MODE.
    std::filesystem::path current;
    // For "/a/b" the parts are "/", "a" and "b", so current becomes "/", "/a" and "/a/b" in turn;
    // levels that exist answer EEXIST and are passed over.
    for (const std::filesystem::path& part : dir) {
        current /= part;
        if (::mkdir(current.c_str(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST) continue;
        if (errno == EACCES || errno == EROFS) {
            // An existing level we may not write into (a parent of our folder) is fine.
            struct stat info {};
            if (::stat(current.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        }
        Log::Warning("Cannot create folder \"" + current.string() + "\": " + std::strerror(errno));
        return false;
    }
    // EEXIST is also the answer when a plain file has the name, so the loop alone does not prove
    // that DIR is a folder.
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        Log::Warning("\"" + dir.string() + "\" is not a folder");
        return false;
    }
    return true;
}

bool EnsureConfigDir() {
    return CreateDirectories(ConfigDir(), 0700);
}
bool EnsureDataDir() {
    return CreateDirectories(DataDir(), 0755);
}
bool EnsureStateDir() {
    return CreateDirectories(StateDir(), 0700);
}

}  // namespace vtr::Paths

#pragma once
// File-system hooks that fail from one chosen call on, like a device that breaks and stays
// broken, for the atomic-writer and settings tests. Writes
// go out at most 4 bytes at a time so that a failing write can strike half-way through a file.

#include <cerrno>
#include <cstddef>

#include "platform/io/atomic_file.h"

namespace vtr::testing {

enum class FaultCall { None, Open, Write, Fsync, Close, Rename };

struct Fault {
    FaultCall call = FaultCall::None;
    int nth = 1;  // the first call of that kind that fails, counting from 1; later ones fail too
    int error = EIO;
};

inline Fault activeFault;
inline int faultCallCounts[6] = {};

inline bool Strikes(FaultCall call) {
    if (activeFault.call != call) return false;
    if (++faultCallCounts[static_cast<int>(call)] < activeFault.nth) return false;
    errno = activeFault.error;
    return true;
}

inline FileSystemHooks FaultyHooks(const Fault& fault) {
    activeFault = fault;
    for (int& count : faultCallCounts) count = 0;
    FileSystemHooks hooks = RealFileSystemHooks();
    hooks.open = [](const char* path, int flags, mode_t mode) {
        return Strikes(FaultCall::Open) ? -1 : RealFileSystemHooks().open(path, flags, mode);
    };
    hooks.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
        if (Strikes(FaultCall::Write)) return -1;
        return RealFileSystemHooks().write(fd, data, size < 4 ? size : 4);
    };
    hooks.fsync = [](int fd) { return Strikes(FaultCall::Fsync) ? -1 : RealFileSystemHooks().fsync(fd); };
    hooks.close = [](int fd) {
        const int result = RealFileSystemHooks().close(fd);
        return Strikes(FaultCall::Close) ? -1 : result;
    };
    hooks.rename = [](const char* from, const char* to) {
        return Strikes(FaultCall::Rename) ? -1 : RealFileSystemHooks().rename(from, to);
    };
    return hooks;
}

}  // namespace vtr::testing

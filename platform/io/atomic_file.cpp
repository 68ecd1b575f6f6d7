/*
 * Replaces a file as a whole and reads it back with a fallback to its previous version. A write
 * goes to a temporary file named after the process id, which is flushed and closed; the present
 * file then becomes the backup, and a rename swaps the new one in. A read tries the file and then
 * its backup, letting a caller-supplied check judge the contents and moving a rejected file out of
 * the way. Writing, moving aside and tidying go through one process-wide table of system calls
 * that a scope object can swap; reading calls the system directly.
 */
#include "platform/io/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/base/log.h"

namespace vtr {
namespace {

// The entries must follow the field order of FileSystemHooks. rename and link have the same
// signature, so swapping them would still compile.
const FileSystemHooks kRealHooks = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
    [](int fd) { return ::fsync(fd); },
    [](int fd) { return ::close(fd); },
    [](const char* from, const char* to) { return ::rename(from, to); },
    [](const char* from, const char* to) { return ::link(from, to); },
    [](const char* path) { return ::unlink(path); },
};

// Shared by the whole process and not guarded by a lock, so hooks are to be swapped only while no
// other thread writes or tidies files.
const FileSystemHooks* currentHooks = &kRealHooks;

constexpr std::string_view kTempInfix = ".tmp.";

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// A bare name such as "a.json" has no parent path; "." stands in, because an empty path can be
// neither opened nor listed.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// lstat does not follow links, so a symbolic link counts as not regular even when it points to a
// regular file.
bool IsRegularFile(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// write() may take only part of the data: of 10 bytes it may take 4, and the next round offers the
// remaining 6. Empty contents succeed without a call. On failure errno holds the reason, which the
// caller reports.
bool WriteAll(const FileSystemHooks& fs, int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = fs.write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that makes no progress without an error is a full device.
            if (written == 0) errno = ENOSPC;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The writer's process id in NAME when NAME is exactly PREFIX followed by a decimal pid.
std::optional<pid_t> TempFileWriter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    // Demanding a first digit from 1 to 9 keeps out 0 and negative numbers, which kill() would
    // take for process groups. With the prefix "a.json.tmp.", the name "a.json.tmp.4711" gives
    // 4711, while "a.json.tmp.0", "a.json.tmp.-1" and "a.json.tmp.47x" give nothing.
    if (digits.empty() || digits.front() < '1' || digits.front() > '9') return std::nullopt;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return pid;
}

// Signal 0 delivers nothing and only tests whether the process can be signalled. EPERM means that
// it exists but belongs to another user, so it counts as running.
bool ProcessRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Keeps the current target as its backup: a hard link costs nothing and copies no bytes.
void KeepBackup(const FileSystemHooks& fs, const std::filesystem::path& target) {
    if (!IsRegularFile(target)) return;
    const std::filesystem::path backup = BackupPathFor(target);
    // link() refuses an existing name, so the old backup has to go first. If it cannot be removed
    // it stays as it is, and the caller's write goes on regardless.
    if (fs.unlink(backup.c_str()) != 0 && errno != ENOENT) return;
    // Both names now lead to the same file. The caller's rename later replaces only the target's
    // name, so the backup keeps the old contents.
    if (fs.link(target.c_str(), backup.c_str()) == 0) return;
    std::error_code error;
    std::filesystem::copy_file(target, backup, std::filesystem::copy_options::overwrite_existing, error);
    if (error) Log::Warning("Cannot keep a backup of \"" + target.string() + "\": " + error.message());
}

// Moves a rejected file to the first free "<name>.corrupt", "<name>.corrupt.1", ...; link() fails
// rather than replace an existing file, so no earlier corrupt copy is lost.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
    const FileSystemHooks& fs = CurrentFileSystemHooks();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::filesystem::path candidate =
            WithSuffix(path, attempt == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(attempt));
        if (fs.link(path.c_str(), candidate.c_str()) == 0) {
            // The new name exists before the old one goes, so the data has a name at every moment.
            fs.unlink(path.c_str());
            return candidate;
        }
        if (errno == EEXIST) continue;
        // No hard links here: rename, after checking the name is free.
        if (Exists(candidate)) continue;
        if (fs.rename(path.c_str(), candidate.c_str()) == 0) return candidate;
        return std::nullopt;
    }
    return std::nullopt;
}

// Missing and Unreadable leave the disk as it was; Rejected means that a move aside was tried.
enum class ReadOutcome { Accepted, Missing, Unreadable, Rejected };

struct Attempt {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::string contents;
    std::string what;  // how the file failed, for the log line
};

Attempt TryRead(const std::filesystem::path& path, const ContentCheck& accept, std::size_t maxBytes) {
    Attempt attempt;
    if (!Exists(path)) return attempt;
    std::string why;
    std::optional<std::string> contents = ReadWholeFile(path, maxBytes, &why);
    // This relies on the wording of ReadWholeFile's two size messages, so change them together.
    // After a successful read the text stays empty and the test is false.
    const bool tooLarge = why.starts_with("is larger");
    if (!contents && !tooLarge) {
        // The contents were never judged, so the file stays in place instead of being set aside as
        // damaged.
        attempt.outcome = ReadOutcome::Unreadable;
        attempt.what = "\"" + path.string() + "\" " + (why.empty() ? "cannot be read" : why);
        return attempt;
    }
    // A file too large to be ours is kept aside like a damaged one.
    if (tooLarge) {
        attempt.outcome = ReadOutcome::Rejected;
        const std::optional<std::filesystem::path> kept = MoveAside(path);
        attempt.what = "\"" + path.string() + "\" " + why +
                       (kept ? " (kept as \"" + kept->string() + "\")" : " (and could not be moved aside)");
        return attempt;
    }
    if (accept(*contents)) {
        attempt.outcome = ReadOutcome::Accepted;
        attempt.contents = std::move(*contents);
        return attempt;
    }
    attempt.outcome = ReadOutcome::Rejected;
    const std::optional<std::filesystem::path> kept = MoveAside(path);
    attempt.what = "\"" + path.string() + "\" is damaged" +
                   (kept ? " (kept as \"" + kept->string() + "\")" : " (and could not be moved aside)");
    return attempt;
}

}  // namespace

const FileSystemHooks& RealFileSystemHooks() {
    return kRealHooks;
}
const FileSystemHooks& CurrentFileSystemHooks() {
    return *currentHooks;
}

// Keeps its own copy of the hooks, so the argument need not outlive the constructor. Nested scopes
// must end in reverse order, since each one restores the table it found.
ScopedFileSystemHooks::ScopedFileSystemHooks(const FileSystemHooks& hooks)
    : previous_(currentHooks), hooks_(hooks) {
    currentHooks = &hooks_;
}

ScopedFileSystemHooks::~ScopedFileSystemHooks() {
    currentHooks = previous_;
}

std::filesystem::path BackupPathFor(const std::filesystem::path& path) {
    return WithSuffix(path, ".bak");
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents, mode_t mode) {
    const FileSystemHooks& fs = CurrentFileSystemHooks();
    // The suffix goes after the full path, which keeps the temporary file in the target's folder:
    // rename() cannot cross file systems. The process id keeps two processes writing the same path
    // apart.
    const std::filesystem::path temp = WithSuffix(path, std::string(kTempInfix) + std::to_string(::getpid()));
    const auto fail = [&](const char* step, bool removeTemp) {
        // Read errno before the unlink, which may overwrite it.
        const int error = errno;
        if (removeTemp) fs.unlink(temp.c_str());
        Log::Warning("Cannot write \"" + path.string() + "\": " + step + " failed: " + std::strerror(error));
        return false;
    };

    // O_TRUNC clears a leftover from an earlier process with the same id, and O_NOFOLLOW refuses a
    // symbolic link at that name. The mode counts only when the file is created, and the umask
    // applies to it.
    const int fd = fs.open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return fail("creating the temporary file", false);
    if (!WriteAll(fs, fd, contents)) {
        const int error = errno;
        fs.close(fd);
        errno = error;
        return fail("write", true);
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the
    // target's name on an incomplete file.
    if (fs.fsync(fd) != 0) {
        const int error = errno;
        fs.close(fd);
        errno = error;
        return fail("fsync", true);
    }
    if (fs.close(fd) != 0) return fail("close", true);

    KeepBackup(fs, path);
    if (fs.rename(temp.c_str(), path.c_str()) != 0) return fail("rename", true);

    // The rename is durable only once the folder itself is on disk.
    const int dirFd = fs.open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    // The temporary name no longer exists after the rename, so failures from here on have nothing
    // to remove.
    if (dirFd < 0) return fail("opening the folder for fsync", false);
    const bool synced = fs.fsync(dirFd) == 0;
    const int error = errno;
    fs.close(dirFd);
    errno = error;
    if (!synced)
        return fail("fsync of the folder (the new file is in place but may not survive a power cut)", false);
    RemoveStaleTempFiles(path);
    return true;
}

void RemoveStaleTempFiles(const std::filesystem::path& path) {
    // The prefix holds the full file name, so tidying for "a.json" leaves "a.json.bak.tmp.12" and
    // "b.json.tmp.12" alone.
    const std::string prefix = path.filename().string() + std::string(kTempInfix);
    const pid_t self = ::getpid();
    std::error_code error;
    for (std::filesystem::directory_iterator it(FolderOf(path), error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& candidate = it->path();
        const std::optional<pid_t> writer = TempFileWriter(candidate.filename().string(), prefix);
        if (!writer || !IsRegularFile(candidate)) continue;
        // Removal is tidying only: a file that stays costs disk space, never data.
        if (*writer == self || !ProcessRuns(*writer)) CurrentFileSystemHooks().unlink(candidate.c_str());
    }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                                         std::string* why) {
    auto fail = [why](std::string what) -> std::optional<std::string> {
        if (why != nullptr) *why = std::move(what);
        return std::nullopt;
    };
    // Non-blocking, so that a named pipe in the file's place cannot hold the open until a writer
    // comes; a regular file reads the same either way.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(errno == ENOENT ? "is missing" : "cannot be read");
    struct stat info {};
    // Examines the opened descriptor, not the path, so the check holds for the very file that is
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail("is not a regular file");
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        // The shift turns bytes into units of 1048576: a limit of 4194304 prints as 4 MB.
        return fail("is larger than " + std::to_string(maxBytes >> 20) + " MB (" +
                    std::to_string(info.st_size) + " bytes)");
    }
    std::string contents;
    // The size is only a hint for the allocation; the loop reads until end of file, whatever
    // length was reported.
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return fail("cannot be read");
        }
        if (got == 0) break;
        // A file growing while it is read is held to the same limit.
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
            ::close(fd);
            return fail("is larger than " + std::to_string(maxBytes >> 20) + " MB");
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return contents;
}

std::optional<FallbackRead> ReadFileWithFallback(const std::filesystem::path& path,
                                                 const ContentCheck& accept, std::size_t maxBytes) {
    RemoveStaleTempFiles(path);
    Attempt primary = TryRead(path, accept, maxBytes);
    if (primary.outcome == ReadOutcome::Accepted)
        return FallbackRead{std::move(primary.contents), FileSource::Primary};

    const std::filesystem::path backupPath = BackupPathFor(path);
    // By now a rejected primary has normally been moved aside. The next WriteFileAtomic then finds
    // no target to keep, so this backup is not replaced by damaged contents. An accepted backup is
    // returned but not copied back to the primary path.
    Attempt backup = TryRead(backupPath, accept, maxBytes);
    if (primary.outcome == ReadOutcome::Missing && backup.outcome == ReadOutcome::Missing)
        return std::nullopt;

    const std::string primaryWhat =
        primary.outcome == ReadOutcome::Missing ? "\"" + path.string() + "\" is missing" : primary.what;
    if (backup.outcome == ReadOutcome::Accepted) {
        Log::Warning(primaryWhat + "; using the backup \"" + backupPath.string() + "\"");
        return FallbackRead{std::move(backup.contents), FileSource::Backup};
    }
    if (primary.outcome != ReadOutcome::Missing) {
        // The ending about defaults goes on the last warning only: here when there is no backup,
        // otherwise on the backup's own line below.
        Log::Warning(primaryWhat + (backup.outcome == ReadOutcome::Missing ? "; using defaults" : ""));
    }
    if (backup.outcome != ReadOutcome::Missing) Log::Warning(backup.what + "; using defaults");
    return std::nullopt;
}

}  // namespace vtr

#pragma once
// Every file the game writes goes through WriteFileAtomic, so that a crash, a full disk or a
// failing device never leaves a half-written file behind:
//   1. write the contents to a new temporary file in the same folder and fsync it;
//   2. keep the current file as "<name>.bak" (a hard link, else a copy);
//   3. rename the temporary file over the target and fsync the folder.
// When any step up to the rename fails, the target is untouched and the temporary file removed.
// A writer killed mid-write leaves its "<name>.tmp.<pid>" behind; the next successful write and the
// next ReadFileWithFallback of that file remove it.
//
// Reading goes through ReadFileWithFallback, which falls back to "<name>.bak" and moves a file
// the caller cannot parse aside to "<name>.corrupt" (never overwriting an earlier one) so that no
// data is thrown away.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vtr {

// The system calls the writer uses; tests replace them to inject failures (ENOSPC, EIO).
// Each behaves like the POSIX call of the same name (return value and errno).
struct FileSystemHooks {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*link)(const char* from, const char* to);
    int (*unlink)(const char* path);
};

// The real system calls.
const FileSystemHooks& RealFileSystemHooks();
const FileSystemHooks& CurrentFileSystemHooks();

// Installs HOOKS for the scope's lifetime; for tests.
class ScopedFileSystemHooks {
public:
    explicit ScopedFileSystemHooks(const FileSystemHooks& hooks);
    ~ScopedFileSystemHooks();
    ScopedFileSystemHooks(const ScopedFileSystemHooks&) = delete;
    ScopedFileSystemHooks& operator=(const ScopedFileSystemHooks&) = delete;

private:
    const FileSystemHooks* previous_;
    FileSystemHooks hooks_;
};

// Replaces PATH with CONTENTS as described above; the new file gets MODE. Returns false, with one
// warning line naming the file and the failing step, when the contents could not be put in place.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents, mode_t mode = 0600);

// Bytes of the largest file a reader takes when it names no limit of its own; each reader names
// one suited to its file (settings and the small resources a few MB, scenes more).
inline constexpr std::size_t kMostFileBytes = 64u << 20;
// Settings, names, services, driver and project files: a few kilobytes each when shipped.
inline constexpr std::size_t kMostSmallFileBytes = 4u << 20;

// The whole file, or nothing when it is missing, not a regular file (a named pipe is refused
// without waiting for a writer), larger than MAXBYTES or unreadable; then WHY, when given, says
// which: "is missing", "is not a regular file", "is larger than 4 MB (… bytes)", "cannot be read".
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::size_t maxBytes = kMostFileBytes, std::string* why = nullptr);

// Accepts a file's contents when the caller can use them.
using ContentCheck = std::function<bool(std::string_view contents)>;

enum class FileSource { Primary, Backup };

struct FallbackRead {
    std::string contents;
    FileSource source = FileSource::Primary;
};

// Reads PATH, then "<PATH>.bak", returning the first whose contents ACCEPT takes. A file that is
// there but rejected is moved to "<name>.corrupt" ("<name>.corrupt.1", ... when that exists). One
// warning line per fallback step (a rejected or unreadable file; a missing primary file when a
// backup is used). Nothing when neither gives usable contents; a first run with no file at all
// logs nothing.
// A file larger than MAXBYTES counts as damaged.
std::optional<FallbackRead> ReadFileWithFallback(const std::filesystem::path& path,
                                                 const ContentCheck& accept,
                                                 std::size_t maxBytes = kMostSmallFileBytes);

std::filesystem::path BackupPathFor(const std::filesystem::path& path);

// Removes the temporary files that writers of PATH left when they died: the regular files in
// PATH's folder named exactly "<PATH's name>.tmp.<pid>" whose process no longer runs (or is this
// one, which writes nothing while it is here). A running writer's file is left alone.
void RemoveStaleTempFiles(const std::filesystem::path& path);

}  // namespace vtr

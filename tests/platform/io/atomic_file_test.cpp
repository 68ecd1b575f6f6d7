/*
 * Runs the atomic writer and the reader with fallback against real files in a temporary folder.
 * The writer fills a temporary file, syncs and closes it, renames it over the target and then
 * syncs the folder, keeping the previous contents as a backup. The reader takes the target if the
 * given check accepts it, otherwise sets it aside and tries the backup. Failures are forced
 * through file-system hooks, whose counters are global, so each case installs them anew.
 * Log::Capture starts after the files are prepared, so that the counted warnings come from the
 * call under test.
 */
#include "platform/io/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/base/log.h"
#include "tests/platform/io/fault_hooks.h"
#include "tests/platform/io/temp_dir.h"

namespace vtr {
namespace {

using testing::Fault;
using testing::FaultCall;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

// Counts the entries directly in the folder, of whatever kind, without going into subfolders; a
// forgotten temporary file would raise the number.
int FilesIn(const std::filesystem::path& dir) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++count;
    return count;
}

TEST(WriteFileAtomicTest, WritesAndKeepsThePreviousFileAsBackup) {
    TempDir dir;
    const auto file = dir / "settings.json";
    ASSERT_TRUE(WriteFileAtomic(file, "first"));
    EXPECT_EQ(ReadText(file), "first");
    // A first write has nothing to save, so there must be no backup yet.
    EXPECT_FALSE(std::filesystem::exists(BackupPathFor(file)));
    ASSERT_TRUE(WriteFileAtomic(file, "second"));
    EXPECT_EQ(ReadText(file), "second");
    EXPECT_EQ(ReadText(BackupPathFor(file)), "first");
    // Empty contents are a valid write, not a failure. The backup holds one generation only: it is
    // now "second", and "first" is gone.
    ASSERT_TRUE(WriteFileAtomic(file, ""));
    EXPECT_EQ(ReadText(file), "");
    EXPECT_EQ(ReadText(BackupPathFor(file)), "second");
    EXPECT_EQ(FilesIn(dir.Path()), 2);  // no temporary file left
    // The word struct is needed here, because stat is also the name of the function called below.
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask strips the file type bits. What remains must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(WriteFileAtomicTest, FailuresLeaveThePreviousFile) {
    struct Case {
        const char* what;
        Fault fault;
        const char* logged;
    };
    // The number is the first call of that kind to fail, and later ones fail too. With the hooks
    // writing at most 4 bytes at a time, a fault at write 2 strikes when "new " is already in the
    // temporary file.
    const Case cases[] = {
        {"ENOSPC half-way through the write", {FaultCall::Write, 2, ENOSPC}, "write failed"},
        {"EIO at the first write", {FaultCall::Write, 1, EIO}, "write failed"},
        {"fsync of the file", {FaultCall::Fsync, 1, EIO}, "fsync failed"},
        {"close of the file", {FaultCall::Close, 1, EIO}, "close failed"},
        {"rename", {FaultCall::Rename, 1, EXDEV}, "rename failed"},
        {"creating the temporary file", {FaultCall::Open, 1, EACCES}, "creating the temporary file failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / "settings.json";
        WriteText(file, "previous good contents");
        Log::Capture capture;
        {
            // The inner block limits the faulty hooks to this one write, before the checks look at
            // the files.
            ScopedFileSystemHooks hooks(testing::FaultyHooks(c.fault));
            // These 56 bytes take 14 writes of 4 bytes, so a fault at the second one leaves a
            // truly partial file.
            EXPECT_FALSE(WriteFileAtomic(file, "new contents that are long enough to need several writes"));
        }
        EXPECT_EQ(ReadText(file), "previous good contents");
        // One failure gives exactly one log entry. This must be an ASSERT, since the message of
        // the next check reads the first entry.
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.CountContaining(LogLevel::Warning, c.logged), 1) << capture.Entries()[0].text;
        // The warning has to name the error that was injected, and not one left in errno by the
        // cleaning up that follows it.
        EXPECT_EQ(capture.CountContaining(LogLevel::Warning, std::strerror(c.fault.error)), 1);
        // Nothing but the target (and possibly its backup) is left behind.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            EXPECT_TRUE(entry.path() == file || entry.path() == BackupPathFor(file)) << entry.path();
        }
        // Whether a backup exists depends on how far the write got, so both outcomes are fine; but
        // if there is one, it must be complete.
        if (std::filesystem::exists(BackupPathFor(file))) {
            EXPECT_EQ(ReadText(BackupPathFor(file)), "previous good contents");
        }
    }
}

// After the rename only durability is at stake: the new file is there, yet the caller hears of it.
TEST(WriteFileAtomicTest, FolderSyncFailureIsReported) {
    TempDir dir;
    const auto file = dir / "settings.json";
    WriteText(file, "old");
    Log::Capture capture;
    {
        // The first fsync is for the file and the second for its folder, so 2 lets everything up
        // to the rename succeed. A false result therefore does not prove that the old contents are
        // still in place.
        ScopedFileSystemHooks hooks(testing::FaultyHooks({FaultCall::Fsync, 2, EIO}));
        EXPECT_FALSE(WriteFileAtomic(file, "new"));
    }
    EXPECT_EQ(ReadText(file), "new");
    EXPECT_EQ(ReadText(BackupPathFor(file)), "old");
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "fsync of the folder"), 1);
}

TEST(WriteFileAtomicTest, MissingFolderFails) {
    TempDir dir;
    Log::Capture capture;
    // Missing parent folders are not created; the write gives up with a single warning.
    EXPECT_FALSE(WriteFileAtomic(dir / "no/such/folder/file", "x"));
    EXPECT_EQ(capture.CountAt(LogLevel::Warning), 1);
}

// Stands in for a real parser: contents count as usable if they begin with "good", so an empty
// file is damaged too.
const ContentCheck kAcceptGood = [](std::string_view contents) { return contents.starts_with("good"); };

TEST(ReadFileWithFallbackTest, PrimaryFileFirst) {
    TempDir dir;
    const auto file = dir / "a.json";
    WriteText(file, "good primary");
    WriteText(BackupPathFor(file), "good backup");
    Log::Capture capture;
    const auto read = ReadFileWithFallback(file, kAcceptGood);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->contents, "good primary");
    EXPECT_EQ(read->source, FileSource::Primary);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(ReadFileWithFallbackTest, DamagedFileIsKeptAndTheBackupUsed) {
    TempDir dir;
    const auto file = dir / "a.json";
    WriteText(file, "garbage");
    WriteText(BackupPathFor(file), "good backup");
    Log::Capture capture;
    const auto read = ReadFileWithFallback(file, kAcceptGood);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->contents, "good backup");
    EXPECT_EQ(read->source, FileSource::Backup);
    // The damaged file is moved away, not copied, and the backup is not written back in its place.
    // Until the next write only the backup holds usable contents.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(ReadText(dir / "a.json.corrupt"), "garbage");
    // A total of one, with both texts found once below, means that a single warning tells where
    // the damaged file went and what is used instead.
    ASSERT_EQ(capture.CountAt(LogLevel::Warning), 1);
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "a.json.corrupt"), 1);
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "using the backup"), 1);
}

TEST(ReadFileWithFallbackTest, EarlierCorruptCopiesAreNeverOverwritten) {
    TempDir dir;
    const auto file = dir / "a.json";
    WriteText(dir / "a.json.corrupt", "first damage");
    WriteText(file, "second damage");
    Log::Capture capture;
    // There is no backup, so the result is empty. The name a.json.corrupt is taken, and the new
    // copy gets a number at its end instead.
    EXPECT_FALSE(ReadFileWithFallback(file, kAcceptGood));
    EXPECT_EQ(ReadText(dir / "a.json.corrupt"), "first damage");
    EXPECT_EQ(ReadText(dir / "a.json.corrupt.1"), "second damage");
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "using defaults"), 1);
}

TEST(ReadFileWithFallbackTest, Outcomes) {
    struct Case {
        const char* what;
        const char* primary;  // nullptr: no file
        const char* backup;
        const char* expected;  // nullptr: nothing usable
        int warnings;
    };
    // A first run is silent, since nothing was lost. Two damaged files give a warning each, while
    // a damaged backup behind a good primary goes unmentioned because the primary is enough.
    const Case cases[] = {
        {"first run, no files", nullptr, nullptr, nullptr, 0},
        {"primary missing, backup good", nullptr, "good b", "good b", 1},
        {"both damaged", "bad a", "bad b", nullptr, 2},
        {"primary damaged, no backup", "bad a", nullptr, nullptr, 1},
        {"primary good, backup damaged", "good a", "bad b", "good a", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / "s.json";
        if (c.primary) WriteText(file, c.primary);
        if (c.backup) WriteText(BackupPathFor(file), c.backup);
        Log::Capture capture;
        const auto read = ReadFileWithFallback(file, kAcceptGood);
        // Stops the case on a mismatch, so that the contents are compared only where both sides
        // have some.
        ASSERT_EQ(read.has_value(), c.expected != nullptr);
        if (read) {
            EXPECT_EQ(read->contents, c.expected);
        }
        EXPECT_EQ(capture.CountAt(LogLevel::Warning), c.warnings);
    }
}

// A process id that ran a moment ago and is gone now.
pid_t FinishedProcessId() {
    const pid_t child = fork();
    // The child leaves with _exit, so it neither runs the exit handlers copied from the test
    // program nor flushes its buffered output a second time.
    if (child == 0) _exit(0);
    int status = 0;
    // Waiting also removes the child from the process table. Until then its id would still count
    // as existing, and the files named after it would not look abandoned.
    waitpid(child, &status, 0);
    return child;
}

// A set makes the comparison independent of the order in which the folder is listed, which is
// unspecified.
std::set<std::string> Names(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
}

// Writers killed mid-write left temporary files; the next write and the next read of the same file
// remove those and nothing else.
TEST(StaleTempFilesTest, TheNextWriteOrReadRemovesOnlyDeadWritersFiles) {
    const std::string dead = std::to_string(FinishedProcessId());
    const std::string self = std::to_string(getpid());
    const std::string running = std::to_string(getppid());
    // A file with this process's own id is stale as well, although the process is running.
    const std::set<std::string> stale = {"s.json.tmp." + dead, "s.json.tmp." + self};
    // The parent process is alive, so its file stays. The others fail the exact pattern of file
    // name, ".tmp." and a plain process id: no digits, a letter after them, a sign, a leading
    // zero, something following, or another file's name.
    const std::set<std::string> kept = {
        "s.json.tmp." + running,  // a writer still at work
        "s.json.tmp.",
        "s.json.tmp.12x",
        "s.json.tmp.-" + dead,
        "s.json.tmp.0" + dead,
        "s.json.tmp." + dead + ".bak",
        "t.json.tmp." + dead,
        "xs.json.tmp." + dead,
        "s.json.bak",
    };
    const std::string folderNamedLikeOne = "s.json.tmp.1" + dead;  // not a file: left alone

    for (const bool write : {true, false}) {
        SCOPED_TRACE(write ? "write" : "read");
        TempDir dir;
        const auto file = dir / "s.json";
        WriteText(file, "good");
        for (const std::string& name : stale) WriteText(dir / name, "half a file");
        for (const std::string& name : kept) WriteText(dir / name, "other");
        std::filesystem::create_directory(dir / folderNamedLikeOne);

        Log::Capture capture;
        if (write) {
            ASSERT_TRUE(WriteFileAtomic(file, "good again"));
        } else {
            ASSERT_TRUE(ReadFileWithFallback(file, kAcceptGood));
        }
        // Clearing up leaves no trace in the log, neither for the removed files nor for those
        // passed over.
        EXPECT_TRUE(capture.Entries().empty());
        std::set<std::string> expected = kept;
        expected.insert({"s.json", folderNamedLikeOne});
        // Only names are compared, so it does not matter that the write replaces the contents of
        // s.json.bak.
        EXPECT_EQ(Names(dir.Path()), expected);
    }
}

}  // namespace
}  // namespace vtr

// A settings writer killed at any moment leaves a settings file that loads, whole, as one of the
// versions it wrote. A child process saves versions 1, 2, 3, ... of the player's name and steering
// choice as fast as it can; the parent kills it (SIGKILL, no chance to tidy up) after a different
// short delay each time, then opens the store the way the game does and finds exactly one of the
// versions, read from the file itself rather than from its backup. The temporary file the writer
// was filling when it died is gone after that load, and so is a stale one after the next save.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "platform/base/log.h"
#include "platform/io/settings.h"

namespace vtr {
namespace {

namespace fs = std::filesystem;

// Version V's name: its length changes with V, so a file cut short or mixed from two versions
// cannot pass for one.
std::string NameOf(int version) {
    return "Driver " + std::to_string(version) + " " + std::string(static_cast<size_t>(version % 97), 'x');
}

// Files named like the writer's temporary files ("settings.json.tmp.<pid>") in DIR.
int TempFilesIn(const fs::path& dir) {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        count += entry.path().filename().string().starts_with("settings.json.tmp.") ? 1 : 0;
    return count;
}

// Saves versions from 1 on, telling READY once the first is on disk; never returns.
[[noreturn]] void WriteVersions(const fs::path& dir, int ready) {
    Settings::Open(dir);
    for (int version = 1;; ++version) {
        Settings::SetString("KelvaneUserName", NameOf(version));
        Settings::SetInt("SteerChoice", version);
        if (!Settings::Save()) _exit(3);
        if (version == 1) {
            const char byte = 1;
            if (write(ready, &byte, 1) != 1) _exit(4);
        }
    }
}

TEST(KilledSettingsWriter, LeavesOneWholeVersion) {
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    int killedWhileWriting = 0;  // attempts that left a temporary file
    for (int attempt = 0; attempt < 30; ++attempt) {
        std::string pattern = (fs::temp_directory_path() / "vantor-killed-writer-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        const fs::path dir = pattern;
        const int delay = delayMicroseconds(random);
        SCOPED_TRACE("attempt " + std::to_string(attempt) + ", killed after " + std::to_string(delay) +
                     " µs");

        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            WriteVersions(dir, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer did not save its first version";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;

        killedWhileWriting += TempFilesIn(dir);
        Log::Capture log;
        Settings::Open(dir);
        const int version = Settings::GetInt("SteerChoice", 0);
        EXPECT_GE(version, 1);
        EXPECT_EQ(Settings::GetString("KelvaneUserName"), NameOf(version));
        // The file itself was whole: no fallback to the backup, nothing moved aside.
        EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
        EXPECT_EQ(TempFilesIn(dir), 0) << "the killed writer's temporary file stayed";
        // One more dead writer's file; the next save removes it.
        const fs::path stale = dir / ("settings.json.tmp." + std::to_string(child));
        std::ofstream(stale) << "{\"format\": 1, \"entr";
        Settings::SetInt("SteerChoice", version + 1);
        EXPECT_TRUE(Settings::Save());
        EXPECT_EQ(TempFilesIn(dir), 0) << "a stale temporary file survived a save";
        Settings::Close();
        std::error_code error;
        fs::remove_all(dir, error);
    }
    // The writer spends most of its time on its temporary file: some kill must have struck there.
    EXPECT_GT(killedWhileWriting, 0);
}

}  // namespace
}  // namespace vtr

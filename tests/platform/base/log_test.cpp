/*
 * Checks that a logged line reaches its receivers unchanged: captures, added sinks and the log
 * file. Log is global, so each test takes down what it sets up: a capture ends with its scope, a
 * sink is removed by its id and the file is closed.
 */
#include "platform/base/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace vtr {
namespace {

TEST(LogTest, CaptureKeepsExactText) {
    Log::Capture capture;
    Log::Warning("VANTOR WARNING\r\nSpawnpints object is missing! ");
    Log::Info("plain");
    Log::Error("bad");
    ASSERT_EQ(capture.Entries().size(), 3u);
    EXPECT_EQ(capture.Entries()[0].text, "VANTOR WARNING\r\nSpawnpints object is missing! ");
    // Count needs the level and the whole text to match, hence the 0 for the same text at Info
    // below.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "VANTOR WARNING\r\nSpawnpints object is missing! "), 1);
    EXPECT_EQ(capture.Count(LogLevel::Info, "VANTOR WARNING\r\nSpawnpints object is missing! "), 0);
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "\r\nSpawnpints"), 1);
    EXPECT_EQ(capture.CountAt(LogLevel::Info), 1);
    EXPECT_EQ(capture.CountAt(LogLevel::Error), 1);
    capture.Clear();
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(LogTest, TextIsNotAFormatString) {
    Log::Capture capture;
    Log::Info("100% {0} %s {}");
    EXPECT_EQ(capture.Count(LogLevel::Info, "100% {0} %s {}"), 1);
}

TEST(LogTest, CaptureEndsWithItsScope) {
    Log::Capture outer;
    {
        Log::Capture inner;
        Log::Info("both");
        EXPECT_EQ(inner.CountAt(LogLevel::Info), 1);
    }
    Log::Info("outer only");
    // The outer capture also got the line logged while the inner one was alive: 1 + 1 = 2.
    EXPECT_EQ(outer.CountAt(LogLevel::Info), 2);
}

TEST(LogTest, SinksCanBeRemoved) {
    int calls = 0;
    // The sink holds a reference to the local counter, so it must be removed before the test
    // returns.
    const int id = Log::AddSink([&](LogLevel, std::string_view) { ++calls; });
    Log::Info("one");
    Log::RemoveSink(id);
    Log::Info("two");
    EXPECT_EQ(calls, 1);
}

TEST(LogTest, FileGetsEveryLine) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/vantor-log-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/run.log";
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Warning("VANTOR WARNING\r\nmessage");
    Log::Info("next");
    Log::CloseFile();
    Log::Info("not in the file");
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    // The level goes before the text and one newline after it; line breaks inside the text stay as
    // they are.
    EXPECT_EQ(contents.str(), "warning: VANTOR WARNING\r\nmessage\ninfo: next\n");
    // rmdir removes only an empty folder, so the file goes first.
    std::remove(path.c_str());
    rmdir(pattern);
    EXPECT_FALSE(Log::OpenFile("/nonexistent-folder/x.log"));
}

TEST(LogTest, ALogFileThatCannotBeWrittenSaysSoOnceOnStderr) {
    // Every write to /dev/full fails as on a full disk.
    ASSERT_TRUE(Log::OpenFile("/dev/full"));
    Log::Capture capture;
    testing::internal::CaptureStderr();
    Log::Info("first");
    Log::Info("second");
    const std::string said = testing::internal::GetCapturedStderr();
    Log::CloseFile();
    // Two failed writes give one message, and the exact comparison rules out anything else on
    // stderr.
    EXPECT_EQ(
        said,
        "vantor: the log file /dev/full cannot be written (No space left on device); the rest of this run "
        "logs to stderr only\n");
    EXPECT_EQ(capture.Entries().size(), 2u) << "the other sinks get every line";
}

}  // namespace
}  // namespace vtr

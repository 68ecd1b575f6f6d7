/*
 * Checks the key-value store behind the settings: typed values in memory, a dirty flag, overrides
 * laid over the stored values, and a JSON file that is replaced on save with the previous one kept
 * as a backup. Tests set values, save or close, reopen the same folder and read again, so the
 * result comes from disk. The later tests damage the file or make file-system calls fail, and
 * check that the player still gets the last good values. Log::Capture counts the warnings, because
 * how often the store complains is part of what is checked.
 */
#include "platform/io/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/base/log.h"
#include "platform/io/atomic_file.h"
#include "tests/platform/io/fault_hooks.h"
#include "tests/platform/io/temp_dir.h"

using namespace std::string_literals;

namespace vtr {
namespace {

using testing::Fault;
using testing::FaultCall;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::Open(dir_.Path()); }
    // Overrides are held apart from the open folder, so closing is not enough; without the second
    // call they would reach into the next test.
    void TearDown() override {
        Settings::Close();
        Settings::ClearOverrides();
    }
    // Close also saves pending changes, so a test that is about Save itself has to call it, and
    // check it, before reopening.
    void Reopen() {
        Settings::Close();
        Settings::Open(dir_.Path());
    }
    std::filesystem::path File() const { return dir_ / "settings.json"; }

    TempDir dir_;
};

TEST_F(SettingsTest, MissingFileGivesDefaults) {
    // The capture starts before the reopening, so a message from Open about the missing file would
    // be caught too: a first start must be silent.
    Log::Capture capture;
    Reopen();
    EXPECT_EQ(Settings::GetInt("SteerChoice"), 0);
    EXPECT_EQ(Settings::GetInt("SteerChoice", 3), 3);
    EXPECT_EQ(Settings::GetString("KelvaneUserName"), "");
    EXPECT_EQ(Settings::GetString("KelvaneUserName", "Player"), "Player");
    EXPECT_EQ(Settings::GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_FALSE(Settings::HasKey("SteerChoice"));
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(Settings::FilePath(), File());
}

TEST_F(SettingsTest, AwkwardStringsRoundTripWithoutDisturbingOtherKeys) {
    // JSON text is Unicode, so the values with bytes such as FF FE or C0 AF cannot be written as
    // ordinary strings and must still come back byte for byte. The s suffix keeps the part after
    // the NUL, and the last value looks like the file's own format.
    const std::string values[] = {
        "line one\nline two\r\n",
        "a=b=c",
        "\"quoted\" and 'single' \\ backslash",
        "J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x8F\x81",
        "bad \xFF\xFE bytes \xC0\xAF",
        "nul\0inside"s,
        "",
        "{\"entries\": []}",
    };
    for (std::size_t i = 0; i < std::size(values); ++i)
        Settings::SetString("text" + std::to_string(i), values[i]);
    Settings::SetString("KelvaneUserName", "Ann");
    Settings::SetInt("SteerChoice", 1);
    // Keys have to survive the same way as values, including a byte that is not valid UTF-8.
    Settings::SetString("key with \xFF byte", "value");
    ASSERT_TRUE(Settings::Save());
    Reopen();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Settings::GetString("text" + std::to_string(i)), values[i]);
    }
    EXPECT_EQ(Settings::GetString("KelvaneUserName"), "Ann");
    EXPECT_EQ(Settings::GetInt("SteerChoice"), 1);
    EXPECT_EQ(Settings::GetString("key with \xFF byte"), "value");
}

TEST_F(SettingsTest, NumbersRoundTripExactly) {
    // One third has no finite decimal form, and 3.4028235e38 and 1.17549435e-38 are the largest
    // finite and the smallest normal float, so a writer that rounds to too few digits would fail
    // here.
    const float floats[] = {0.84f, 1.0f / 3.0f, -0.0f, 3.4028235e38f, 1.17549435e-38f, 1e20f};
    for (std::size_t i = 0; i < std::size(floats); ++i)
        Settings::SetFloat("f" + std::to_string(i), floats[i]);
    Settings::SetInt("min", std::numeric_limits<int>::min());
    Settings::SetInt("max", std::numeric_limits<int>::max());
    ASSERT_TRUE(Settings::Save());
    Reopen();
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The default of 99 is none of the stored values, so a lost key cannot pass. With a
        // default of 0 the -0.0f entry would compare equal even if it were missing.
        EXPECT_EQ(Settings::GetFloat("f" + std::to_string(i), 99.0f), floats[i]);
    }
    EXPECT_EQ(Settings::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Settings::GetInt("max"), std::numeric_limits<int>::max());
}

// A key holds one value with one type. Reading it as another type gives the caller's default
// without converting, and setting it with another type replaces the old value: after SetString the
// int is gone, although the text is "1".
TEST_F(SettingsTest, EachKeyHasOneType) {
    Settings::SetInt("SteerChoice", 1);
    EXPECT_EQ(Settings::GetString("SteerChoice", "none"), "none");
    EXPECT_EQ(Settings::GetFloat("SteerChoice", 2.0f), 2.0f);
    Settings::SetString("SteerChoice", "1");
    EXPECT_EQ(Settings::GetInt("SteerChoice", 7), 7);
    EXPECT_EQ(Settings::GetString("SteerChoice"), "1");
}

// JSON has no form for NaN or infinity. A refused value leaves the earlier 0.25 in place and warns
// each time, hence two warnings.
TEST_F(SettingsTest, NonFiniteFloatIsRefused) {
    Settings::SetFloat("Volume", 0.25f);
    Log::Capture capture;
    Settings::SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());
    Settings::SetFloat("Volume", std::numeric_limits<float>::infinity());
    EXPECT_EQ(Settings::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(capture.CountAt(LogLevel::Warning), 2);
}

TEST_F(SettingsTest, SaveWritesOnlyWhenDirty) {
    EXPECT_FALSE(Settings::IsDirty());
    // Saving a clean store succeeds without creating a file, so true means "nothing is left to
    // write", not "a file was written".
    EXPECT_TRUE(Settings::Save());
    EXPECT_FALSE(std::filesystem::exists(File()));
    Settings::SetInt("SteerChoice", 1);
    EXPECT_TRUE(Settings::IsDirty());
    ASSERT_TRUE(Settings::Save());
    EXPECT_FALSE(Settings::IsDirty());
    Settings::SetInt("SteerChoice", 1);  // same value: nothing changed
    EXPECT_FALSE(Settings::IsDirty());
    // An unchanged store does not touch the file, so no backup appears.
    ASSERT_TRUE(Settings::Save());
    // A backup comes from replacing an existing file. The first save had nothing to replace, so a
    // backup here would mean that the second one wrote.
    EXPECT_FALSE(std::filesystem::exists(BackupPathFor(File())));
    // The word struct is needed because the function stat has the same name and would hide the
    // type.
    struct stat info {};
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    // The mask drops the file-type bits; 0600 lets the owner alone read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SettingsTest, CloseSavesAndCreatesTheFolder) {
    Settings::Close();
    // Two levels that do not exist yet, so the parent folder has to be created as well.
    const auto nested = dir_ / "config/vantor";
    Settings::Open(nested);
    Settings::SetString("KelvaneUserName", "Bo");
    Settings::Close();
    struct stat info {};
    ASSERT_EQ(stat(nested.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    Settings::Open(nested);
    EXPECT_EQ(Settings::GetString("KelvaneUserName"), "Bo");
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAll) {
    Settings::SetInt("a", 1);
    Settings::SetInt("b", 2);
    Settings::DeleteKey("a");
    EXPECT_FALSE(Settings::HasKey("a"));
    EXPECT_TRUE(Settings::HasKey("b"));
    ASSERT_TRUE(Settings::Save());
    // Deleting counts as a change. If it did not set the dirty flag, Save would skip the write and
    // "b" would return on reopening.
    Settings::DeleteAll();
    EXPECT_TRUE(Settings::IsDirty());
    ASSERT_TRUE(Settings::Save());
    Reopen();
    EXPECT_FALSE(Settings::HasKey("b"));
}

// An override is plain text that is converted by the getter that reads it: "1" is the int 1 as
// well as the string "1". Text that does not convert, as for Volume, gives the caller's default.
TEST_F(SettingsTest, OverridesAreReadButNeverSaved) {
    Settings::SetInt("SteerChoice", 0);
    Settings::SetOverride("SteerChoice", "1");
    Settings::SetOverride("KelvaneUserName", "Guest");
    Settings::SetOverride("Volume", "not a number");
    EXPECT_EQ(Settings::GetInt("SteerChoice"), 1);
    EXPECT_EQ(Settings::GetString("SteerChoice"), "1");
    EXPECT_EQ(Settings::GetString("KelvaneUserName"), "Guest");
    EXPECT_TRUE(Settings::HasKey("KelvaneUserName"));
    EXPECT_EQ(Settings::GetFloat("Volume", 0.5f), 0.5f);
    ASSERT_TRUE(Settings::Save());
    Settings::ClearOverrides();
    Reopen();
    // The default of 5 tells the cases apart: 0 is the stored value, 1 would be the override
    // leaked into the file, and 5 a key that was never saved.
    EXPECT_EQ(Settings::GetInt("SteerChoice", 5), 0);
    EXPECT_FALSE(Settings::HasKey("KelvaneUserName"));
    EXPECT_EQ(ReadText(File()).find("Guest"), std::string::npos);
}

TEST_F(SettingsTest, FailedSaveKeepsThePreviousFileLoadable) {
    // The second field is the first call of that kind to fail. The hooks pass at most 4 bytes per
    // write, so {Write, 2} breaks off after 4 bytes at most, while {Write, 1} fails before any
    // data is out.
    const Fault faults[] = {
        {FaultCall::Write, 2, ENOSPC},
        {FaultCall::Write, 1, EIO},
        {FaultCall::Fsync, 1, EIO},
        {FaultCall::Rename, 1, EIO},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(static_cast<int>(fault.call));
        // Every round starts from the same saved state, Ann and 1, which must be what loads after
        // the failure.
        Settings::SetString("KelvaneUserName", "Ann");
        Settings::SetInt("SteerChoice", 1);
        ASSERT_TRUE(Settings::Save());
        Settings::SetString("KelvaneUserName", "A much longer name that needs many writes");
        Settings::SetInt("SteerChoice", 0);
        {
            Log::Capture capture;
            // The hooks cover the whole block, so both Save and the Close after it meet the fault.
            // The dirty flag stays set after the failed save, which keeps the changes due for
            // another attempt.
            ScopedFileSystemHooks hooks(testing::FaultyHooks(fault));
            EXPECT_FALSE(Settings::Save());
            EXPECT_TRUE(Settings::IsDirty());
            EXPECT_EQ(capture.CountAt(LogLevel::Warning), 1);
            // The device stays broken: closing cannot save either, and the changes are lost
            // as in a crash.
            Settings::Close();
        }
        // A new capture, so that the warnings from the failed writes do not count: reopening must
        // find an intact file and have nothing to report.
        Log::Capture capture;
        Settings::Open(dir_.Path());
        EXPECT_EQ(Settings::GetString("KelvaneUserName"), "Ann");
        EXPECT_EQ(Settings::GetInt("SteerChoice"), 1);
        EXPECT_TRUE(capture.Entries().empty());
    }
}

TEST_F(SettingsTest, DamagedFileFallsBackToTheBackup) {
    Settings::SetString("KelvaneUserName", "Ann");
    ASSERT_TRUE(Settings::Save());
    Settings::SetString("KelvaneUserName", "Bo");
    ASSERT_TRUE(Settings::Save());  // "Ann" is now the backup
    Settings::Close();
    // The text stops in the middle of an entry, as after an interrupted write. The store is closed
    // first so that its own save cannot replace it.
    WriteText(File(), "{\"format\": 1, \"entries\": [{\"key\": \"KelvaneUserName\", \"string\": ");
    Log::Capture capture;
    Settings::Open(dir_.Path());
    EXPECT_EQ(Settings::GetString("KelvaneUserName"), "Ann");
    EXPECT_EQ(capture.CountAt(LogLevel::Warning), 1);
    // The damaged text is set aside unchanged, so whatever the player had in it can still be
    // recovered by hand.
    EXPECT_EQ(ReadText(dir_ / "settings.json.corrupt"),
              "{\"format\": 1, \"entries\": [{\"key\": \"KelvaneUserName\", \"string\": ");
}

TEST_F(SettingsTest, AFileTooLargeToBeOursIsKeptAsideUnread) {
    Settings::SetString("KelvaneUserName", "Ann");
    ASSERT_TRUE(Settings::Save());
    Settings::Close();
    // A sparse file: 100 MB of size without the disk space or the time to write it.
    ASSERT_EQ(::truncate(File().c_str(), 100 << 20), 0);
    Log::Capture capture;
    Settings::Open(dir_.Path());
    EXPECT_EQ(Settings::GetString("KelvaneUserName"), "") << "defaults: there is no backup yet";
    ASSERT_EQ(capture.CountAt(LogLevel::Warning), 1);
    EXPECT_NE(capture.Entries().back().text.find("is larger than 4 MB"), std::string::npos)
        << capture.Entries().back().text;
    // The full size shows that the file was moved aside as it was, not cut down or rewritten.
    EXPECT_EQ(std::filesystem::file_size(dir_ / "settings.json.corrupt"), 100u << 20);
}

TEST_F(SettingsTest, ANamedPipeInPlaceOfTheFileDoesNotHoldTheStart) {
    Settings::Close();
    // Nothing has been saved yet, so the path is free; mkfifo fails where a file already exists.
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    Log::Capture capture;
    // With no writer at the pipe's other end, a blocking open would never return.
    Settings::Open(dir_.Path());
    EXPECT_EQ(Settings::GetString("KelvaneUserName"), "");
    ASSERT_EQ(capture.CountAt(LogLevel::Warning), 1);
    EXPECT_NE(capture.Entries().back().text.find("is not a regular file"), std::string::npos)
        << capture.Entries().back().text;
}

TEST_F(SettingsTest, AWellFormedDocumentThatIsNotOursCountsAsDamaged) {
    Settings::Close();
    // Each text is valid JSON with something wrong around the entries: an array at the top, an
    // unknown format number, no format at all, and entries given as an object instead of an array.
    // The whole file is then rejected, even where the entry for "a" could be read.
    const char* damaged[] = {
        "[]",
        "{\"format\": 2, \"entries\": []}",
        "{\"entries\": [{\"key\": \"a\", \"int\": 1}]}",
        "{\"format\": 1, \"entries\": {\"key\": \"a\", \"int\": 1}}",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        WriteText(File(), text);
        Log::Capture capture;
        Settings::Open(dir_.Path());
        EXPECT_FALSE(Settings::HasKey("a"));
        EXPECT_EQ(capture.CountAt(LogLevel::Warning), 1);
        Settings::Close();
        EXPECT_TRUE(std::filesystem::exists(dir_ / "settings.json.corrupt"));
        // Without this the copy from one round would satisfy the check of the next.
        std::filesystem::remove(dir_ / "settings.json.corrupt");
    }
}

// An entry edited by hand into something that does not read costs that entry alone: one warning
// names it, the player's other settings are read and written back, and the file as it was stays
// as the backup of that write.
TEST_F(SettingsTest, AnEntryThatDoesNotReadIsLeftOutAndTheOthersAreKept) {
    Settings::Close();
    struct Case {
        const char* entry;
        const char* named;  // in the warning
    };
    // Where the key can be read the warning names it; otherwise it gives the position, counted
    // from 1, and the bad entry is the second of three. 3000000000 is a whole number but exceeds
    // the largest 32-bit int, 2147483647.
    const Case cases[] = {
        {"{\"key\": \"Volume\"}", "\"Volume\""},
        {"{\"key\": \"Volume\", \"int\": 1.5}", "\"Volume\""},
        {"{\"key\": \"Volume\", \"int\": 3000000000}", "\"Volume\""},
        {"{\"key\": \"Volume\", \"float\": \"1,5\"}", "\"Volume\""},
        {"{\"key\": \"Volume\", \"string\": 7}", "\"Volume\""},
        {"{\"key_base64\": \"!!\", \"int\": 1}", "entry 2"},
        {"{\"key\": 4, \"int\": 1}", "entry 2"},
        {"\"Volume\"", "entry 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string text = std::string("{\"format\": 1, \"entries\": [") +
                                 "{\"key\": \"KelvaneUserName\", \"string\": \"Ann\"}, " + c.entry +
                                 ", {\"key\": \"SteerChoice\", \"int\": 1}]}";
        WriteText(File(), text);
        {
            Log::Capture capture;
            Settings::Open(dir_.Path());
            EXPECT_EQ(Settings::GetString("KelvaneUserName"), "Ann");
            EXPECT_EQ(Settings::GetInt("SteerChoice"), 1);
            EXPECT_FALSE(Settings::HasKey("Volume"));
            ASSERT_EQ(capture.CountAt(LogLevel::Warning), 1);
            EXPECT_NE(capture.Entries().back().text.find(c.named), std::string::npos) << capture.Entries().back().text;
            // Setting the whole file aside is for damage to the document; one bad entry must not
            // cause it.
            EXPECT_FALSE(std::filesystem::exists(dir_ / "settings.json.corrupt"));
        }
        // Leaving out the bad entry is not relied on to make the store dirty; this new value makes
        // sure that Save really writes.
        Settings::SetFloat("MusicVolume", 0.25f);
        ASSERT_TRUE(Settings::Save());
        EXPECT_EQ(ReadText(dir_ / "settings.json.bak"), text);
        Settings::Close();
        Log::Capture capture;
        Settings::Open(dir_.Path());
        EXPECT_EQ(Settings::GetString("KelvaneUserName"), "Ann");
        EXPECT_EQ(Settings::GetInt("SteerChoice"), 1);
        EXPECT_EQ(Settings::GetFloat("MusicVolume"), 0.25f);
        EXPECT_TRUE(capture.Entries().empty()) << "the written file reads whole";
        Settings::DeleteAll();
        Settings::Close();
        // The backup is checked in every round, so the one from this round is removed before the
        // next begins.
        std::filesystem::remove(dir_ / "settings.json.bak");
    }
}

}  // namespace
}  // namespace vtr

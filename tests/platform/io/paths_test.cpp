/*
 * Checks where Paths puts the config, data, state and resources folders, and how it creates them.
 * The environment supplies the defaults, and process-wide overrides beat it, so the tests clear
 * overrides where these could hide the variables. ScopedEnv keeps changes to the environment
 * within one test, and TempDir gives the creation tests real folders to work in.
 */
#include "platform/io/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/base/log.h"
#include "tests/platform/io/temp_dir.h"

namespace vtr {
namespace {

using testing::TempDir;

// Sets or unsets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable, which differs from setting it to "". The old value is
    // copied first, because setenv may invalidate the pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // The pointer is kept, not the text, so the name must outlive this object; the tests pass
    // string literals.
    const char* name_;
    // Empty when the variable was not set before, which tells the destructor to unset it.
    std::optional<std::string> previous_;
};

TEST(PathsTest, XdgVariablesAndTheirFallbacks) {
    // A base folder counts if it is absolute: "/xdg/base" gives "/xdg/base/vantor", while unset,
    // empty and relative values fall back to the folder under HOME.
    struct Case {
        const char* what;
        const char* value;  // nullptr: unset
        bool usesVariable;
    };
    const Case cases[] = {
        {"unset", nullptr, false},
        {"empty", "", false},
        {"relative", "relative/dir", false},
        {"absolute", "/xdg/base", true},
    };
    // An override left over from elsewhere would win over the variables tested here.
    Paths::ClearOverrides();
    ScopedEnv home("HOME", "/home/racer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv config("XDG_CONFIG_HOME", c.value);
        ScopedEnv data("XDG_DATA_HOME", c.value);
        ScopedEnv state("XDG_STATE_HOME", c.value);
        if (c.usesVariable) {
            EXPECT_EQ(Paths::ConfigDir(), "/xdg/base/vantor");
            EXPECT_EQ(Paths::DataDir(), "/xdg/base/vantor");
            EXPECT_EQ(Paths::StateDir(), "/xdg/base/vantor");
        } else {
            EXPECT_EQ(Paths::ConfigDir(), "/home/racer/.config/vantor");
            EXPECT_EQ(Paths::DataDir(), "/home/racer/.local/share/vantor");
            EXPECT_EQ(Paths::StateDir(), "/home/racer/.local/state/vantor");
        }
    }
}

TEST(PathsTest, OverridesWinUntilCleared) {
    ScopedEnv config("XDG_CONFIG_HOME", "/xdg");
    Paths::SetConfigDir("/tmp/settings-here");
    Paths::SetResourcesDir("/tmp/res");
    EXPECT_EQ(Paths::ConfigDir(), "/tmp/settings-here");
    EXPECT_EQ(Paths::ResourcesDir(), "/tmp/res");
    // An empty path removes this one override, so the variable set above counts again.
    Paths::SetConfigDir({});
    EXPECT_EQ(Paths::ConfigDir(), "/xdg/vantor");
    Paths::ClearOverrides();
    EXPECT_NE(Paths::ResourcesDir(), "/tmp/res");
}

TEST(PathsTest, FoldersAreCreatedOnDemandWithTheirModes) {
    TempDir dir;
    // The temporary path lives until the end of the statement, long enough for setenv to copy its
    // text.
    ScopedEnv config("XDG_CONFIG_HOME", (dir / "cfg").c_str());
    // None of a, a/b or a/b/state exists yet, so the missing parents must be created as well.
    ScopedEnv state("XDG_STATE_HOME", (dir / "a/b/state").c_str());
    Paths::ClearOverrides();
    ASSERT_TRUE(Paths::EnsureConfigDir());
    ASSERT_TRUE(Paths::EnsureStateDir());
    ASSERT_TRUE(Paths::EnsureStateDir());  // already there
    struct stat info {};
    ASSERT_EQ(stat((dir / "cfg/vantor").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: full access for the owner,
    // none for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((dir / "a/b/state/vantor").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(PathsTest, AFileInTheWayIsReported) {
    TempDir dir;
    testing::WriteText(dir / "file", "x");
    Log::Capture capture;
    EXPECT_FALSE(Paths::CreateDirectories(dir / "file/sub"));
    EXPECT_FALSE(Paths::CreateDirectories(dir / "file"));
    // One warning for a file used as a parent folder, one for a file at the very path wanted.
    EXPECT_EQ(capture.CountAt(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace vtr

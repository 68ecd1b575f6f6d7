/*
 * Checks how a resource name becomes a file: the name is validated, then joined to the root folder
 * and tried with a list of extensions, and after that in the generated folder. LoadText brings its
 * own extension order and returns the text; ResolvePath takes the caller's order and returns the
 * path. Both roots are static state, so a test that changes one has to put it back.
 */
#include "platform/io/resources.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include "platform/base/log.h"
#include "tests/platform/io/temp_dir.h"

using namespace std::string_literals;

namespace vtr {
namespace {

using testing::TempDir;
using testing::WriteText;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(dir_ / "resources"); }
    // The root outlives the fixture, and the temporary folder does not; an empty root keeps later
    // tests from looking in a deleted folder.
    void TearDown() override { Resources::SetRoot({}); }
    TempDir dir_;
};

TEST_F(ResourcesTest, NameRules) {
    struct Case {
        std::string name;
        bool valid;
    };
    // The s suffix on the NUL case keeps the whole string; as a plain literal it would end at
    // "nul" and no longer test the embedded byte. Two dots are refused even inside a part, as in
    // "a..b", while single dots between letters are allowed.
    const Case cases[] = {
        {"ai_names", true},
        {"textures/wheel", true},
        {"a/b/c", true},
        {"name.with.dots", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../secret", false},
        {"textures/../../x", false},
        {"a..b", false},
        {"textures\\wheel", false},
        {"nul\0byte"s, false},
        {"a//b", false},
        {"a/", false},
        {"./a", false},
        {"a/./b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Resources::IsValidName(c.name), c.valid);
    }
}

TEST_F(ResourcesTest, RefusedNamesWarnOncePerName) {
    // This file lies exactly where "../secret" would lead from the root, so the refusal below
    // cannot be mistaken for a missing file.
    WriteText(dir_ / "secret.txt", "outside");
    Log::Capture capture;
    EXPECT_FALSE(Resources::LoadText("../secret"));
    EXPECT_FALSE(Resources::LoadText("../secret"));
    EXPECT_FALSE(Resources::ResolvePath("/abs", {".png"}));
    // Three refused calls give two warnings: one for "../secret", whose second use is silent, and
    // one for "/abs".
    EXPECT_EQ(capture.CountAt(LogLevel::Warning), 2);
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "\"../secret\""), 1);
    // A missing but valid name is the caller's to report.
    EXPECT_FALSE(Resources::LoadText("not_there"));
    EXPECT_EQ(capture.CountAt(LogLevel::Warning), 2);
}

// With both.json and both.txt present the .json file wins; .txt and the bare name are found when
// nothing comes before them. The directory called folder.json matches by name, yet must not be
// opened as text.
TEST_F(ResourcesTest, TextExtensionsInOrder) {
    WriteText(dir_ / "resources/both.json", "json");
    WriteText(dir_ / "resources/both.txt", "txt");
    WriteText(dir_ / "resources/ai_names.txt", "names");
    WriteText(dir_ / "resources/bare", "bare");
    WriteText(dir_ / "resources/speedo/template.txt", "\xEF\xBB\xBF{}");
    std::filesystem::create_directories(dir_ / "resources/folder.json");

    const auto both = Resources::LoadText("both");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->text, "json");
    EXPECT_EQ(both->name, "both");
    EXPECT_EQ(Resources::LoadText("ai_names")->text, "names");
    EXPECT_EQ(Resources::LoadText("bare")->text, "bare");
    EXPECT_EQ(Resources::LoadText("speedo/template")->text, "{}");  // byte-order mark removed
    EXPECT_FALSE(Resources::LoadText("folder"));                    // folders are not resources
    EXPECT_FALSE(Resources::LoadText("both.json.json"));
}

TEST_F(ResourcesTest, ATextResourceTooLargeIsNotReadAndSaysWhy) {
    // Names, services and driver files are a few kilobytes; a sparse 100 MB file costs nothing here.
    WriteText(dir_ / "resources/ai_names.json", "");
    // 100 << 20 is 104857600, the byte count that the message below has to show.
    ASSERT_EQ(::truncate((dir_ / "resources/ai_names.json").c_str(), 100 << 20), 0);
    WriteText(dir_ / "resources/small.json", "{}");
    std::string why;
    EXPECT_FALSE(Resources::LoadText("ai_names", &why));
    EXPECT_NE(why.find("ai_names.json\" is larger than 4 MB (104857600 bytes)"), std::string::npos) << why;
    // WHY is emptied here so that the last check proves neither the successful load nor the
    // missing name wrote to it.
    why.clear();
    EXPECT_TRUE(Resources::LoadText("small", &why));
    EXPECT_FALSE(Resources::LoadText("missing", &why));
    EXPECT_EQ(why, "") << "a missing resource is no fault of its file";
}

TEST_F(ResourcesTest, ResolvePathForOtherLoaders) {
    WriteText(dir_ / "resources/textures/wheel.png", "png");
    WriteText(dir_ / "resources/textures/wheel.tga", "tga");
    // Both files exist, so the caller's order alone decides: .tga is listed first and wins. In the
    // next call .jpg has no file and the search moves on to .png.
    EXPECT_EQ(Resources::ResolvePath("textures/wheel", {".tga", ".png"}),
              dir_ / "resources/textures/wheel.tga");
    EXPECT_EQ(Resources::ResolvePath("textures/wheel", {".jpg", ".png"}),
              dir_ / "resources/textures/wheel.png");
    EXPECT_FALSE(Resources::ResolvePath("textures/wheel", {".jpg"}));
    EXPECT_EQ(Resources::Root(), dir_ / "resources");
}

TEST_F(ResourcesTest, GeneratedFolderIsSearchedAfterTheRoot) {
    // The folder set before the test is kept and put back on the last line, since later tests in
    // the same process share it.
    const std::filesystem::path shipped = Resources::GeneratedRoot();
    Resources::SetGeneratedRoot(dir_ / "generated");
    WriteText(dir_ / "generated/sounds/beep.wav", "made");
    WriteText(dir_ / "generated/sounds/start.wav", "made");
    WriteText(dir_ / "resources/sounds/start.wav", "replaced");
    EXPECT_EQ(Resources::ResolvePath("sounds/beep", {".wav"}), dir_ / "generated/sounds/beep.wav");
    EXPECT_EQ(Resources::ResolvePath("sounds/start", {".wav"}), dir_ / "resources/sounds/start.wav");
    EXPECT_FALSE(Resources::ResolvePath("sounds/none", {".wav"}));
    // Names stay inside both folders.
    EXPECT_FALSE(Resources::ResolvePath("../generated/sounds/beep", {".wav"}));
    // An empty generated root switches that second search off, so a name found a moment ago is no
    // longer resolved.
    Resources::SetGeneratedRoot({});
    EXPECT_FALSE(Resources::ResolvePath("sounds/beep", {".wav"}));
    Resources::SetGeneratedRoot(shipped);
}

}  // namespace
}  // namespace vtr

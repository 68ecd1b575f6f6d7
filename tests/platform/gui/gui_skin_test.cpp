// Skins: style lookup with its fallback, the JSON format, loading by resource name (also as a scene
// asset), and styles as copyable values.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/gui/gui_skin.h"
#include "platform/io/resources.h"
#include "platform/render/texture.h"

namespace vtr::test {
namespace {

// Style returns a reference even for a name the skin lacks, and a repeated lookup gives the same
// object, so callers that ask every frame get one style and one warning.
TEST(GuiSkinTest, AMissingStyleGivesTheDefaultStyleAndOneWarningPerName) {
    GuiSkin skin("hud");
    Log::Capture log;
    GuiStyle& first = skin.Style("PL_Label_White");
    GuiStyle& again = skin.Style("PL_Label_White");
    skin.Style("BigButton");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.name, "PL_Label_White");
    EXPECT_EQ(first.alignment, skin.Label().alignment);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "GUI style \"PL_Label_White\" not found in skin \"hud\"; using the default style"),
              1);
    // Three lookups of two missing names make two warnings.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 2);
    EXPECT_EQ(skin.FindStyle("BigButton"), nullptr);
}

TEST(GuiSkinTest, EverySkinHasTheBuiltInStylesWithBackgroundTextures) {
    GuiSkin skin("any");
    // The check goes through FindStyle, because Style would give a default for a missing name and
    // hide the gap.
    for (const char* name : {"label", "button", "box", "textField", "textArea", "window", "toolbar", "toggle",
                             "horizontalSlider", "horizontalSliderThumb"}) {
        EXPECT_NE(skin.FindStyle(name), nullptr) << name;
    }
    // Copying a background from the text field carries a real image (the name entry does this).
    EXPECT_NE(skin.TextField().normal.background, nullptr);
    EXPECT_NE(skin.TextField().hover.background, nullptr);
}

// The input sets the properties one by one to values that can be told apart, such as four
// different paddings, so sides read in the wrong order would fail.
TEST(GuiSkinTest, JsonStylesReadEveryPropertyAndStartFromTheirBase) {
    std::string error;
    Log::Capture log;
    const auto skin = GuiSkin::FromJson(R"({"styles": {
        "Derived": {"base": "BigButton", "fontSize": 30},
        "BigButton": {"base": "button", "fontSize": 24, "fontStyle": "Bold", "alignment": "LowerRight",
                      "wordWrap": true, "clipping": "Overflow", "padding": [1, 2, 3, 4], "margin": [5, 6, 7, 8],
                      "contentOffset": [2, -1], "fixedWidth": 200, "fixedHeight": 50, "stretchWidth": false,
                      "font": "DejaVuSansMono",
                      "normal": {"textColor": "#FF000080", "backgroundColor": [0, 0, 1]},
                      "hover": {"textColor": [0, 1, 0, 1]}},
        "label": {"fontSize": 11}}})",
                                        "skins/hud", error);
    ASSERT_NE(skin, nullptr) << error;
    EXPECT_EQ(skin->Name(), "skins/hud");
    const GuiStyle& big = skin->Style("BigButton");
    EXPECT_EQ(big.fontSize, 24);
    EXPECT_TRUE(big.Bold());
    EXPECT_EQ(big.alignment, TextAnchor::LowerRight);
    EXPECT_TRUE(big.wordWrap);
    EXPECT_EQ(big.clipping, TextClipping::Overflow);
    EXPECT_EQ(big.padding, (RectOffset{1, 2, 3, 4}));
    EXPECT_EQ(big.margin, (RectOffset{5, 6, 7, 8}));
    EXPECT_EQ(big.contentOffset, Vector2(2, -1));
    EXPECT_EQ(big.fixedWidth, 200);
    EXPECT_EQ(big.fixedHeight, 50);
    EXPECT_FALSE(big.stretchWidth);
    EXPECT_EQ(big.font, "DejaVuSansMono");
    // The last two hex digits are the alpha: 80 is 128, so 128 / 255 or about 0.502. The tolerance
    // covers float rounding.
    EXPECT_NEAR(big.normal.textColor.a, 128.0f / 255.0f, 1e-6f);
    // A colour given as three numbers gets alpha 1.
    EXPECT_EQ(big.normal.backgroundColor, Color(0, 0, 1, 1));
    EXPECT_EQ(big.hover.textColor, Color::green);
    // Untouched properties come from the built-in button.
    EXPECT_EQ(big.active.background, skin->Button().active.background);
    // A base later in the file is built first; a file entry named like a built-in style restyles it.
    EXPECT_EQ(skin->Style("Derived").fontSize, 30);
    // Derived names no alignment, so LowerRight comes from BigButton, while its own size 30
    // replaces the inherited 24.
    EXPECT_EQ(skin->Style("Derived").alignment, TextAnchor::LowerRight);
    EXPECT_EQ(skin->Label().fontSize, 11);
    // The label entry sets only fontSize, so the word wrap seen here is the built-in label's:
    // restyling keeps what the entry leaves out.
    EXPECT_TRUE(skin->Label().wordWrap);
    // An unknown key would warn, as the colour case further down shows, so silence means every key
    // above was recognised.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
}

// The path names the offending value from the root of the JSON, and must follow the skin's name
// directly in the warning.
struct BadValueCase {
    const char* json;
    const char* path;
};

class GuiSkinBadValueTest : public ::testing::TestWithParam<BadValueCase> {};

// A bad value costs only itself: the skin still loads and the rest of the style stands. Size 0 and
// UpperLeft are what S has when nothing valid sets them, so a size of 12.5 must not end up as 12.
TEST_P(GuiSkinBadValueTest, ABadValueWarnsWithItsPathAndKeepsTheBaseValue) {
    std::string error;
    Log::Capture log;
    const auto skin = GuiSkin::FromJson(GetParam().json, "bad", error);
    ASSERT_NE(skin, nullptr) << error;
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, std::string("GUI skin \"bad\": ") + GetParam().path), 1)
        << (log.Entries().empty() ? "" : log.Entries()[0].text);
    EXPECT_EQ(skin->Style("S").fontSize, 0);
    EXPECT_EQ(skin->Style("S").alignment, TextAnchor::UpperLeft);
}

// The cases cover a wrong type, a fraction where a whole number is needed, an unknown enum name,
// bad hex digits, a list that is too short, an unknown key and a base that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Values, GuiSkinBadValueTest,
    ::testing::Values(BadValueCase{R"({"styles": {"S": {"fontSize": "big"}}})", "/styles/S/fontSize"},
                      BadValueCase{R"({"styles": {"S": {"fontSize": 12.5}}})", "/styles/S/fontSize"},
                      BadValueCase{R"({"styles": {"S": {"alignment": "Middle"}}})", "/styles/S/alignment"},
                      BadValueCase{R"({"styles": {"S": {"normal": {"textColor": "#GG0000"}}}})",
                                   "/styles/S/normal/textColor"},
                      BadValueCase{R"({"styles": {"S": {"padding": [1, 2]}}})", "/styles/S/padding"},
                      BadValueCase{R"({"styles": {"S": {"colour": 1}}})", "/styles/S/colour"},
                      BadValueCase{R"({"styles": {"S": {"base": "Nowhere"}}})", "/styles/S/base"}));

// Unlike a bad value inside a skin, text that is not a skin at all gives null and fills the error.
// The first text is valid JSON of the wrong shape, the second is cut off.
TEST(GuiSkinTest, TextThatIsNoSkinFailsWithAReason) {
    for (const char* text : {"[1, 2]", "{\"styles\": ", ""}) {
        std::string error;
        EXPECT_EQ(GuiSkin::FromJson(text, "x", error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Following the bases from A leads to B and back to A. The loader has to break the circle, warn,
// and still deliver both styles; how many warnings it gives is left open.
TEST(GuiSkinTest, StylesBasedOnEachOtherAreReportedNotLooped) {
    std::string error;
    Log::Capture log;
    const auto skin = GuiSkin::FromJson(
        R"({"styles": {"A": {"base": "B"}, "B": {"base": "A", "fontSize": 9}}})", "loop", error);
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(skin->FindStyle("A"), nullptr);
    EXPECT_NE(skin->FindStyle("B"), nullptr);
    EXPECT_GE(log.CountContaining(LogLevel::Warning, "is based on this style in turn"), 1);
}

// Points the resource root, which is shared by the whole process, at a temporary folder holding
// one small skin.
class GuiSkinResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vantor_gui_skin_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(dir_ / "skins");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it.
        std::ofstream(dir_ / "skins" / "hud.json") << R"({"styles": {"BigButton": {"fontSize": 24}}})";
        Resources::SetRoot(dir_);
    }
    void TearDown() override {
        // The root is reset before the folder goes, so that it does not stay set to a deleted
        // folder for later tests.
        Resources::SetRoot({});
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

// The two ways to load differ on failure: GuiSkin::Load returns null and logs nothing, while
// AssetLoaders::Load returns a usable skin and warns.
TEST_F(GuiSkinResourceTest, SkinsLoadByResourceNameAlsoAsSceneAssets) {
    const auto skin = GuiSkin::Load("skins/hud");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Style("BigButton").fontSize, 24);
    const auto asset = AssetLoaders::Load<GuiSkin>("skins/hud");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->Name(), "skins/hud");
    // Capturing starts after the successful loads, so the entries counted below belong to the
    // missing skin alone.
    Log::Capture log;
    EXPECT_EQ(GuiSkin::Load("skins/none"), nullptr);
    EXPECT_EQ(AssetLoaders::LastError(), "no readable file skins/none.json in the resources");
    EXPECT_TRUE(log.Entries().empty()) << "Load's callers decide how to report it";
    // A scene field naming it gets a stand-in and one warning.
    const auto standIn = AssetLoaders::Load<GuiSkin>("skins/none");
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->Name(), "skins/none");
    EXPECT_EQ(
        log.Count(LogLevel::Warning,
                  "GUI skin \"skins/none\" not loaded: no readable file skins/none.json in the resources; "
                  "using the built-in styles"),
        1);
    // Further fields naming it while the stand-in lives share it without another warning.
    EXPECT_EQ(AssetLoaders::Load<GuiSkin>("skins/none"), standIn);
    // One entry in total covers the silent GuiSkin::Load and both asset loads.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(GuiSkinTest, TheShippedDefaultSkinLoadsWithoutWarnings) {
    Resources::SetRoot(VANTOR_TEST_RESOURCES);
    Log::Capture log;
    const auto skin = GuiSkin::Load("skins/default");
    // The root is restored before the first assertion, because a failing ASSERT leaves the test at
    // once and would keep the root set for the tests after it.
    Resources::SetRoot({});
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
    EXPECT_TRUE(skin->Button().Bold());
}

TEST(GuiSkinTest, StylesAreValuesCopiedOutOfTheSkin) {
    GuiSkin skin("copy");
    // Taken by value on purpose: through a GuiStyle& the edits below would change the skin's own
    // button.
    GuiStyle copy = skin.Button();
    copy.fontSize = 40;
    copy.normal.textColor = Color::red;
    EXPECT_NE(skin.Button().fontSize, 40);
    EXPECT_NE(skin.Button().normal.textColor, Color::red);
    GuiStyle built;  // an empty style built in code: black text, no background
    EXPECT_EQ(built.normal.textColor, Color::black);
    EXPECT_FALSE(built.normal.HasBackground());
}

}  // namespace
}  // namespace vtr::test

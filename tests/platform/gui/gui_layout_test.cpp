// GuiLayout: controls placed one after another in columns and rows, sizes from options, styles and
// content, and flexible space settling in the second frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/gui_layout.h"
#include "platform/gui/gui_skin.h"
#include "tests/platform/gui/gui_test_support.h"

namespace vtr::test {
namespace {

// Lays out controls without giving them positions and compares the rectangles they end up with. A
// frame opens an area, or a window that acts as one, and the controls in it take their places in
// call order; rows and areas must be closed in reverse order of opening. Most tests use the style
// from Spaced, so that expected positions can be added up by hand from margins of 5.
class GuiLayoutTest : public GuiTest {
protected:
    // A style with 5-pixel margins and no padding, so that the arithmetic stays visible.
    static GuiStyle Spaced() {
        // A copy, so changing it leaves the built-in skin as it is for other tests.
        GuiStyle style = GuiSkin::BuiltIn()->Button();
        style.name = "Spaced";
        style.margin = {5, 5, 5, 5};
        return style;
    }
};

TEST_F(GuiLayoutTest, AColumnInAnAreaStacksControlsSeparatedByTheirMargins) {
    const GuiStyle style = Spaced();
    Frame([&] {
        GuiLayout::BeginArea(Rect(100, 50, 300, 400));
        GuiLayout::Button("Play", style, GuiLayout::Width(260), GuiLayout::Height(50));
        GuiLayout::Button("Home", style, GuiLayout::Width(260), GuiLayout::Height(50));
        GuiLayout::Space(20);
        GuiLayout::Button("Wide", style);  // stretches to the column: 300 − 2 × 5
        GuiLayout::EndArea();
    });
    ExpectRect(Item("Play").rect, Rect(105, 55, 260, 50));
    // Neighbouring margins overlap instead of adding up: "Play" ends at 55 + 50 = 105 and "Home"
    // starts 5 pixels lower, not 10.
    ExpectRect(Item("Home").rect, Rect(105, 110, 260, 50));
    EXPECT_NEAR(Item("Wide").rect.y, 110 + 50 + 5 + 20 + 5, 1e-3f);  // both margins stay around the space
    EXPECT_NEAR(Item("Wide").rect.width, 290, 1e-3f);
}

// Within the row the margins overlap too: 5 + 200 + 5 = 210. Below the row they do not. The row
// takes 5 + 50 + 5 = 60 pixels and the next button adds its own margin, which puts it at y = 65.
// Its width is 800 - 2 × 5 = 790.
TEST_F(GuiLayoutTest, ARowPlacesControlsSideBySideAndTheColumnContinuesBelowIt) {
    const GuiStyle style = Spaced();
    Frame([&] {
        GuiLayout::BeginArea(Rect(0, 0, 800, 300));
        GuiLayout::BeginHorizontal();
        GuiLayout::Button("Decrease", style, GuiLayout::Width(200), GuiLayout::Height(50));
        GuiLayout::Button("Increase", style, GuiLayout::Width(200), GuiLayout::Height(50));
        GuiLayout::EndHorizontal();
        GuiLayout::Button("Below", style, GuiLayout::Height(30));
        GuiLayout::EndArea();
    });
    ExpectRect(Item("Decrease").rect, Rect(5, 5, 200, 50));
    ExpectRect(Item("Increase").rect, Rect(210, 5, 200, 50));
    ExpectRect(Item("Below").rect, Rect(5, 65, 790, 30));
}

TEST_F(GuiLayoutTest, FlexibleSpacePushesTheRestToTheEndFromTheSecondFrame) {
    const GuiStyle style = Spaced();
    auto frame = [&] {
        Frame([&] {
            GuiLayout::BeginArea(Rect(0, 0, 300, 100));
            GuiLayout::BeginHorizontal();
            GuiLayout::FlexibleSpace();
            GuiLayout::Button("Right", style, GuiLayout::Width(50), GuiLayout::Height(20));
            GuiLayout::EndHorizontal();
            GuiLayout::EndArea();
        });
    };
    frame();
    // In the first frame the space takes no width yet, so the button sits at its left margin. From
    // the second frame on it ends at 300 - 5 = 295.
    EXPECT_NEAR(Item("Right").rect.x, 5, 1e-3f);
    frame();
    EXPECT_NEAR(Item("Right").rect.xMax(), 295, 1e-3f);
    frame();
    EXPECT_NEAR(Item("Right").rect.xMax(), 295, 1e-3f);  // settled
}

TEST_F(GuiLayoutTest, ALabelWithoutOptionsTakesItsTextsSizeAndAToolbarSplitsItsWidth) {
    const std::vector<std::string> tabs = {"Audio", "Graphics"};
    GuiStyle label = GuiSkin::BuiltIn()->Label();
    // With stretching and wrapping both off, the width comes from the text alone rather than from
    // the 800-pixel column.
    label.stretchWidth = false;
    label.wordWrap = false;
    int selected = 0;
    Frame([&] {
        GuiLayout::BeginArea(Rect(0, 0, 800, 300));
        GuiLayout::Label("Volume", label);
        selected = GuiLayout::Toolbar(selected, tabs, GuiSkin::BuiltIn()->Toolbar(), GuiLayout::Width(800),
                                      GuiLayout::Height(50));
        GuiLayout::EndArea();
    });
    const Rect volume = Item("Volume").rect;
    // The text's width depends on the font's glyphs, so it is only bracketed: wider than the
    // padding, far narrower than the column. The height is one line and can be computed.
    EXPECT_GT(volume.width, label.padding.Horizontal());
    EXPECT_LT(volume.width, 200.0f);
    EXPECT_NEAR(volume.height, label.EffectiveFontSize() + label.padding.Vertical(), 1e-3f);
    // Two tabs share 800 pixels, 400 each. Their y depends on the label above, so it is taken from
    // the first cell.
    ExpectRect(Item("Graphics").rect, Rect(400, Item("Audio").rect.y, 400, 50));
}

TEST_F(GuiLayoutTest, LayoutInAWindowStartsInsideTheWindowsPadding) {
    GuiStyle window = GuiSkin::BuiltIn()->Window();
    // The third value is the top padding, larger than the rest so that a swapped side would show.
    window.padding = {8, 8, 20, 8};
    const GuiStyle style = Spaced();
    Frame([&] {
        Gui::Window(
            1, Rect(100, 100, 300, 200),
            [&](int) { GuiLayout::Button("First", style, GuiLayout::Height(30)); }, "", window);
    });
    // No BeginArea is needed in a window. Padding and margin add up here, giving (113, 125) and a
    // width of 300 - 16 - 10 = 274.
    ExpectRect(Item("First").rect, Rect(100 + 8 + 5, 100 + 20 + 5, 300 - 16 - 10, 30));
}

}  // namespace
}  // namespace vtr::test

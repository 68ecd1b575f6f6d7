// Immediate GUI controls on the recording backend: where things land under groups, windows and the
// GUI matrix, how the pointer drives buttons, fields, toolbars and sliders, and drawing order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_skin.h"
#include "platform/render/texture.h"
#include "tests/platform/gui/gui_test_support.h"

namespace vtr::test {
namespace {

// Runs immediate-mode GUI code through the fixture's Frame and checks what a recording backend
// noted for it: rectangles, clips, colours and drawing order. Pointer and keyboard events are set
// on the input object first and take effect in the next Frame, so the order of input calls and
// frames is part of what a test states. Tests that span several frames wrap Frame in a local
// lambda and carry the control's returned value over to the next call, since the controls take
// their current value as an argument. Item looks a recorded control up by its text, so a test
// gives its controls distinct texts.
class GuiControlsTest : public GuiTest {};

// ---- Placement

struct ScaledGroupCase {
    Vector2 scale;
    Rect expected;
};

// One body runs per pair of scale and expected screen rectangle. The fixture adds nothing to
// GuiTest but the parameter.
class ScaledGroupTest : public GuiTest, public ::testing::WithParamInterface<ScaledGroupCase> {};

// The matrix is set before the group opens, so it scales the group's origin as well as the label.
// With scale (2, 2) the label's corner is ((10 + 5) × 2, (20 + 5) × 2) = (30, 50) and its size 100
// × 20.
TEST_P(ScaledGroupTest, ALabelInsideAScaledGroupLandsWhereTheMatrixPutsIt) {
    Frame([] {
        Gui::SetMatrix(GuiMatrix::Scale(GetParam().scale));
        Gui::BeginGroup(Rect(10, 20, 100, 100));
        Gui::Label(Rect(5, 5, 50, 10), "Hi");
        Gui::EndGroup();
    });
    ExpectRect(Item("Hi").rect, GetParam().expected);
}

// The last case scales the axes differently, so a mix-up of x and y shows: y becomes (20 + 5) ×
// 0.5 = 12.5 and the height 10 × 0.5 = 5.
INSTANTIATE_TEST_SUITE_P(Scales, ScaledGroupTest,
                         ::testing::Values(ScaledGroupCase{{1, 1}, {15, 25, 50, 10}},
                                           ScaledGroupCase{{2, 2}, {30, 50, 100, 20}},
                                           ScaledGroupCase{{2, 0.5f}, {30, 12.5f, 100, 5}}));

// Origins add up to 100 + 10 = 110. On each axis the outer group covers 100 to 150 and the inner
// one 110 to 210, which leaves a clip from 110 to 150, 40 pixels wide.
TEST_F(GuiControlsTest, AGroupClipsAndNestedGroupsAddTheirOrigins) {
    Frame([] {
        Gui::BeginGroup(Rect(100, 100, 50, 50));
        Gui::BeginGroup(Rect(10, 10, 100, 100));
        Gui::Label(Rect(0, 0, 10, 10), "Deep");
        Gui::EndGroup();
        Gui::EndGroup();
    });
    ExpectRect(Item("Deep").rect, Rect(110, 110, 10, 10));
    // The inner group reaches past the outer one: the clip is what both allow.
    ExpectRect(Item("Deep").clip, Rect(110, 110, 40, 40));
}

TEST_F(GuiControlsTest, AWindowsContentIsWindowLocalAndClippedToTheWindow) {
    Rect returned;
    Frame([&] {
        returned = Gui::Window(
            7, Rect(100, 50, 200, 100), [](int) { Gui::Label(Rect(10, 30, 50, 20), "Inside"); }, "Title");
    });
    // Nothing drags the window here, so the rectangle comes back as it went in. The label lands at
    // (100 + 10, 50 + 30), and its clip is the whole window rectangle, not a smaller content area.
    ExpectRect(returned, Rect(100, 50, 200, 100));
    ExpectRect(Item("Inside").rect, Rect(110, 80, 50, 20));
    ExpectRect(Item("Inside").clip, Rect(100, 50, 200, 100));
    EXPECT_EQ(Item("Inside").windowId, 7);
    EXPECT_EQ(Item("Title").kind, GuiItemKind::Window);
}

TEST_F(GuiControlsTest, RotateAroundPivotTurnsClockwiseOnScreenAboutAGroupLocalPivot) {
    Frame([] {
        Gui::BeginGroup(Rect(100, 100, 200, 200));
        // Saved inside the group and before the turn, so that putting it back removes the rotation
        // alone. The group's origin still applies to the box drawn afterwards.
        const GuiMatrix saved = Gui::Matrix();
        Gui::RotateAroundPivot(90, Vector2(50, 50));
        // A box straight above the pivot...
        Gui::Box(Rect(45, 0, 10, 10), "Needle");
        Gui::SetMatrix(saved);
        Gui::Box(Rect(0, 0, 10, 10), "After");
        Gui::EndGroup();
    });
    // ...ends up straight to the right of it: the pivot is (150, 150) on screen.
    const GuiRecordedItem& needle = Item("Needle");
    // The needle's centre is (50, 5) in the group, 45 pixels above the pivot. A quarter turn
    // clockwise puts it 45 pixels to the right, at 150 + 45 = 195.
    EXPECT_NEAR(needle.Center().x, 195.0f, 1e-3f);
    EXPECT_NEAR(needle.Center().y, 150.0f, 1e-3f);
    // Its first corner (top-left before turning) is now top-right.
    EXPECT_NEAR(needle.corners[0].x, 200.0f, 1e-3f);
    // Relative to the pivot the corner starts at (-5, -50). Turning maps (x, y) to (-y, x), which
    // gives (50, -5), or (200, 145) on screen.
    EXPECT_NEAR(needle.corners[0].y, 145.0f, 1e-3f);
    // Restoring the saved matrix undoes it.
    ExpectRect(Item("After").rect, Rect(100, 100, 10, 10));
}

TEST_F(GuiControlsTest, RotatingUnderAScaleKeepsThePivotWhereItIsOnScreen) {
    Frame([] {
        Gui::SetMatrix(GuiMatrix::Scale({2, 2}));
        Gui::RotateAroundPivot(180, Vector2(50, 50));
        // An empty box at the pivot has the pivot as its centre, and a turn must leave it in place
        // at (50 × 2, 50 × 2) = (100, 100). Turning about the unscaled screen point (50, 50)
        // instead would throw it to (0, 0).
        Gui::Box(Rect(50, 50, 0, 0), "Pivot");
    });
    EXPECT_NEAR(Item("Pivot").Center().x, 100.0f, 1e-3f);
    EXPECT_NEAR(Item("Pivot").Center().y, 100.0f, 1e-3f);
}

// ---- Pointer

TEST_F(GuiControlsTest, APressedButtonReturnsTrueExactlyOnceOnRelease) {
    const Rect rect(10, 10, 100, 40);
    std::vector<bool> results;
    // Each call is one frame and adds one result, so the vector lists the button's answers frame
    // by frame.
    auto frame = [&] { Frame([&] { results.push_back(Gui::Button(rect, "OK")); }); };
    frame();  // no pointer yet
    input.MoveTo({50, 30});
    input.Press();
    frame();
    frame();  // held
    input.Release();
    frame();
    frame();
    // The click is reported in the fourth frame, the one that sees the release. The press, the
    // hold and the frame after the release give false.
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, true, false}));
}

TEST_F(GuiControlsTest, AButtonReleasedOutsideOrPressedElsewhereIsNotClicked) {
    const Rect rect(10, 10, 100, 40);
    bool clicked = false;
    // Button stands left of the || on purpose: with the operands swapped, short-circuiting would
    // stop calling the control once clicked is true.
    auto frame = [&] { Frame([&] { clicked = Gui::Button(rect, "OK") || clicked; }); };
    input.MoveTo({50, 30});
    input.Press();
    frame();
    input.MoveTo({300, 300});  // dragged off
    frame();
    input.Release();
    frame();
    // The second half reverses the gesture. A click needs both the press and the release over the
    // button, so a release alone does not count.
    input.MoveTo({300, 300});
    input.Press();  // pressed elsewhere, released over it
    frame();
    input.MoveTo({50, 30});
    input.Release();
    frame();
    EXPECT_FALSE(clicked);
}

TEST_F(GuiControlsTest, ATapWithinOneFrameAndPressButtonClickOnce) {
    int clicks = 0;
    auto frame = [&] { Frame([&] { clicks += Gui::Button(Rect(10, 10, 100, 40), "OK") ? 1 : 0; }); };
    // Press and release both arrive before the next frame, so the button has to notice a click
    // without ever having seen the pointer held down.
    input.Tap({20, 20});
    frame();
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(gui.Recorder().PressButton("OK"));
    frame();
    // A second frame after the scripted press shows that it is used up once: the count stays at 2.
    frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(gui.Recorder().PressButton("Missing"));
}

// Unlike Button, the answer follows the pointer from frame to frame. Sliding off gives false but
// does not end the hold, so coming back gives true again without a new press.
TEST_F(GuiControlsTest, RepeatButtonIsTrueWhileHeldOverIt) {
    std::vector<bool> results;
    auto frame = [&] { Frame([&] { results.push_back(Gui::RepeatButton(Rect(0, 0, 50, 50), "Gas")); }); };
    input.MoveTo({25, 25});
    input.Press();
    frame();
    frame();
    input.MoveTo({100, 100});  // slid off while held
    frame();
    input.MoveTo({25, 25});
    frame();  // back over it, still held
    input.Release();
    frame();
    EXPECT_EQ(results, (std::vector<bool>{true, true, false, true, false}));
}

TEST_F(GuiControlsTest, AWindowAboveAButtonKeepsThePointerFromIt) {
    int clicks = 0;
    auto frame = [&] {
        // The button's component runs before the one that opens the window. In a first frame the
        // button could not know that something will cover it, which is why the tap waits for the
        // second.
        Frame({[&] { clicks += Gui::Button(Rect(0, 0, 100, 100), "Under") ? 1 : 0; },
               [&] { Gui::Window(1, Rect(0, 0, 200, 200), nullptr, "Cover"); }});
    };
    frame();  // the window is known from here on
    input.Tap({50, 50});
    frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(GuiControlsTest, TextFieldTakesFocusOnPressAndEditsWithTypedText) {
    std::string name = "Al";
    auto frame = [&] { Frame([&] { name = Gui::TextField(Rect(0, 0, 200, 30), name); }); };
    // Text typed without focus is dropped, not kept for later: the "x" does not turn up after the
    // field gains focus either.
    input.Type("x");
    frame();
    EXPECT_EQ(name, "Al");  // not focused yet
    input.Tap({10, 10});
    frame();
    EXPECT_TRUE(Item("Al").focused);
    input.Type("ice");
    frame();
    // The name grows from "Al" to "Alice", the backspace takes the "e", and "é" follows. Cutting
    // only one byte off that UTF-8 character would leave a broken string that differs from "Alic".
    input.PressBackspace();
    input.Type("é");
    frame();
    input.PressBackspace();  // removes the whole two-byte character
    frame();
    EXPECT_EQ(name, "Alic");
    input.PressReturn();
    frame();
    input.Type("zzz");
    frame();
    EXPECT_EQ(name, "Alic");  // return ended the editing
}

TEST_F(GuiControlsTest, TextAreaKeepsReturnAsALineBreakAndAPressElsewhereEndsFocus) {
    std::string text;
    auto frame = [&] { Frame([&] { text = Gui::TextArea(Rect(0, 0, 200, 60), text); }); };
    input.Tap({10, 10});
    frame();
    input.Type("a");
    input.PressReturn();
    frame();
    // The press outside and the "b" reach the same frame, and the "b" still goes into the text.
    // Focus is gone only for the frame after, so the "c" is lost and the result is "a\nb".
    input.Tap({500, 500});
    input.Type("b");
    frame();
    input.Type("c");
    frame();
    EXPECT_EQ(text, "a\nb");
}

TEST_F(GuiControlsTest, ToolbarReturnsTheClickedCellAndMarksTheSelectedOne) {
    const std::vector<std::string> tabs = {"Audio", "Graphics"};
    int selected = 0;
    auto frame = [&] { Frame([&] { selected = Gui::Toolbar(Rect(0, 0, 200, 40), selected, tabs); }); };
    frame();
    EXPECT_TRUE(Item("Audio").on);
    // Two cells share the 200 pixels equally, so the second starts at x = 100. Each cell is
    // recorded as an item of its own, which lets PressButton find it by its label.
    ExpectRect(Item("Graphics").rect, Rect(100, 0, 100, 40));
    ASSERT_TRUE(gui.Recorder().PressButton("Graphics"));
    frame();
    EXPECT_EQ(selected, 1);
    // The frame that returned 1 was still given 0 as the selection. The mark can be checked only
    // after another frame that is passed the new value.
    frame();
    EXPECT_TRUE(Item("Graphics").on);
    EXPECT_FALSE(Item("Audio").on);
}

TEST_F(GuiControlsTest, HorizontalSliderFollowsThePointerWithinItsRange) {
    float volume = 0.5f;
    auto frame = [&] { Frame([&] { volume = Gui::HorizontalSlider(Rect(0, 0, 112, 12), volume, 0, 1); }); };
    frame();
    EXPECT_FLOAT_EQ(volume, 0.5f);
    // The 12-pixel thumb travels 100 pixels: its centre at x = 6 + 100 t.
    input.MoveTo({31, 6});
    input.Press();
    frame();
    // The thumb centre at x = 31 gives t = (31 - 6) / 100 = 0.25.
    EXPECT_NEAR(volume, 0.25f, 1e-5f);
    // The pointer has left the slider's rectangle, but the drag goes on because the press began on
    // it. The position would give t = 4.94, which is held to the range's end.
    input.MoveTo({500, 6});  // dragged past the end, still held
    frame();
    EXPECT_FLOAT_EQ(volume, 1.0f);
    input.Release();
    frame();
    EXPECT_FLOAT_EQ(volume, 1.0f);
}

// The handle is window-local, so the press at (150, 110) is at (50, 10) in the window and hits it.
// The move by (20, 30) carries the corner to (120, 130). After the release, moving to (400, 400)
// changes nothing. The returned rectangle must be passed in again each frame for the move to last.
TEST_F(GuiControlsTest, DragWindowMovesTheReturnedRectByThePointerMovement) {
    Rect window(100, 100, 200, 100);
    auto frame = [&] {
        Frame([&] {
            window = Gui::Window(
                3, window, [](int) { Gui::DragWindow(Rect(0, 0, 200, 20)); }, "Drag");
        });
    };
    input.MoveTo({150, 110});
    input.Press();
    frame();
    input.MoveTo({170, 140});
    frame();
    input.Release();
    frame();
    input.MoveTo({400, 400});
    frame();
    ExpectRect(window, Rect(120, 130, 200, 100));
}

// ---- Drawing order and state

TEST_F(GuiControlsTest, ALowerDepthIsDrawnOnTopWhateverTheCallOrder) {
    // Both call orders are tried, so that the result cannot come from the order in which the
    // components ran. A higher draw index means drawn later, hence on top.
    for (bool frontFirst : {false, true}) {
        auto back = [] {
            Gui::SetDepth(0);
            Gui::Label(Rect(0, 0, 10, 10), "Back");
        };
        auto front = [] {
            Gui::SetDepth(-1);
            Gui::Label(Rect(0, 0, 10, 10), "Front");
        };
        if (frontFirst) {
            Frame({front, back});
        } else {
            Frame({back, front});
        }
        EXPECT_GT(gui.Recorder().DrawIndex("Front"), gui.Recorder().DrawIndex("Back")) << frontFirst;
        EXPECT_EQ(Item("Front").depth, -1);
    }
}

// The calls run against the expected order: the higher id is opened first and the plain label
// comes last, yet the label is drawn lowest and id 10 stays below id 20 until it is brought
// forward.
TEST_F(GuiControlsTest, WindowsDrawAbovePlainControlsInIdOrderUnlessBroughtToFront) {
    auto frame = [&](bool bringLowToFront) {
        Frame([&] {
            Gui::Window(20, Rect(0, 0, 50, 50), nullptr, "High");
            Gui::Window(10, Rect(0, 0, 50, 50), nullptr, "Low");
            if (bringLowToFront) Gui::BringWindowToFront(10);
            Gui::Label(Rect(0, 0, 10, 10), "Plain");
        });
    };
    frame(false);
    // The reference is taken once and read again after the second frame, so it gives that frame's
    // order by then.
    const GuiRecorder& recorder = gui.Recorder();
    EXPECT_LT(recorder.DrawIndex("Plain"), recorder.DrawIndex("Low"));
    EXPECT_LT(recorder.DrawIndex("Low"), recorder.DrawIndex("High"));
    frame(true);
    EXPECT_LT(recorder.DrawIndex("High"), recorder.DrawIndex("Low"));
}

TEST_F(GuiControlsTest, TheSameWindowIdTwiceInOnePassDrawsBothTheLaterOnTop) {
    Frame([] {
        Gui::Window(
            4, Rect(0, 0, 100, 100), [](int) { Gui::Label(Rect(0, 0, 10, 10), "Podium"); }, "");
        Gui::Window(9, Rect(0, 0, 100, 100), nullptr, "Other");
        Gui::Window(
            4, Rect(0, 0, 100, 100), [](int) { Gui::Label(Rect(0, 0, 10, 10), "Grid"); }, "");
    });
    const GuiRecorder& recorder = gui.Recorder();
    // Rules out a negative index first, which would satisfy the comparison below without the label
    // having been drawn.
    ASSERT_GE(recorder.DrawIndex("Podium"), 0);
    EXPECT_LT(recorder.DrawIndex("Podium"), recorder.DrawIndex("Grid"));
    EXPECT_LT(recorder.DrawIndex("Grid"), recorder.DrawIndex("Other"));  // id 9 above id 4
}

TEST_F(GuiControlsTest, DrawingStateIsResetForEachComponent) {
    auto skin = std::make_shared<GuiSkin>("other");
    GuiStyle big = skin->Label();
    big.fontSize = 40;
    big.name = "label";
    skin->SetStyle(big);
    // The first component leaves every setting changed and a group open. If any of it carried
    // over, the second one's label would be moved, scaled by 3, tinted, or drawn at another depth
    // or font size.
    Frame({[&] {
               // Like a screen fade: it sets everything and restores nothing.
               Gui::SetSkin(skin);
               Gui::SetColor(Color(0, 0, 0, 0.5f));
               Gui::SetMatrix(GuiMatrix::Scale({3, 3}));
               Gui::SetDepth(-1);
               Gui::BeginGroup(Rect(50, 50, 10, 10));
           },
           [] {
               // Checked inside the callback, where the current skin is the one that this
               // component's controls use.
               EXPECT_EQ(Gui::Skin().Label().fontSize, GuiStyle().fontSize);
               Gui::Label(Rect(1, 2, 30, 40), "Next");
           }});
    const GuiRecordedItem& next = Item("Next");
    ExpectRect(next.rect, Rect(1, 2, 30, 40));
    EXPECT_EQ(next.depth, 0);
    EXPECT_EQ(next.color, GuiSkin::BuiltIn()->Label().normal.textColor);
}

TEST_F(GuiControlsTest, ColoursMultiplyTextBackgroundsAndTexturesAsDocumented) {
    auto image = Texture::Create("test/white", 2, 2, std::vector<uint8_t>(16, 255));
    GuiStyle style;
    style.normal.textColor = Color(1, 0, 0, 1);
    style.normal.backgroundColor = Color(0, 0, 1, 1);
    Frame([&] {
        Gui::SetColor(Color(1, 1, 1, 0.5f));
        Gui::SetContentColor(Color(0.5f, 1, 1, 1));
        Gui::SetBackgroundColor(Color(1, 1, 1, 0.5f));
        Gui::Label(Rect(0, 0, 10, 10), "Text", style);
        Gui::Box(Rect(0, 0, 10, 10), "", style);
        Gui::DrawTexture(Rect(0, 0, 10, 10), image, ScaleMode::ScaleToFit, false);
    });
    // Text takes style × content colour × GUI colour: red is 1 × 0.5 × 1 = 0.5 and alpha 1 × 1 ×
    // 0.5 = 0.5. Factors of 0.5 and 1 are exact in floating point, so plain equality works.
    EXPECT_EQ(Item("Text").color, Color(0.5f, 0, 0, 0.5f));
    const GuiRecorder& recorder = gui.Recorder();
    // The box and the texture are looked up with the same text, so the kind has to tell them
    // apart.
    const GuiRecordedItem* box = recorder.Find("", GuiItemKind::Box);
    ASSERT_NE(box, nullptr);
    // The background takes the background colour and the GUI colour but not the content colour:
    // alpha is 1 × 0.5 × 0.5 = 0.25.
    EXPECT_EQ(box->color, Color(0, 0, 1, 0.25f));
    const GuiRecordedItem* texture = recorder.Find("", GuiItemKind::Texture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->texture, "test/white");
    EXPECT_EQ(texture->color, Color(1, 1, 1, 0.5f));  // the GUI colour only
    EXPECT_FALSE(texture->alphaBlend);
    EXPECT_EQ(texture->scaleMode, ScaleMode::ScaleToFit);
}

TEST_F(GuiControlsTest, UnbalancedGroupsAndCallsOutsideThePassWarnOnceAndDrawNothing) {
    // Must exist before the frame runs in order to catch its warnings.
    Log::Capture log;
    Frame({[] { Gui::EndGroup(); }, [] { Gui::BeginGroup(Rect(10, 10, 10, 10)); },
           [] { Gui::Label(Rect(0, 0, 5, 5), "Top"); }});
    // Had the second component's group stayed open, the label would sit at (10, 10).
    ExpectRect(Item("Top").rect, Rect(0, 0, 5, 5));  // the open group did not leak
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "EndGroup without a matching BeginGroup"), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "BeginGroup without EndGroup"), 1);
    EXPECT_FALSE(Gui::InPass());
    EXPECT_FALSE(Gui::Button(Rect(0, 0, 10, 10), "Nowhere"));
}

}  // namespace
}  // namespace vtr::test

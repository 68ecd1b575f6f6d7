// Retained UI in a running scene: placement under a scaled panel, buttons and toggles running the
// operations named in the scene, radio groups, and the warning for an unknown operation.

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/type_registry.h"
#include "platform/gui/retained_ui.h"
#include "platform/gui/ui_actions.h"
#include "tests/platform/gui/gui_scene_support.h"
#include "tests/platform/gui/gui_test_support.h"

namespace vtr::test {

// Stands in for a menu component whose operations the scene's controls name.
class MenuProbe : public Component {
public:
    void PlayClick() { ++clicks; }
    void OnRadioButtonCheck() { ++checks; }
    int clicks = 0;
    int checks = 0;
};

}  // namespace vtr::test

VTR_COMPONENT_NAMED(vtr::test::MenuProbe, "MenuProbe", 0);

namespace vtr::test {
namespace {

// Each test starts with a MenuProbe on the object ChooseCar and a UIPanel on panelControl.
// Controls added by a test reach the probe only through the operation name they carry.
class RetainedUiTest : public GuiSceneTest {
protected:
    void SetUp() override {
        // The base SetUp comes first, since it makes the engine and loads the scene that the
        // objects below go into.
        GuiSceneTest::SetUp();
        // An operation can be registered as a member function or as a callable that takes the
        // Component. The callable has to cast for itself, which is valid only while its target
        // really is a MenuProbe.
        UIActions::Register("MenuProbe.PlayClick", &MenuProbe::PlayClick);
        UIActions::Register("MenuProbe.OnRadioButtonCheck",
                            [](Component& target) { static_cast<MenuProbe&>(target).OnRadioButtonCheck(); });
        probe = &CreateObject("ChooseCar").AddComponent<MenuProbe>();
        panelObject = &CreateObject("panelControl");
        panel = &panelObject->AddComponent<UIPanel>();
    }
    void TearDown() override {
        // Registrations are static and would otherwise outlast the engine and carry over into the
        // next test.
        UIActions::Clear();
        GuiSceneTest::TearDown();
    }

    template <class T>
    T& Child(const char* name, Vector3 position) {
        Object& object = CreateObject(name);
        object.GetNode().SetParent(&panelObject->GetNode(), false);
        // Set after the parent, so the position counts from the panel's node.
        object.GetNode().SetLocalPosition(position);
        return object.AddComponent<T>();
    }

    MenuProbe* probe = nullptr;
    Object* panelObject = nullptr;
    UIPanel* panel = nullptr;
};

TEST_F(RetainedUiTest, AButtonRunsTheOperationItsSceneNamesOncePerClick) {
    UIButton& play = Child<UIButton>("Play", {0, 0, 0});
    play.text = "Play";
    play.onClick = "MenuProbe.PlayClick";
    // A frame has to run before the press, since PressButton finds the button by the text that was
    // drawn. Of the two frames after it, the second shows that one press is not run again.
    engine->RunFrame();
    ASSERT_TRUE(Recorder().PressButton("Play")) << Recorder().Describe();
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(RetainedUiTest, ElementsAreCentredByTheirPositionsAndScaledWithTheirPanel) {
    panel->anchor = {0.5f, 0.5f};
    UIText& label = Child<UIText>("label", {100, 50, 0});  // right of and ABOVE the panel's centre
    label.SetText("Loading...");
    label.size = {200, 40};
    engine->RunFrame();
    const GuiRecordedItem* drawn = Recorder().Find("Loading...");
    ASSERT_NE(drawn, nullptr);
    // The panel's anchor is the screen centre (480, 320). The label's centre lies 100 to the right
    // and 50 up, at (580, 270), because scene y grows upwards and GUI y downwards. Taking off half
    // of 200 × 40 gives the corner (480, 250).
    ExpectRect(drawn->rect, Rect(480 + 100 - 100, 320 - 50 - 20, 200, 40));

    panelObject->GetNode().SetLocalScale({2, 2, 1});  // what SetScale does with s = 2
    engine->RunFrame();
    // The scale doubles the offset as well as the size: the centre moves to (680, 220), and half
    // of 400 × 80 taken off gives the corner (480, 180).
    ExpectRect(Recorder().Find("Loading...")->rect, Rect(480 + 200 - 200, 320 - 100 - 40, 400, 80));

    panelObject->SetActive(false);  // hiding the panel hides what is in it
    engine->RunFrame();
    EXPECT_EQ(Recorder().Find("Loading..."), nullptr);
}

TEST_F(RetainedUiTest, TogglesInAGroupAreRadioButtonsAndReportEachChange) {
    UIToggle& tilt = Child<UIToggle>("accellerationCheck", {0, 50, 0});
    UIToggle& wheel = Child<UIToggle>("steerButtonCheck", {0, -50, 0});
    for (UIToggle* toggle : {&tilt, &wheel}) {
        toggle->group = "steering";
        toggle->onValueChanged = "MenuProbe.OnRadioButtonCheck";
    }
    tilt.text = "Tilt";
    wheel.text = "Wheel";
    // Switching a toggle on from code reports the change at once, before any frame has run. The
    // wheel toggle was off already, so it adds no report and the count is 1.
    tilt.SetIsOn(true);
    EXPECT_EQ(probe->checks, 1);
    engine->RunFrame();
    ASSERT_TRUE(Recorder().PressButton("Wheel"));
    engine->RunFrame();
    EXPECT_TRUE(wheel.IsOn());
    EXPECT_FALSE(tilt.IsOn());
    EXPECT_EQ(probe->checks, 3);                   // wheel on, tilt off
    ASSERT_TRUE(Recorder().PressButton("Wheel"));  // the one that is on stays on
    engine->RunFrame();
    EXPECT_TRUE(wheel.IsOn());
    EXPECT_EQ(probe->checks, 3);
    engine->RunFrame();
    EXPECT_TRUE(Recorder().Find("Wheel")->on);
}

TEST_F(RetainedUiTest, AnUnknownOperationWarnsOnceAtStartAndTheButtonDoesNothing) {
    // The capture must be in place before the first frame, as the unknown operation is reported
    // when the button starts and not when it is pressed.
    Log::Capture log;
    UIButton& button = Child<UIButton>("Rate", {0, 0, 0});
    button.text = "Rate";
    // Only the operation is unknown: an object called ChooseCar is in the scene, but SetUp
    // registered no such name.
    button.onClick = "ChooseCar.RateGameClic";
    engine->RunFrame();
    EXPECT_EQ(
        log.Count(
            LogLevel::Warning,
            "UI action \"ChooseCar.RateGameClic\" of \"Rate\" is not registered; the control does nothing"),
        1);
    ASSERT_TRUE(Recorder().PressButton("Rate"));
    engine->RunFrames(2);
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
    EXPECT_EQ(probe->clicks, 0);
}

TEST_F(RetainedUiTest, AnInputFieldEditsItsText) {
    UIInputField& field = Child<UIInputField>("name", {0, 0, 0});
    field.SetText("Al");
    engine->RunFrame();
    // The tap lands on the field in the middle of the 960 × 640 screen and needs a frame of its
    // own to give it the focus. Text typed after that is added at the end, so "Al" and "ex" make
    // "Alex".
    input->Tap({480, 320});
    engine->RunFrame();
    input->Type("ex");
    engine->RunFrame();
    EXPECT_EQ(field.Text(), "Alex");
}

}  // namespace
}  // namespace vtr::test

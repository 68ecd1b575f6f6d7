// The front end's rules: the name entry (blanks refused, surrounding blanks kept, one line, D
// ignored while typing and honoured otherwise), the car pick, the fade, the arrow panel's scroll,
// the race choice in the settings store and the pause menu's flow.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "frontend/choose_car.h"
#include "frontend/display_change_countdown.h"
#include "frontend/menu_controller.h"
#include "frontend/pause_menu.h"
#include "frontend/player_name.h"
#include "frontend/race_choice.h"
#include "frontend/scene_decorations.h"
#include "frontend/screen_fade.h"
#include "frontend/start_screen.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"
#include "platform/input/input_rebinding.h"
#include "platform/input/input_state.h"
#include "platform/io/player_settings.h"
#include "platform/io/settings.h"
#include "platform/physics/physics_module.h"
#include "platform/runtime/player_settings_effects.h"
#include "race/race_manager.h"
#include "tests/frontend/frontend_scene_support.h"
#include "tests/platform/io/temp_dir.h"

namespace vtr::test {
namespace {

// One typed name with the verdict IsNameAcceptable must give and the name the racer must carry
// once that text is in the store.
struct NameCase {
    const char* typed;
    bool accepted;
    const char* racerName;  // the racer name once stored
};

TEST(PlayerName, BlanksAreRefusedAndSurroundingBlanksKept) {
    // The store opens in a temporary directory declared before it, so the directory is still there
    // when Settings::Close runs at the end.
    testing::TempDir dir;
    Settings::Open(dir.Path());
    const NameCase cases[] = {
        {"", false, "Player"},  {"   \t ", false, "Player"},
        {"Ada", true, "Ada"},   {"  Ada Lovelace ", true, "  Ada Lovelace "},
        {"Ada\n", true, "Ada"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(IsNameAcceptable(c.typed), c.accepted);
        // Refused names are stored too, past the check the start screen makes, to show that
        // PlayerRacerName has its own fallback: a stored "   \t " still races as "Player".
        Settings::SetString(kPlayerNameKey, c.typed);
        EXPECT_EQ(PlayerRacerName(), c.racerName);
    }
    // Line breaks and tabs are dropped wherever they stand, not only at the end: "A\r\nda\t" loses
    // three characters and becomes "Ada".
    EXPECT_EQ(OneLineName("A\r\nda\t"), "Ada");
    Settings::Close();
}

// The expected values follow one minus the seconds since the load, held at zero: 0.5 s gives 0.5,
// and 2.5 s gives 0 instead of -1.5.
TEST(ScreenFade, OpaqueAtTheLoadAndClearAfterOneSecond) {
    EXPECT_FLOAT_EQ(FadeAlpha(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(FadeAlpha(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(FadeAlpha(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(FadeAlpha(2.5f), 0.0f);
}

// The offset is time multiplied by speed, with the time starting again every ten seconds and the
// flag turning the sign. At 12.5 s and speed 1 the remainder 2.5 gives 2.5; at 31 s and speed 2
// the remainder 1 gives 2, reversed to -2. The wrapped cases allow a small tolerance for float
// rounding.
TEST(ArrowPanelAnimation, KeepsScrollingAfterTenSeconds) {
    EXPECT_FLOAT_EQ(ArrowPanelOffset(4.5f, 1.0f, false), 4.5f);
    EXPECT_FLOAT_EQ(ArrowPanelOffset(4.5f, 1.0f, true), -4.5f);
    EXPECT_NEAR(ArrowPanelOffset(12.5f, 1.0f, false), 2.5f, 1e-4f);
    EXPECT_NEAR(ArrowPanelOffset(31.0f, 2.0f, true), -2.0f, 1e-4f);
}

// Adds to the front-end scene fixture a settings store in a temporary directory and an input
// module without a device backend. Tests feed keys, fingers and pad events straight into
// InputState and read the drawn GUI back through the Recorder.
class JourneySceneTest : public FrontendSceneTest {
protected:
    // The base SetUp has to come first, since the input module is added to the engine it provides.
    // The store is open before a test loads its scene, so components that read settings at their
    // start find it.
    void SetUp() override {
        FrontendSceneTest::SetUp();
        Settings::Open(dir.Path());
        engine->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
    }
    // The store closes after the base teardown, and the temporary directory goes last of all, as a
    // member destroyed with the fixture.
    void TearDown() override {
        FrontendSceneTest::TearDown();
        Settings::Close();
    }
    // The frame after the load lets the new components start and draw, so callers can look up
    // objects and buttons straight away. A failed load ends only this helper, not the test that
    // called it.
    void Load(const std::string& json) {
        ASSERT_TRUE(engine->LoadSceneFromText(json, "scenes/journey_test.json"));
        engine->RunFrame();
    }
    // Press and release each get a frame of their own, so a call takes two frames. The release
    // matters when a test presses the same key several times in a row, as each call must count as
    // a new press.
    void PressKey(KeyCode key) {
        InputState::Current().KeyEvent(key, true);
        engine->RunFrame();
        InputState::Current().KeyEvent(key, false);
        engine->RunFrame();
    }
    // A race scene's pause menu paused with Escape, on its Options, and on the settings tab PAGE
    // when one is named.
    void OpenOptions(const char* page = nullptr) {
        // An ASSERT in here leaves only this helper, so tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop at once when the options did not open.
        Load(kPauseScene);
        RunSeconds(0.5f);
        PressKey(KeyCode::Escape);
        ASSERT_TRUE(Recorder().PressButton("Options")) << Recorder().Describe();
        // Time stands still while paused, yet frames still run the GUI. Two of them let the click
        // act and the page it opens be drawn before the next button is looked for.
        engine->RunFrames(2);
        if (page == nullptr) return;
        ASSERT_TRUE(Recorder().PressButton(page)) << Recorder().Describe();
        engine->RunFrames(2);
    }

    // On the Screen page: the next window size, applied (the keep-or-revert question comes up).
    void ApplyNextWindowSize() {
        // Several rows can carry a ">" button, so the label alone does not tell them apart. The
        // first one found belongs to the window size, and it is tapped by position. From the
        // default 960 wide, one step leads to 1280.
        const auto steppers = Recorder().FindAll(">");
        ASSERT_FALSE(steppers.empty()) << Recorder().Describe();
        Recorder().TapAt(steppers.front()->Center());
        engine->RunFrames(2);
        ASSERT_TRUE(Recorder().PressButton("Apply")) << Recorder().Describe();
        engine->RunFrames(2);
    }

    // The smallest scene that can pause: one object with a PauseMenu. Tests that need another
    // component write their own scene text.
    static constexpr const char* kPauseScene =
        R"({"objects": [{"name": "_GameCamera", "components": [{"type": "PauseMenu"}]}]})";

    testing::TempDir dir;
};

// The start screen finds the object it switches on and off through the UIObject field, which names
// it, so the two names must stay the same.
constexpr const char* kStartScene = R"({"objects": [
  {"name": "Menu"},
  {"name": "_StartScreen", "components": [{"type": "StartScreen", "fields": {"UIObject": "Menu"}}]}
]})";

TEST_F(JourneySceneTest, NameEntryStoresTheTypedNameAndThenShowsTheMenu) {
    Load(kStartScene);
    StartScreen* start = FindObjectOfType<StartScreen>();
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(FindObject("Menu"));  // switched off until a name exists

    // The name is set on the component in place of typing it, and OK then runs the same check as
    // for a player. Blanks must leave no key in the store and the entry still open.
    start->userName = "   ";
    ASSERT_TRUE(Recorder().PressButton("OK"));
    engine->RunFrames(2);
    EXPECT_FALSE(Settings::HasKey(kPlayerNameKey));
    EXPECT_FALSE(start->isRegistered);

    // The blanks around the name are stored as typed. Once the name is accepted the menu object is
    // switched on, so FindObject, which found nothing before, now returns it.
    start->userName = " Ada ";
    ASSERT_TRUE(Recorder().PressButton("OK"));
    engine->RunFrames(2);
    EXPECT_EQ(Settings::GetString(kPlayerNameKey), " Ada ");
    EXPECT_NE(FindObject("Menu"), nullptr);
}

TEST_F(JourneySceneTest, DForgetsEverySettingOnlyWhileNoTextFieldIsFocused) {
    // This setting has nothing to do with the name. It only serves to show whether D cleared the
    // store.
    Settings::SetInt("SteerChoice", 1);
    Load(kStartScene);
    // The name field (a third of the width from the left, 130 px from the bottom) takes the focus.
    Recorder().TapAt(Vector2{Screen::Width() / 3.0f + 20.0f, Screen::Height() - 110.0f});
    engine->RunFrames(2);
    // With the field focused, D is a letter of the name, so the settings must survive it.
    PressKey(KeyCode::D);
    EXPECT_TRUE(Settings::HasKey("SteerChoice"));

    Recorder().TapAt(Vector2{5.0f, 5.0f});  // elsewhere: the field lets go of the focus
    engine->RunFrames(2);
    PressKey(KeyCode::D);
    EXPECT_FALSE(Settings::HasKey("SteerChoice"));
}

TEST_F(JourneySceneTest, CarPickByNameAndCarThreeWithoutAPick) {
    Load(R"({"objects": [
      {"name": "_Menu", "components": [{"type": "MenuController", "fields": {
        "vehicle1": "Car1", "vehicle2": "Car2", "vehicle3": "Car3"}}]},
      {"name": "Car1", "components": [{"type": "Rotate"}]},
      {"name": "Car2", "components": [{"type": "Rotate"}]},
      {"name": "Car3", "components": [{"type": "Rotate"}]}
    ]})");
    // Without a pick the index is 3, although the turning car is the first one, as the "100" below
    // shows. The index and the turntable therefore agree only after a pick.
    EXPECT_EQ(MenuController::objectIndex, 3);
    // Gives one digit per car in the order 1, 2, 3, with 1 for a car whose Rotate is enabled.
    // "010" means that only the second car turns.
    const auto turning = [] {
        std::string on;
        for (const char* car : {"Car1", "Car2", "Car3"})
            on += FindObject(car)->GetComponent<Rotate>()->Enabled() ? "1" : "0";
        return on;
    };
    EXPECT_EQ(turning(), "100");
    MenuController* menu = FindObjectOfType<MenuController>();
    menu->PickByName("Vehicle-2");
    EXPECT_EQ(MenuController::objectIndex, 2);
    EXPECT_EQ(turning(), "010");
    // A name that belongs to no car, such as the floor under them, must leave the earlier pick
    // alone.
    menu->PickByName("Floor");
    EXPECT_EQ(MenuController::objectIndex, 2);
    // objectIndex is static and outlives the scene, so it is put back to 3 for the tests that run
    // after this one.
    MenuController::objectIndex = 3;
}

TEST_F(JourneySceneTest, APhoneFingerPicksTheCarItLandsOnAndTwoFingersPickNothing) {
    // A touch picks a car through its collider, so this test needs the physics module as well. The
    // colliders sit on child objects named Vehicle-1 to Vehicle-3, the form of name PickByName
    // accepts.
    engine->AddModule(std::make_unique<PhysicsModule>());
    Application::SetPhone(true);
    Input::SetMultiTouch(true);
    Load(R"({"objects": [
      {"name": "Camera", "position": [0, 1, -10], "components": [{"type": "Camera"}]},
      {"name": "_Menu", "components": [{"type": "MenuController", "fields": {
        "inputCamera": "Camera", "vehicle1": "Car1", "vehicle2": "Car2", "vehicle3": "Car3"}}]},
      {"name": "Car1", "position": [-3, 0, 0], "components": [{"type": "Rotate"}], "children": [
        {"name": "Vehicle-1", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 4]}}]}]},
      {"name": "Car2", "position": [0, 0, 0], "components": [{"type": "Rotate"}], "children": [
        {"name": "Vehicle-2", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 4]}}]}]},
      {"name": "Car3", "position": [3, 0, 0], "components": [{"type": "Rotate"}], "children": [
        {"name": "Vehicle-3", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 4]}}]}]}
    ]})");
    // The camera stands at x 0 and height 1, level with the colliders' centres, so the middle of
    // the screen falls on Car2's box, which spans x from -1 to 1.
    const Vector2 centre{Screen::Width() / 2.0f, Screen::Height() / 2.0f};
    const Vector2 left = centre - Vector2{150.0f, 0.0f};
    // Both fingers go down before the frame runs, so the menu sees two touches at once. The second
    // is on Car2, which alone would have changed the index to 2.
    InputState::Current().FingerDown(1, left);
    InputState::Current().FingerDown(2, centre);
    engine->RunFrame();
    EXPECT_EQ(MenuController::objectIndex, 3);
    // Both fingers must be up again before the single touch, or finger 3 would count as one of
    // several.
    InputState::Current().FingerUp(1, left);
    InputState::Current().FingerUp(2, centre);
    engine->RunFrames(2);

    InputState::Current().FingerDown(3, centre);
    engine->RunFrame();
    EXPECT_EQ(MenuController::objectIndex, 2);
    InputState::Current().FingerUp(3, centre);
    engine->RunFrames(2);
    // The index, multi-touch and the phone flag are static state, so they are set back for the
    // tests that follow.
    MenuController::objectIndex = 3;
    Input::SetMultiTouch(false);
    Application::SetPhone(false);
}

TEST_F(JourneySceneTest, RaceChoiceIsAppliedUnlessOverridden) {
    // Saving writes the choice to the settings store, from which the ChosenRace component takes it
    // when the race scene loads. The scene's own values, Circuit and 3 laps, differ from it so
    // that the source of each value shows.
    RaceChoice{.track = "", .type = RaceTypeEnum::TimeAttack, .laps = 1}.Save();
    const std::string race = R"({"objects": [{"name": "_RaceManager", "components": [
      {"type": "Race_Manager", "fields": {"RaceType": "Circuit", "RaceLaps": 3}}, {"type": "ChosenRace"}]}]})";
    // No frame runs between the load and the checks, so the choice has to be in place as soon as
    // the load returns.
    ASSERT_TRUE(engine->LoadSceneFromText(race, "scenes/race.json"));
    const Race_Manager* manager = FindObjectOfType<Race_Manager>();
    EXPECT_EQ(manager->RaceType, RaceTypeEnum::TimeAttack);
    EXPECT_EQ(manager->RaceLaps, 1);

    std::string error;
    // An override ranks above the stored choice, but only for the field it names: the laps become
    // 5 instead of 1, while the race type still comes from the choice.
    ASSERT_TRUE(engine->AddFieldOverride("_RaceManager/Race_Manager.RaceLaps=5", error)) << error;
    ASSERT_TRUE(engine->LoadSceneFromText(race, "scenes/race.json"));
    // The second load replaced the scene, so the manager is looked up again and the old pointer is
    // not used.
    manager = FindObjectOfType<Race_Manager>();
    EXPECT_EQ(manager->RaceType, RaceTypeEnum::TimeAttack);
    EXPECT_EQ(manager->RaceLaps, 5);
}

TEST_F(JourneySceneTest, PauseStopsTimeAndSoundAndRestartPlaysAgain) {
    Load(R"({"objects": [{"name": "_GameCamera", "components": [{"type": "PauseMenu"}]}]})");
    RunSeconds(0.5f);
    PressKey(KeyCode::Escape);
    PauseMenu* pause = FindObjectOfType<PauseMenu>();
    EXPECT_EQ(pause->currentPage, PauseMenu::Page::Main);
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_TRUE(AudioListener::IsPaused());
    ASSERT_NE(Recorder().Find("Continue"), nullptr) << Recorder().Describe();

    ASSERT_TRUE(Recorder().PressButton("Options"));
    engine->RunFrames(2);
    EXPECT_EQ(pause->currentPage, PauseMenu::Page::Options);
    // Escape goes up one page from the options instead of continuing the race, so the time scale
    // has to stay at 0.
    PressKey(KeyCode::Escape);  // back to the main page, still paused
    EXPECT_EQ(pause->currentPage, PauseMenu::Page::Main);
    EXPECT_EQ(Time::Scale(), 0.0f);

    ASSERT_TRUE(Recorder().PressButton("Restart"));
    engine->RunFrames(2);
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(AudioListener::IsPaused());
    // The menu is looked up afresh here, since a restart that reloads the scene destroys the
    // component pause points to.
    EXPECT_EQ(FindObjectOfType<PauseMenu>()->currentPage, PauseMenu::Page::None);
}

TEST_F(JourneySceneTest, HomeUnpausesAndLoadsTheStartScreen) {
    Load(R"({"objects": [{"name": "_GameCamera", "components": [{"type": "PauseMenu"}]}]})");
    RunSeconds(0.5f);
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(Recorder().PressButton("Home")) << Recorder().Describe();
    engine->RunFrames(2);
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), 0);
    // Time scale and the listener's pause are static and do not go away with the race scene. If
    // Home left them set, the start screen would come up frozen and silent.
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(AudioListener::IsPaused());
}


// The window losing the focus, being minimised, or a phone going to the background: the race
// pauses, and coming back keeps that pause until the player continues.
TEST_F(JourneySceneTest, FocusLossPausesAndFocusGainKeepsThePause) {
    Load(kPauseScene);
    RunSeconds(0.5f);
    PauseMenu* pause = FindObjectOfType<PauseMenu>();
    // The engine call stands in for the window losing focus, with no key pressed. One frame later
    // the menu must be where Escape would have put it.
    engine->DispatchApplicationPause(true);
    engine->RunFrame();
    EXPECT_EQ(pause->currentPage, PauseMenu::Page::Main);
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_TRUE(AudioListener::IsPaused());

    // Three frames pass after the return to show that nothing resumes late. Only the Continue
    // button sets the time scale back to 1.
    engine->DispatchApplicationPause(false);
    engine->RunFrames(3);
    EXPECT_EQ(pause->currentPage, PauseMenu::Page::Main);
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_TRUE(AudioListener::IsPaused());
    ASSERT_TRUE(Recorder().PressButton("Continue")) << Recorder().Describe();
    engine->RunFrames(2);
    EXPECT_EQ(Time::Scale(), 1.0f);
}

// A focus change while the options are open leaves the player on the options.
TEST_F(JourneySceneTest, FocusLossOnTheOptionsKeepsThem) {
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    PauseMenu* pause = FindObjectOfType<PauseMenu>();
    // Loss and return come without a frame between them. Neither may send the player from Options
    // back to the main page, and the pause opened with Escape stays in force.
    engine->DispatchApplicationPause(true);
    engine->DispatchApplicationPause(false);
    engine->RunFrames(2);
    EXPECT_EQ(pause->currentPage, PauseMenu::Page::Options);
    EXPECT_EQ(Time::Scale(), 0.0f);
}

TEST_F(JourneySceneTest, ThePauseWindowFollowsAResizedScreen) {
    Load(kPauseScene);
    RunSeconds(0.5f);
    PressKey(KeyCode::Escape);
    // The size changes while the window is already open, so a rectangle computed once at opening
    // would still measure 960 by 640 and fail the checks.
    Screen::SetSize(1280, 720);
    engine->RunFrames(2);
    const GuiRecordedItem* window = Recorder().Find("", GuiItemKind::Window);
    ASSERT_NE(window, nullptr) << Recorder().Describe();
    EXPECT_EQ(window->rect.width, 1280.0f);
    EXPECT_EQ(window->rect.height, 720.0f);
    // The screen size is static, and other tests count on 960 by 640.
    Screen::SetSize(960, 640);
}

TEST_F(JourneySceneTest, APadPulledOutPausesTheRace) {
    Load(kPauseScene);
    RunSeconds(0.5f);
    // The race must not run on without its controls, so losing the pad opens the main pause page
    // just as Escape does.
    InputState::Current().PadDisconnected();
    engine->RunFrame();
    EXPECT_EQ(FindObjectOfType<PauseMenu>()->currentPage, PauseMenu::Page::Main);
    EXPECT_EQ(Time::Scale(), 0.0f);
}

// The options' settings act at once and are saved when the player leaves them.
TEST_F(JourneySceneTest, OptionsChangesActAndAreSavedOnLeaving) {
    // Current is shared by the whole process, so the test starts from the defaults, where the
    // mirror reads "Off", and puts them back at its end.
    PlayerSettings::Current() = PlayerSettings{};
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    ASSERT_TRUE(Recorder().PressButton("Sound")) << Recorder().Describe();
    engine->RunFrames(2);
    ASSERT_NE(Recorder().Find("Music"), nullptr) << Recorder().Describe();
    ASSERT_TRUE(Recorder().PressButton("Steering"));
    engine->RunFrames(2);
    ASSERT_TRUE(Recorder().PressButton("Off")) << Recorder().Describe();  // the touch layout's mirror
    engine->RunFrames(2);
    // The change holds in memory at once, while the store has no key yet. Writing waits until the
    // player leaves the options.
    EXPECT_TRUE(PlayerSettings::Current().mirrorTouchLayout) << Recorder().Describe();
    EXPECT_FALSE(Settings::HasKey("MirrorTouchLayout"));

    PressKey(KeyCode::Escape);
    EXPECT_EQ(Settings::GetInt("MirrorTouchLayout"), 1);
    // Closing and reopening the store makes the value come from the saved file, so the check
    // covers the write itself and not just what was held in memory.
    Settings::Close();
    Settings::Open(dir.Path());
    EXPECT_TRUE(PlayerSettings::Load().mirrorTouchLayout);
    PlayerSettings::Current() = PlayerSettings{};
}

TEST_F(JourneySceneTest, TheMenusSettingsPanelOpensTheSettingsPagesAndBackReturnsToIt) {
    Load(R"({"objects": [{"name": "Main"}, {"name": "Setting"},
      {"name": "Menu", "components": [{"type": "ChooseCar", "fields": {"panelControl": "Main", "panelSetting": "Setting"}}]}]})");
    ChooseCar* menu = FindObjectOfType<ChooseCar>();
    // SettingClick brings up the settings panel, and MoreSettingsClick hides it behind the
    // settings pages. Back undoes only the second step, so the panel is active again afterwards.
    menu->SettingClick();
    menu->MoreSettingsClick();
    engine->RunFrames(2);
    EXPECT_FALSE(FindObject("Setting"));
    ASSERT_NE(Recorder().Find("Window size"), nullptr) << Recorder().Describe();
    ASSERT_TRUE(Recorder().PressButton("Back"));
    engine->RunFrames(2);
    EXPECT_FALSE(menu->MoreSettingsOpen());
    EXPECT_TRUE(FindObject("Setting"));
    EXPECT_EQ(Recorder().Find("Window size"), nullptr);
}

// Escape on the menu's settings goes back one page at a time, as in the pause menu: a binding being
// awaited is cancelled first, then the settings pages close to the settings panel, the panel to the
// main panel (keeping the steering choice, as OK does), and only then does the start screen ask
// before quitting.
TEST_F(JourneySceneTest, EscapeOnTheMenusSettingsGoesBackOnePageAtATime) {
    // The map holds a single key, so the label "UpArrow" on the Keys page can mean only one
    // button.
    ASSERT_TRUE(InputModule::LoadMap(
        nlohmann::json::parse(R"({"axes": [{"name": "Throttle", "positive": ["UpArrow"]}]})"), "test"));
    // With a name already stored, the start screen skips the name entry and shows the menu from
    // the start.
    Settings::SetString(kPlayerNameKey, "Ada");
    Load(R"({"objects": [{"name": "Menu", "children": [{"name": "Main"}, {"name": "Setting"}],
      "components": [{"type": "ChooseCar", "fields": {"panelControl": "Menu/Main", "panelSetting": "Menu/Setting"}}]},
      {"name": "_StartScreen", "components": [{"type": "StartScreen", "fields": {"UIObject": "Menu"}}]}]})");
    auto* menu = FindObjectOfType<ChooseCar>();
    auto* start = FindObjectOfType<StartScreen>();
    ASSERT_NE(menu, nullptr);
    // A steering choice other than 0 lets the later check tell a saved value from an untouched
    // one. The index is static, so it is set back to 0 at the end.
    ChooseCar::steeringControlIndex = 1;
    menu->SettingClick();
    menu->MoreSettingsClick();
    engine->RunFrames(2);
    ASSERT_TRUE(Recorder().PressButton("Keys")) << Recorder().Describe();
    engine->RunFrames(2);
    ASSERT_TRUE(Recorder().PressButton("UpArrow")) << Recorder().Describe();
    engine->RunFrames(2);
    ASSERT_NE(Recorder().Find("Press a key"), nullptr);

    PressKey(KeyCode::Escape);  // cancels the wait only
    EXPECT_TRUE(menu->MoreSettingsOpen());
    EXPECT_EQ(Recorder().Find("Press a key"), nullptr);
    PressKey(KeyCode::Escape);  // the pages close: back on the settings panel
    EXPECT_FALSE(menu->MoreSettingsOpen());
    EXPECT_TRUE(FindObject("Menu/Setting"));
    // The start screen listens for Escape too. Checking it after each step shows that one press
    // closes one layer and does not also raise the quit question.
    EXPECT_FALSE(start->confirmingQuit);
    PressKey(KeyCode::Escape);  // the settings panel closes: back on the main panel
    EXPECT_FALSE(FindObject("Menu/Setting"));
    EXPECT_TRUE(FindObject("Menu/Main"));
    EXPECT_EQ(Settings::GetInt(kSteerChoiceKey), 1);
    EXPECT_FALSE(start->confirmingQuit);
    PressKey(KeyCode::Escape);  // the main panel: the quit question
    EXPECT_TRUE(start->confirmingQuit);
    ChooseCar::steeringControlIndex = 0;
}

// Rebinding from the options' Keys page: the key pressed is taken, a key in use is swapped, Escape
// while waiting cancels without leaving the page, and the bindings saved on leaving read back as
// the same map.
TEST_F(JourneySceneTest, KeysAreReboundFromTheOptionsAndReadBackTheSame) {
    // Horizontal appears twice, once with keys and once with a pad axis, so a binding is addressed
    // by its device as well as its name. Every key is used once, which keeps the button labels
    // distinct.
    ASSERT_TRUE(InputModule::LoadMap(nlohmann::json::parse(R"({"axes": [
        {"name": "Throttle", "positive": ["UpArrow"]},
        {"name": "Brake", "positive": ["DownArrow"]},
        {"name": "Horizontal", "negative": ["LeftArrow"], "positive": ["RightArrow"]},
        {"name": "Horizontal", "padAxis": "LeftX"},
        {"name": "Handbrake", "positive": ["Space", "PadA"]}]})"),
                                     "test"));
    ASSERT_NO_FATAL_FAILURE(OpenOptions("Keys"));

    ASSERT_TRUE(Recorder().PressButton("UpArrow")) << Recorder().Describe();
    engine->RunFrames(2);
    ASSERT_NE(Recorder().Find("Press a key"), nullptr);
    PressKey(KeyCode::E);
    // A slot names an axis, one of its sides and a device. Here false stands for the positive
    // side, where the throttle had its UpArrow.
    const BindingSlot throttle{"Throttle", false, BindingDevice::Keyboard};
    EXPECT_EQ(ControlName(Bound(InputState::Current().Map(), throttle)), "E");

    // Before this the throttle has E and the brake DownArrow. Giving E to the brake hands
    // DownArrow to the throttle, so neither action loses its key and no key serves both.
    ASSERT_TRUE(Recorder().PressButton("DownArrow"));  // the brake takes E, the throttle DownArrow
    engine->RunFrames(2);
    PressKey(KeyCode::E);
    EXPECT_EQ(ControlName(Bound(InputState::Current().Map(), throttle)), "DownArrow");
    EXPECT_EQ(ControlName(Bound(InputState::Current().Map(), {"Brake", false, BindingDevice::Keyboard})),
              "E");
    ASSERT_NE(Recorder().Find("Swapped with Throttle"), nullptr) << Recorder().Describe();

    PauseMenu* pause = FindObjectOfType<PauseMenu>();
    // After the swap the button labelled E belongs to the brake. Escape must not be taken as its
    // new key, nor close the page while a key is awaited.
    ASSERT_TRUE(Recorder().PressButton("E"));
    engine->RunFrames(2);
    PressKey(KeyCode::Escape);  // cancels the wait only
    EXPECT_EQ(pause->currentPage, PauseMenu::Page::Options);
    EXPECT_EQ(ControlName(Bound(InputState::Current().Map(), {"Brake", false, BindingDevice::Keyboard})),
              "E");

    // This is a copy, so it keeps the rebound state when the live map is replaced below.
    const InputMap rebound = InputState::Current().Map();
    PressKey(KeyCode::Escape);  // leaves the options: saved
    EXPECT_EQ(pause->currentPage, PauseMenu::Page::Main);
    ASSERT_TRUE(Settings::HasKey(kBindingsKey));
    // Going back to the project's map drops the rebinding from memory. Only the stored bindings
    // can then make the live map equal to the copy.
    InputState::Current().SetMap(InputModule::ProjectMap());
    ApplyStoredBindings();
    EXPECT_EQ(InputState::Current().Map(), rebound);
}

TEST_F(JourneySceneTest, ADriftingStickNeverCompletesAPadBinding) {
    ASSERT_TRUE(InputModule::LoadMap(nlohmann::json::parse(R"({"axes": [
        {"name": "Horizontal", "negative": ["LeftArrow"], "positive": ["RightArrow"]},
        {"name": "Horizontal", "padAxis": "LeftX"}]})"),
                                     "test"));
    ASSERT_NO_FATAL_FAILURE(OpenOptions("Keys"));
    ASSERT_TRUE(Recorder().PressButton("LeftX")) << Recorder().Describe();
    engine->RunFrames(2);
    const BindingSlot steering{"Horizontal", false, BindingDevice::Pad};
    // The stick rests at 0.8 of the capture threshold for 30 frames. However long that lasts, the
    // slot keeps LeftX and the page goes on waiting.
    InputState::Current().PadAxisEvent(PadAxis::RightX, kAxisCaptureThreshold * 0.8f);
    engine->RunFrames(30);
    EXPECT_EQ(ControlName(Bound(InputState::Current().Map(), steering)), "LeftX");
    ASSERT_NE(Recorder().Find("Press a pad control"), nullptr);
    // A clear push completes the binding whichever way it goes: -0.9 is negative, yet its size
    // passes the threshold, and the slot takes the whole axis RightX.
    InputState::Current().PadAxisEvent(PadAxis::RightX, -0.9f);
    engine->RunFrames(2);
    EXPECT_EQ(ControlName(Bound(InputState::Current().Map(), steering)), "RightX");
    // The stick is centred again so that no deflection stays behind in the shared input state.
    InputState::Current().PadAxisEvent(PadAxis::RightX, 0.0f);
}

// A new window size applied from the options and kept stays, and is saved on leaving.
TEST_F(JourneySceneTest, AKeptScreenChangeStays) {
    PlayerSettings::Current() = PlayerSettings{};
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    ASSERT_NO_FATAL_FAILURE(ApplyNextWindowSize());
    ASSERT_TRUE(Recorder().PressButton("Keep")) << Recorder().Describe();
    engine->RunFrames(2);
    EXPECT_EQ(Recorder().Find("Keep this screen?"), nullptr) << Recorder().Describe();
    // Runs past the end of the countdown at 60 frames a second: 15 s make 900 frames, and ten more
    // leave a margin. A kept size must not revert in that time.
    engine->RunFrames(static_cast<int>(DisplayChangeCountdown::kSeconds * 60.0f) + 10);
    EXPECT_EQ(PlayerSettings::Current().screenWidth, 1280);
    PressKey(KeyCode::Escape);
    EXPECT_EQ(Settings::GetInt("ScreenWidth"), 1280);
    PlayerSettings::Current() = PlayerSettings{};
}

// A new window size applied from the options and not answered goes back by itself.
TEST_F(JourneySceneTest, AnUnansweredScreenChangeReverts) {
    PlayerSettings::Current() = PlayerSettings{};
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    ASSERT_NO_FATAL_FAILURE(ApplyNextWindowSize());
    // The new width is already current while the question is open, so the later 960 shows a real
    // return and not a change that never happened.
    EXPECT_EQ(PlayerSettings::Current().screenWidth, 1280);
    ASSERT_NE(Recorder().Find("Keep this screen?"), nullptr) << Recorder().Describe();

    // The race is paused here with a time scale of 0, so the countdown must run on real frame time
    // or the question would stay up for good.
    engine->RunFrames(static_cast<int>(DisplayChangeCountdown::kSeconds * 60.0f) + 10);
    EXPECT_EQ(Recorder().Find("Keep this screen?"), nullptr);
    EXPECT_EQ(PlayerSettings::Current().screenWidth, 960);
    EXPECT_EQ(PlayerSettings::Current().screenHeight, 640);
    PressKey(KeyCode::Escape);
    // After the revert the screen is back at its earlier size, so leaving the options must not
    // write the width that was tried.
    EXPECT_FALSE(Settings::HasKey("ScreenWidth"));
}

}  // namespace
}  // namespace vtr::test

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_module.h"
#include "platform/core/screen.h"
#include "platform/input/sdl_input.h"
#include "tests/platform/input/input_test_support.h"

namespace vtr::test {
namespace {

// SDL's own queue with pushed events: no window or device needed.
class SdlInputTest : public InputStateTest {
protected:
    void SetUp() override {
        InputStateTest::SetUp();
        Screen::SetSize(960, 640);
        if (!sdl.Ok()) GTEST_SKIP() << "SDL's event subsystem did not start";
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_TouchID device, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    SdlInput sdl;
};

TEST_F(SdlInputTest, EventsBecomeInputAndMouseTouchDuplicatesAreDropped) {
    Push(Key(SDL_KEYDOWN, SDLK_UP));
    Push(Key(SDL_KEYDOWN, SDLK_KP_4));
    SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_m);
    repeat.key.repeat = 1;  // auto-repeat is not a press
    Push(repeat);
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    synthetic.button.which = SDL_TOUCH_MOUSEID;  // made by SDL from a touch
    synthetic.button.button = SDL_BUTTON_LEFT;
    Push(synthetic);
    Push(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0.5f, 0.5f));  // made by SDL from the mouse
    Push(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f));
    EXPECT_TRUE(sdl.Poll(state, true));
    Frame();
    EXPECT_TRUE(state.Key(KeyCode::UpArrow));
    EXPECT_TRUE(state.Key(KeyCode::Keypad4));
    EXPECT_FALSE(state.Key(KeyCode::M));
    EXPECT_FALSE(state.MouseButton(0));
    ASSERT_EQ(state.Touches().size(), 1u);
    EXPECT_EQ(state.Touches()[0].position, Vector2(240, 480)) << "pixels from the bottom-left";
}

TEST_F(SdlInputTest, ScriptedRunsIgnoreTheDevicesButNotQuit) {
    Push(Key(SDL_KEYDOWN, SDLK_UP));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(sdl.Poll(state, false));
    Frame();
    EXPECT_FALSE(state.Key(KeyCode::UpArrow));
}

TEST_F(SdlInputTest, ALostFocusLetsGoOfTheDevicesButNotOfAScript) {
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    for (const bool devices : {true, false}) {
        state.KeyEvent(KeyCode::UpArrow, true);  // held by a key on the keyboard, or by a script
        Frame();
        Push(focusLost);
        EXPECT_TRUE(sdl.Poll(state, devices));
        Frame();
        // Another window taking the focus must not stop a scripted run's held keys.
        EXPECT_EQ(state.Key(KeyCode::UpArrow), !devices) << (devices ? "devices" : "script");
        state.KeyEvent(KeyCode::UpArrow, false);
        Frame();
    }
}

// What the engine's modules heard of application pauses.
class PauseLog : public EngineModule {
public:
    explicit PauseLog(std::vector<bool>& heard) : heard_(heard) {}
    void OnApplicationPause(bool paused) override { heard_.push_back(paused); }

private:
    std::vector<bool>& heard_;
};

// Leaving the window (focus lost or minimised) is an application pause, coming back its end; a
// scripted run, which nobody watches, hears neither.
TEST_F(SdlInputTest, LeavingTheWindowPausesTheApplicationUnlessAScriptPlays) {
    EngineConfig config;
    config.headless = true;
    config.projectSettingsFile = VANTOR_TEST_PROJECT_FILE;
    Engine engine(config);
    std::vector<bool> heard;
    engine.AddModule(std::make_unique<PauseLog>(heard));
    const auto window = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    };
    for (const bool devices : {true, false}) {
        heard.clear();
        Push(window(SDL_WINDOWEVENT_FOCUS_LOST));
        Push(window(SDL_WINDOWEVENT_MINIMIZED));
        Push(window(SDL_WINDOWEVENT_RESTORED));
        Push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
        EXPECT_TRUE(sdl.Poll(state, devices));
        const std::vector<bool> expected =
            devices ? std::vector<bool>{true, true, false, false} : std::vector<bool>{};
        EXPECT_EQ(heard, expected) << (devices ? "devices" : "script");
    }
}

}  // namespace
}  // namespace vtr::test

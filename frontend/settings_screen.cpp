/*
 * Draws the settings pages and carries out key rebinding. Most controls edit
 * PlayerSettings::Current() in place, and Draw applies the result when a pass has changed
 * anything; window size and full screen are edited in pendingScreen_ and go through countdown_,
 * which asks the player to keep them. Open takes a snapshot, Advance polls input for a waiting
 * binding and runs the countdown, and Close undoes an unanswered screen change before saving.
 * Advance has to be called regularly while the pages are open, or captures and the countdown stand
 * still.
 */
#include "frontend/settings_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "frontend/rebindable_actions.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_layout.h"
#include "platform/gui/gui_skin.h"
#include "platform/input/input_module.h"
#include "platform/input/input_state.h"
#include "platform/io/settings.h"
#include "platform/render/quality.h"
#include "platform/runtime/player_settings_effects.h"

namespace vtr {
namespace {

constexpr int kQuestionWindowId = 9002;
constexpr float kPageWidth = 800.0f;
constexpr float kRowHeight = 36.0f;
constexpr float kNameWidth = 300.0f;
constexpr float kControlWidth = 360.0f;
constexpr float kValueWidth = 120.0f;

struct ScreenSize {
    int width;
    int height;
};
// Window sizes offered, smallest first: the phones' design size, then the common desktop ones.
constexpr std::array kScreenSizes{ScreenSize{960, 640},  ScreenSize{1280, 720},  ScreenSize{1366, 768},
                                  ScreenSize{1600, 900}, ScreenSize{1920, 1080}, ScreenSize{2560, 1440},
                                  ScreenSize{3840, 2160}};
// Frame-rate caps offered; 0 is no cap.
constexpr std::array kFrameRateCaps{0, 30, 60, 90, 120, 144, 240};

// Rounds to the nearest whole percent, so 0.666 shows as "67 %".
std::string Percent(float value) {
    return std::to_string(static_cast<int>(std::lround(value * 100.0f))) + " %";
}

// A value of 1.5 with two decimals and the unit " x" gives "1.50 x". snprintf cuts the number off
// at the buffer's end instead of writing past it.
std::string Fixed(float value, int decimals, std::string_view unit = {}) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return std::string(text) + std::string(unit);
}

void Name(std::string_view text) {
    // The style is a copy, so the alignment set here does not leak into the skin's other labels.
    GuiStyle style = Gui::Skin().Label();
    style.alignment = TextAnchor::MiddleLeft;
    GuiLayout::Label(text, style, GuiLayout::Width(kNameWidth), GuiLayout::Height(kRowHeight));
}

void Value(std::string_view text) {
    GuiStyle style = Gui::Skin().Label();
    style.alignment = TextAnchor::MiddleCenter;
    GuiLayout::Label(text, style, GuiLayout::Width(kValueWidth), GuiLayout::Height(kRowHeight));
}

// The caller formats SHOWN before the slider runs, so while it is dragged the text trails the
// value by one pass.
void SliderRow(std::string_view name, float& value, float min, float max, const std::string& shown) {
    GuiLayout::BeginHorizontal();
    Name(name);
    GuiLayout::BeginVertical(GuiLayout::Width(kControlWidth), GuiLayout::Height(kRowHeight));
    // Pushes the slider down by 36 / 2 - 6 = 12 units, so that it sits near the middle of the row
    // instead of at its top.
    GuiLayout::Space(kRowHeight / 2.0f - 6.0f);
    value = GuiLayout::HorizontalSlider(value, min, max, GuiLayout::Width(kControlWidth));
    GuiLayout::EndVertical();
    Value(shown);
    GuiLayout::EndHorizontal();
}

void ToggleRow(std::string_view name, bool& value, const GuiStyle& bigButton) {
    GuiLayout::BeginHorizontal();
    Name(name);
    if (GuiLayout::Button(value ? "On" : "Off", bigButton, GuiLayout::Width(kValueWidth),
                          GuiLayout::Height(kRowHeight)))
        value = !value;
    GuiLayout::EndHorizontal();
}

// "<" value ">": returns −1, 0 or +1.
int StepperRow(std::string_view name, const std::string& shown, const GuiStyle& bigButton) {
    int step = 0;
    GuiLayout::BeginHorizontal();
    Name(name);
    if (GuiLayout::Button("<", bigButton, GuiLayout::Width(kRowHeight * 1.5f), GuiLayout::Height(kRowHeight)))
        step = -1;
    GuiStyle style = Gui::Skin().Label();
    style.alignment = TextAnchor::MiddleCenter;
    // The two buttons take 54 each and this label 360 - 108 = 252, so together they are as wide as
    // a slider and the rows line up.
    GuiLayout::Label(shown, style, GuiLayout::Width(kControlWidth - 3.0f * kRowHeight),
                     GuiLayout::Height(kRowHeight));
    if (GuiLayout::Button(">", bigButton, GuiLayout::Width(kRowHeight * 1.5f), GuiLayout::Height(kRowHeight)))
        step = 1;
    GuiLayout::EndHorizontal();
    return step;
}

// The index of the entry nearest to VALUE in a list sorted smallest first.
template <class List, class Key>
int Nearest(const List& list, Key key) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(list.size()); ++i) {
        // KEY returns a signed distance, hence the absolute values. The strict comparison keeps
        // the earlier entry on a tie.
        if (std::abs(key(list[static_cast<size_t>(i)])) < std::abs(key(list[static_cast<size_t>(best)])))
            best = i;
    }
    return best;
}

// Copies the three screen fields alone, so a volume or steering value changed while the question
// is up is not lost when the screen reverts.
void ApplyScreenOf(const PlayerSettings& screen) {
    PlayerSettings& current = PlayerSettings::Current();
    current.screenWidth = screen.screenWidth;
    current.screenHeight = screen.screenHeight;
    current.fullscreen = screen.fullscreen;
    ApplyScreenSettings(current);
}

}  // namespace

SettingsScreen::SettingsScreen() : countdown_(ApplyScreenOf) {}

SettingsScreen::~SettingsScreen() {
    // Destroying an open screen still gives its count back, but unlike Close it saves nothing.
    if (open_) --openCount_;
}

void SettingsScreen::Open() {
    // Calling Open twice counts once, which keeps the single decrement in Close or the destructor
    // balanced.
    if (!open_) ++openCount_;
    open_ = true;
    loaded_ = PlayerSettings::Current();
    // Pending and current screen start out equal, so the screen page first shows "Applied".
    pendingScreen_ = loaded_;
}

void SettingsScreen::Close() {
    if (!open_) return;
    // This comes before saving, so a screen the player has not confirmed is undone and does not
    // reach the store.
    countdown_.Revert();
    capturing_.reset();
    bindingMessage_.clear();
    open_ = false;
    --openCount_;
    // Set by a successful Capture and cleared by ResetBindings, so untouched or reset bindings are
    // not written.
    if (bindingsChanged_) {
        Settings::SetString(kBindingsKey, SaveBindings(InputState::Current().Map(), RebindableSlots()));
        bindingsChanged_ = false;
    }
    // Hands over the snapshot from Open, against which the changes made since are to be judged.
    PlayerSettings::Current().SaveChanges(loaded_);
    Settings::Save();
}

void SettingsScreen::StartCapture(const BindingSlot& slot) {
    capturing_ = slot;
    bindingMessage_.clear();
    const InputState& input = InputState::Current();
    // Remembers the pad buttons already down, so that the press which chose this row is not taken
    // as the new binding.
    for (size_t b = 0; b < padHeldAtCapture_.size(); ++b)
        padHeldAtCapture_[b] = input.PadButtonHeld(static_cast<PadButton>(b));
}

std::optional<BoundControl> SettingsScreen::PressedControl() const {
    const InputState& input = InputState::Current();
    // Reads capturing_ without a test, so callers must make sure that a capture is running, as
    // Advance does.
    if (capturing_->device == BindingDevice::Keyboard) {
        for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
            const auto key = static_cast<KeyCode>(k);
            // Escape is left out because Advance uses it to cancel the capture.
            if (key != KeyCode::Escape && input.KeyDown(key, false))
                return BoundControl{BoundControl::Kind::Key, static_cast<uint8_t>(k)};
        }
        return std::nullopt;
    }
    // Buttons are looked at before axes, so a button wins when both are active in the same frame.
    for (size_t b = 0; b < padHeldAtCapture_.size(); ++b) {
        if (input.PadButtonHeld(static_cast<PadButton>(b)) && !padHeldAtCapture_[b])
            return BoundControl{BoundControl::Kind::PadButton, static_cast<uint8_t>(b)};
    }
    // A stick or trigger must be moved well past its rest: drift never completes a binding.
    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a) {
        // The magnitude counts, so pushing the stick either way binds the same axis; no direction
        // is recorded.
        if (std::fabs(input.PadAxisValue(static_cast<PadAxis>(a))) >= kAxisCaptureThreshold)
            return BoundControl{BoundControl::Kind::PadAxis, static_cast<uint8_t>(a)};
    }
    return std::nullopt;
}

void SettingsScreen::Capture(const BoundControl& control) {
    if (!capturing_) return;
    const BindingSlot slot = *capturing_;
    // The capture ends here whether or not the rebind succeeds. After a refusal the player reads
    // the message and has to choose the row again.
    capturing_.reset();
    // Rebind works on a copy, so a refused change leaves the live map as it was; SetMap installs
    // the copy on success.
    InputMap map = InputState::Current().Map();
    const RebindResult result = Rebind(map, slot, control, RebindableSlots());
    if (!result.done) {
        bindingMessage_ = result.message;
        return;
    }
    // Names the action that received the old control in a swap; a plain rebind clears the message.
    bindingMessage_ = result.swappedWith ? "Swapped with " + result.swappedWith->action : std::string();
    InputState::Current().SetMap(std::move(map));
    bindingsChanged_ = true;
}

void SettingsScreen::ResetBindings() {
    capturing_.reset();
    bindingMessage_.clear();
    InputState::Current().SetMap(InputModule::ProjectMap());
    // The stored bindings are deleted at once. Clearing the flag below keeps Close from writing
    // them again.
    Settings::DeleteKey(kBindingsKey);
    bindingsChanged_ = false;
}

void SettingsScreen::Advance(float unscaledSeconds) {
    if (capturing_) {
        // Cancelling is checked first and leaves both the map and the message alone.
        if (InputState::Current().KeyDown(KeyCode::Escape, false)) {
            capturing_.reset();
        } else if (const std::optional<BoundControl> control = PressedControl()) {
            // A pad axis offered to a slot that takes buttons (or the other way) is not a press
            // for it: keep waiting, so that a resting trigger cannot refuse every button.
            if (Accepts(InputState::Current().Map(), *capturing_, *control) ||
                control->kind != BoundControl::Kind::PadAxis)
                Capture(*control);
        }
    }
    // The countdown can run out inside Advance. Asking before but not after means that it did, so
    // the pending screen is taken from the settings now in force and the page stops showing the
    // rejected size.
    const bool asking = countdown_.Asking();
    countdown_.Advance(unscaledSeconds);
    if (asking && !countdown_.Asking()) pendingScreen_ = PlayerSettings::Current();
}

void SettingsScreen::ApplyPendingScreen() {
    countdown_.Start(PlayerSettings::Current(), pendingScreen_);
}

void SettingsScreen::Draw(float scale, const GuiStyle& bigButton) {
    if (!open_) return;
    const float W = static_cast<float>(Screen::Width());
    const float H = static_cast<float>(Screen::Height());
    // The tabs and up to ten rows of controls (the layout puts 8 px between rows).
    const float height = 50.0f + 12.0f + 10.0f * (kRowHeight + 8.0f) + 20.0f;
    // The pages are laid out at the design size and scaled with the rest of the menu.
    const GuiMatrix saved = Gui::Matrix();
    // Takes the menu's scale unless the page would not fit. The height above comes to 522, so an
    // 800 x 600 window gives min(800 / 840, 600 / 602), about 0.95, while 1280 x 720 leaves a
    // scale of 1 as it is.
    const float s = std::fmin(scale, std::fmin(W / (kPageWidth + 40.0f), H / (height + 80.0f)));
    Gui::ScaleAroundPivot(Vector2(s, s), Vector2(W / 2.0f, H / 2.0f));
    GuiLayout::BeginArea(
        Rect{std::floor((W - kPageWidth) / 2.0f), std::floor((H - height) / 2.0f), kPageWidth, height});
    page_ = GuiLayout::Toolbar(page_, pageNames_, bigButton, GuiLayout::Width(kPageWidth),
                               GuiLayout::Height(50.0f));
    GuiLayout::Space(12.0f);
    // A copy from before the page is drawn. The pages write straight into the current settings, so
    // comparing afterwards catches a change from any control without each one having to report it.
    const PlayerSettings before = PlayerSettings::Current();
    switch (page_) {
        case 0:
            DrawScreenPage(bigButton);
            break;
        case 1:
            DrawSoundPage();
            break;
        case 2:
            DrawSteeringPage(bigButton);
            break;
        default:
            DrawKeysPage(bigButton);
            break;
    }
    if (!(PlayerSettings::Current() == before)) {
        if (Engine* engine = Engine::CurrentOrNull()) ApplyPlayerSettings(PlayerSettings::Current(), *engine);
    }
    GuiLayout::FlexibleSpace();
    GuiLayout::BeginHorizontal();
    GuiLayout::FlexibleSpace();
    // The Keys page has its own reset.
    if (page_ != 3 && GuiLayout::Button("Reset to defaults", bigButton, GuiLayout::Width(260.0f),
                                        GuiLayout::Height(kRowHeight))) {
        // An open question is undone first, so the screen fields kept below are the confirmed ones
        // and not those on trial.
        countdown_.Revert();
        PlayerSettings defaults;
        // The screen stays as it is: a size the display cannot show would need the question too.
        defaults.screenWidth = PlayerSettings::Current().screenWidth;
        defaults.screenHeight = PlayerSettings::Current().screenHeight;
        defaults.fullscreen = PlayerSettings::Current().fullscreen;
        PlayerSettings::Current() = defaults;
        // Also drops a size that was picked but not applied, since the defaults now carry the
        // current screen.
        pendingScreen_ = defaults;
        // Applied here because the comparison above has already run in this pass.
        if (Engine* engine = Engine::CurrentOrNull()) ApplyPlayerSettings(defaults, *engine);
    }
    GuiLayout::EndHorizontal();
    GuiLayout::EndArea();
    // The question is drawn after the matrix is restored, because it multiplies its own rectangles
    // by the scale and would otherwise be scaled twice.
    Gui::SetMatrix(saved);
    if (countdown_.Asking()) DrawQuestion(scale, bigButton);
}

void SettingsScreen::DrawScreenPage(const GuiStyle& bigButton) {
    PlayerSettings& current = PlayerSettings::Current();
    // Distance is the width difference plus the height difference. For 1440 x 900, 1366 x 768
    // gives -74 - 132 = -206 and 1600 x 900 gives 160, so the latter is nearest.
    const int size = Nearest(kScreenSizes, [&](const ScreenSize& s) {
        return (s.width - pendingScreen_.screenWidth) + (s.height - pendingScreen_.screenHeight);
    });
    const bool listed = kScreenSizes[static_cast<size_t>(size)].width == pendingScreen_.screenWidth &&
                        kScreenSizes[static_cast<size_t>(size)].height == pendingScreen_.screenHeight;
    const std::string shown =
        std::to_string(pendingScreen_.screenWidth) + " x " + std::to_string(pendingScreen_.screenHeight);
    if (const int step = StepperRow("Window size", shown, bigButton); step != 0) {
        // From a size not in the list, the first step lands on the nearest listed one.
        const int next = listed ? size + step : size;
        // The list does not wrap: a step past either end changes nothing.
        if (next >= 0 && next < static_cast<int>(kScreenSizes.size())) {
            pendingScreen_.screenWidth = kScreenSizes[static_cast<size_t>(next)].width;
            pendingScreen_.screenHeight = kScreenSizes[static_cast<size_t>(next)].height;
        }
    }
    ToggleRow("Borderless full screen", pendingScreen_.fullscreen, bigButton);
    GuiLayout::BeginHorizontal();
    Name("");
    // Compares the pending fields with those in force; the button below is drawn either way, but a
    // press counts only if they differ.
    const bool changed = pendingScreen_.screenWidth != current.screenWidth ||
                         pendingScreen_.screenHeight != current.screenHeight ||
                         pendingScreen_.fullscreen != current.fullscreen;
    if (GuiLayout::Button(changed ? "Apply" : "Applied", bigButton, GuiLayout::Width(kControlWidth / 2.0f),
                          GuiLayout::Height(kRowHeight)) &&
        changed)
        ApplyPendingScreen();
    GuiLayout::EndHorizontal();
    GuiLayout::Space(12.0f);
    ToggleRow("Vsync", current.vsync, bigButton);
    // Finds the first cap not below the current one, or the last entry if all are lower. A cap of
    // 75 from outside the list stops at index 3 (90), so "<" gives 60.
    int cap = 0;
    while (cap + 1 < static_cast<int>(kFrameRateCaps.size()) &&
           kFrameRateCaps[static_cast<size_t>(cap)] < current.frameRateCap)
        ++cap;
    const std::string capText =
        current.frameRateCap > 0 ? std::to_string(current.frameRateCap) + " fps" : "No cap";
    if (const int step = StepperRow("Frame-rate cap", capText, bigButton); step != 0) {
        const int next = cap + step;
        if (next >= 0 && next < static_cast<int>(kFrameRateCaps.size()))
            current.frameRateCap = kFrameRateCaps[static_cast<size_t>(next)];
    }
    // The level is read from and changed through Quality at once, not through the current
    // settings.
    const int level = Quality::Level();
    if (const int step = StepperRow("Quality", std::string(Quality::LevelName(level)), bigButton); step < 0) {
        Quality::Decrease();
    } else if (step > 0) {
        Quality::Increase();
    }
}

void SettingsScreen::DrawSoundPage() {
    PlayerSettings& current = PlayerSettings::Current();
    // The sliders write into the current settings, so a volume is heard while it is dragged: Draw
    // applies it in the same pass.
    SliderRow("Master volume", current.masterVolume, 0.0f, 1.0f, Percent(current.masterVolume));
    SliderRow("Music", current.musicVolume, 0.0f, 1.0f, Percent(current.musicVolume));
    SliderRow("Effects", current.effectsVolume, 0.0f, 1.0f, Percent(current.effectsVolume));
    SliderRow("Engine", current.engineVolume, 0.0f, 1.0f, Percent(current.engineVolume));
}

void SettingsScreen::DrawSteeringPage(const GuiStyle& bigButton) {
    PlayerSettings& current = PlayerSettings::Current();
    // Nine rows here and the reset button in Draw make up the ten that its page height allows for,
    // so another row would need more height there.
    SliderRow("HUD scale", current.hudScale, 0.5f, 2.0f, Percent(current.hudScale));
    SliderRow("Keyboard steering", current.keyboardSteerSensitivity, 0.25f, 4.0f,
              Fixed(current.keyboardSteerSensitivity, 2, " x"));
    SliderRow("Pad steering", current.padSteerSensitivity, 0.25f, 4.0f,
              Fixed(current.padSteerSensitivity, 2, " x"));
    SliderRow("Pad dead zone", current.padDeadZone, 0.0f, 0.9f, Percent(current.padDeadZone));
    SliderRow("Tilt steering", current.tiltSteerSensitivity, 0.25f, 4.0f,
              Fixed(current.tiltSteerSensitivity, 2, " x"));
    SliderRow("Tilt dead zone", current.tiltDeadZone, 0.0f, 0.9f, Percent(current.tiltDeadZone));
    SliderRow("Tilt neutral angle", current.tiltNeutralAngle, -60.0f, 60.0f,
              Fixed(current.tiltNeutralAngle, 0, " deg"));
    SliderRow("Tilt range", current.tiltRange, 10.0f, 90.0f, Fixed(current.tiltRange, 0, " deg"));
    ToggleRow("Mirror touch layout", current.mirrorTouchLayout, bigButton);
}

void SettingsScreen::DrawKeysPage(const GuiStyle& bigButtonStyle) {
    // The heading, seven actions, the page stepper and "Reset keys" fill the ten rows that Draw
    // reserves.
    constexpr int kRows = 7;
    // Control names are long ("PadRightShoulder"): the buttons' text is smaller than the menus'.
    GuiStyle bigButton = bigButtonStyle;
    // A size of 0 or less counts as unset and becomes 20; larger sizes are cut to 20 and smaller
    // ones kept.
    bigButton.fontSize = bigButton.fontSize > 0 ? std::min(bigButton.fontSize, 20) : 20;
    const auto actions = RebindableActions();
    // Rounds up: 19 actions give (19 + 6) / 7 = 3 pages, the last with five rows.
    const int pages = (static_cast<int>(actions.size()) + kRows - 1) / kRows;
    keysPage_ = std::clamp(keysPage_, 0, pages - 1);
    // A reference to the live map, last read while the rows are drawn; ResetBindings replaces the
    // map after that.
    const InputMap& map = InputState::Current().Map();
    const auto shown = [&](const BindingSlot& slot) {
        // An empty capturing_ equals no slot. The two steering rows share their pad slot, so both
        // show the prompt while it is being captured.
        if (capturing_ == slot)
            return std::string(slot.device == BindingDevice::Pad ? "Press a pad control" : "Press a key");
        const std::string name = ControlName(Bound(map, slot));
        return name.empty() ? std::string("-") : name;
    };
    GuiLayout::BeginHorizontal();
    Name("");
    GuiStyle heading = Gui::Skin().Label();
    heading.alignment = TextAnchor::MiddleCenter;
    GuiLayout::Label("Keyboard", heading, GuiLayout::Width(200.0f), GuiLayout::Height(kRowHeight));
    GuiLayout::Label("Game pad", heading, GuiLayout::Width(200.0f), GuiLayout::Height(kRowHeight));
    GuiLayout::EndHorizontal();
    for (int i = keysPage_ * kRows;
         i < std::min<int>(static_cast<int>(actions.size()), (keysPage_ + 1) * kRows); ++i) {
        const RebindableAction& action = actions[static_cast<size_t>(i)];
        GuiLayout::BeginHorizontal();
        Name(action.label);
        if (GuiLayout::Button(shown(action.keyboard), bigButton, GuiLayout::Width(200.0f),
                              GuiLayout::Height(kRowHeight)))
            StartCapture(action.keyboard);
        if (GuiLayout::Button(shown(action.pad), bigButton, GuiLayout::Width(200.0f),
                              GuiLayout::Height(kRowHeight)))
            StartCapture(action.pad);
        GuiLayout::EndHorizontal();
    }
    const std::string pageText = "Actions " + std::to_string(keysPage_ + 1) + " of " + std::to_string(pages);
    // The name column of this row carries the rebind message, which saves a row of its own.
    if (const int step =
            StepperRow(bindingMessage_.empty() ? std::string_view{} : std::string_view(bindingMessage_),
                       pageText, bigButton);
        step != 0)
        keysPage_ = std::clamp(keysPage_ + step, 0, pages - 1);
    GuiLayout::BeginHorizontal();
    Name("");
    if (GuiLayout::Button("Reset keys", bigButton, GuiLayout::Width(200.0f), GuiLayout::Height(kRowHeight)))
        ResetBindings();
    GuiLayout::EndHorizontal();
}

void SettingsScreen::DrawQuestion(float scale, const GuiStyle& bigButton) {
    const float W = static_cast<float>(Screen::Width());
    const float H = static_cast<float>(Screen::Height());
    // Unlike the pages, the question does not shrink below its design size, so it stays readable
    // in a small window.
    const float s = std::fmax(1.0f, scale);
    const Rect window{std::floor(W / 2.0f - 220.0f * s), std::floor(H / 2.0f - 90.0f * s), 440.0f * s,
                      180.0f * s};
    // The callback captures local values by reference, so it has to run before this method
    // returns.
    Gui::Window(
        kQuestionWindowId, window,
        [&](int) {
            GuiStyle question = Gui::Skin().Label();
            question.alignment = TextAnchor::MiddleCenter;
            question.fontSize = static_cast<int>(22.0f * s);
            Gui::Label(Rect{0.0f, 20.0f * s, 440.0f * s, 40.0f * s}, "Keep this screen?", question);
            question.fontSize = static_cast<int>(18.0f * s);
            Gui::Label(Rect{0.0f, 60.0f * s, 440.0f * s, 30.0f * s},
                       "Reverting in " + std::to_string(countdown_.SecondsLeft()) + " s", question);
            if (Gui::Button(Rect{40.0f * s, 110.0f * s, 160.0f * s, 48.0f * s}, "Keep", bigButton))
                countdown_.Keep();
            if (Gui::Button(Rect{240.0f * s, 110.0f * s, 160.0f * s, 48.0f * s}, "Revert", bigButton)) {
                // Reverting restores the current settings first, and the pending screen is then
                // copied from them. "Keep" needs no copy, as the pending screen is already the one
                // being kept.
                countdown_.Revert();
                pendingScreen_ = PlayerSettings::Current();
            }
        },
        "");
    // Raised on every pass, so a click on another window cannot leave the question hidden while
    // its time runs out.
    Gui::BringWindowToFront(kQuestionWindowId);
}

}  // namespace vtr

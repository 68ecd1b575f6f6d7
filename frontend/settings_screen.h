#pragma once
// The settings pages shared by the start screen's menu and the pause menu's Options, drawn with the
// immediate GUI in the menus' skin ("BigButton" buttons and tabs): Screen (size, full screen with
// a keep-or-revert question, vsync, frame-rate cap, quality level), Sound (a volume per channel),
// Steering (HUD scale, sensitivity and dead zone per device, tilt, the touch layout's mirror), Keys
// (every action's key and pad control: press the new one; Escape cancels). Every change is in
// force at once; the changed values are saved when the pages close.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "frontend/display_change_countdown.h"
#include "platform/input/input_rebinding.h"
#include "platform/io/player_settings.h"

namespace vtr {

struct GuiStyle;

class SettingsScreen {
public:
    SettingsScreen();
    ~SettingsScreen();
    SettingsScreen(const SettingsScreen&) = delete;
    SettingsScreen& operator=(const SettingsScreen&) = delete;

    // Shows the pages with the settings in force.
    void Open();
    // Answers an open keep-or-revert question with revert, then saves what changed.
    void Close();
    bool IsOpen() const { return open_; }
    // Some settings pages are open: the screen's own shortcuts (D forgets every setting, Escape
    // asks to quit) wait, since a key pressed now may be a new binding.
    static bool AnyOpen() { return openCount_ > 0; }

    // Real seconds passed; drives the keep-or-revert countdown.
    void Advance(float unscaledSeconds);
    // Draws the pages centred on the screen, SCALE being the menus' layout scale; the caller draws
    // its own way back and calls Close.
    void Draw(float scale, const GuiStyle& bigButton);

    const DisplayChangeCountdown& Countdown() const { return countdown_; }
    // The screen the Screen page would apply (size and full screen).
    PlayerSettings& PendingScreen() { return pendingScreen_; }
    // Puts the pending screen into force and asks to keep it.
    void ApplyPendingScreen();

    // Waits for the next key (keyboard slot) or pad button or axis (pad slot) for SLOT.
    void StartCapture(const BindingSlot& slot);
    // A binding is being waited for: Escape, Start and the like belong to it, not to the menu.
    bool Capturing() const { return capturing_.has_value(); }
    // Puts CONTROL into the slot being captured (what a press does); ends the capture.
    void Capture(const BoundControl& control);
    // The last rebinding's refusal or swap, for the Keys page.
    const std::string& BindingMessage() const { return bindingMessage_; }
    // The project's bindings back, the player's forgotten.
    void ResetBindings();

private:
    void DrawScreenPage(const GuiStyle& bigButton);
    void DrawSoundPage();
    void DrawSteeringPage(const GuiStyle& bigButton);
    void DrawKeysPage(const GuiStyle& bigButton);
    void DrawQuestion(float scale, const GuiStyle& bigButton);
    std::optional<BoundControl> PressedControl() const;

    static inline int openCount_ = 0;
    bool open_ = false;
    int page_ = 0;
    std::vector<std::string> pageNames_{"Screen", "Sound", "Steering", "Keys"};
    int keysPage_ = 0;  // which rows of the Keys page
    std::optional<BindingSlot> capturing_;
    std::array<bool, static_cast<size_t>(PadButton::Count)> padHeldAtCapture_{};
    std::string bindingMessage_;
    bool bindingsChanged_ = false;
    PlayerSettings loaded_;         // as saved, to write only what changed
    PlayerSettings pendingScreen_;  // size and full screen chosen, not yet applied
    DisplayChangeCountdown countdown_;
};

}  // namespace vtr

#pragma once
// The settings pages shared by the start screen's menu and the pause menu's Options, drawn with the
// immediate GUI in the menus' skin ("BigButton" buttons and tabs): Screen (size, full screen with
// a keep-or-revert question, vsync, frame-rate cap, quality level), Sound (a volume per channel),
// Steering (HUD scale, sensitivity and dead zone per device, tilt, the touch layout's mirror).
// Every change is in force at once; the changed values are saved when the pages close.

#include <string>
#include <vector>

#include "frontend/display_change_countdown.h"
#include "platform/io/player_settings.h"

namespace vtr {

class GuiStyle;

class SettingsScreen {
public:
    SettingsScreen();

    // Shows the pages with the settings in force.
    void Open();
    // Answers an open keep-or-revert question with revert, then saves what changed.
    void Close();
    bool IsOpen() const { return open_; }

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

private:
    void DrawScreenPage(const GuiStyle& bigButton);
    void DrawSoundPage();
    void DrawSteeringPage(const GuiStyle& bigButton);
    void DrawQuestion(float scale, const GuiStyle& bigButton);

    bool open_ = false;
    int page_ = 0;
    std::vector<std::string> pageNames_{"Screen", "Sound", "Steering"};
    PlayerSettings loaded_;         // as saved, to write only what changed
    PlayerSettings pendingScreen_;  // size and full screen chosen, not yet applied
    DisplayChangeCountdown countdown_;
};

}  // namespace vtr

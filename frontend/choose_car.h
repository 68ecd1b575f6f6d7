#pragma once
// The control screen of the menu: the main panel (play, settings, services buttons, the race
// choice) and the settings panel with the steering choice. The steering choice is stored as
// "SteerChoice" only by the settings panel's OK; until then it holds for this run only. The
// settings panel's "Screen, sound, controls" opens the settings pages, drawn over the scene in
// the menu's skin with a "Back" to the settings panel.
//
// Escape goes back one page, as in the pause menu: from the settings pages to the settings panel
// (as Back), from the settings panel to the main panel (as OK). While a binding is awaited it
// belongs to the binding (it cancels the wait).

#include <memory>
#include <string>
#include <vector>

#include "frontend/settings_screen.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class GuiSkin;
class Material;
class Object;
class UIText;
class UIToggle;

inline constexpr std::string_view kSteerChoiceKey = "SteerChoice";

class ChooseCar : public Component {
public:
    std::vector<std::shared_ptr<Material>> materialArray;  // the menu cars' paints (scene content)
    Ref<Object> panelControl;
    Ref<UIText> label;
    Ref<UIToggle> accellerationCheck;  // tilt steering
    Ref<UIToggle> steerButtonCheck;    // the on-screen wheel
    Ref<Object> panelSetting;
    Ref<Object> quitButton;         // hidden on a phone, which has no quitting
    std::shared_ptr<GuiSkin> skin;  // the settings pages' skin ("BigButton", "Panel")

    // 0: tilt steering; any other value: the on-screen steering wheel. The phone's race controller
    // switches the wheel item on or off by it when the race scene starts.
    static inline int steeringControlIndex = 0;

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    // Escape's step back, after every frame step, so that the start screen's own Escape (the quit
    // question) sees the page the key was pressed on.
    void OnLateFrame() override;
    void OnGui() override;

    void PlayClick();
    void OnRadioButtonCheck();
    void SettingClick();
    void SettingOkClick();
    // The settings pages, from the settings panel, and back to it.
    void MoreSettingsClick();
    void MoreSettingsBackClick();
    bool MoreSettingsOpen() const { return settings_.IsOpen(); }
    // The settings panel or the settings pages are shown.
    bool InSettings() const;
    void MoreGameClick();
    void RateGameClick();
    void LeaderBoardClick();
    // Scales the main and the settings panel by the phone layout scale √((W/960)·(H/640)).
    void SetScale();
    // Desktop only: ends the game.
    void QuitClick();
    // Drives without a race in the build list's "Free-Drive" scene, when there is one.
    void FreeDriveClick();

private:
    SettingsScreen settings_;
    bool capturingThisFrame_ = false;  // a binding was awaited when this frame's step began
};

}  // namespace vtr

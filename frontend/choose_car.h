#pragma once
// The control screen of the menu: the main panel (play, settings, services buttons, the race
// choice) and the settings panel with the steering choice. The steering choice is stored as
// "SteerChoice" only by the settings panel's OK; until then it holds for this run only.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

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
    Ref<Object> quitButton;  // hidden on a phone, which has no quitting

    // 0: tilt steering; any other value: the on-screen steering wheel. The phone's race controller
    // switches the wheel item on or off by it when the race scene starts.
    static inline int steeringControlIndex = 0;

    void Fields(FieldVisitor& f) override;
    void OnStart() override;

    void PlayClick();
    void OnRadioButtonCheck();
    void SettingClick();
    void SettingOkClick();
    void MoreGameClick();
    void RateGameClick();
    void LeaderBoardClick();
    // Scales the main and the settings panel by the phone layout scale √((W/960)·(H/640)).
    void SetScale();
    // Desktop only: ends the game.
    void QuitClick();
    // Drives without a race in the build list's "Free-Drive" scene, when there is one.
    void FreeDriveClick();
};

}  // namespace vtr

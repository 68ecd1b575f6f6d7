/*
 * Runs a menu with a main panel, a settings panel and a further settings screen drawn through Gui,
 * and starts the scenes chosen there. Buttons reach the handlers through names registered at
 * program start. The steering choice is loaded in OnStart, changed in memory by the toggles and
 * stored when the settings panel is confirmed. Each frame OnFrame advances the further screen,
 * OnLateFrame turns Escape into one step back, and OnGui draws the screen while it is open.
 */
#include "frontend/choose_car.h"

#include "frontend/master_center_ios.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_skin.h"
#include "platform/gui/retained_ui.h"
#include "platform/gui/ui_actions.h"
#include "platform/input/input.h"
#include "platform/io/settings.h"
#include "platform/render/material.h"
#include "touch/phone_layout_scale.h"

namespace vtr {

VTR_COMPONENT(ChooseCar);

namespace {

constexpr int kCarScreenIndex = 1;
constexpr std::string_view kFreeDriveScene = "Free-Drive";

// The initialiser exists for its side effect; nothing reads the flag. The strings are lookup keys,
// so they must match the names the buttons use. MoreSettingsBackClick is absent because this class
// calls it directly.
[[maybe_unused]] const bool kActionsRegistered = [] {
    UIActions::Register("ChooseCar.PlayClick", &ChooseCar::PlayClick);
    UIActions::Register("ChooseCar.OnRadioButtonCheck", &ChooseCar::OnRadioButtonCheck);
    UIActions::Register("ChooseCar.SettingClick", &ChooseCar::SettingClick);
    UIActions::Register("ChooseCar.SettingOkClick", &ChooseCar::SettingOkClick);
    UIActions::Register("ChooseCar.MoreSettingsClick", &ChooseCar::MoreSettingsClick);
    UIActions::Register("ChooseCar.MoreGameClick", &ChooseCar::MoreGameClick);
    UIActions::Register("ChooseCar.RateGameClick", &ChooseCar::RateGameClick);
    UIActions::Register("ChooseCar.LeaderBoardClick", &ChooseCar::LeaderBoardClick);
    UIActions::Register("ChooseCar.QuitClick", &ChooseCar::QuitClick);
    UIActions::Register("ChooseCar.FreeDriveClick", &ChooseCar::FreeDriveClick);
    return true;
}();

// An unassigned or destroyed object is skipped, so callers need no check of their own.
void SetActive(const Ref<Object>& object, bool active) {
    if (Object* target = object.Get()) target->SetActive(active);
}

}  // namespace

void ChooseCar::Fields(FieldVisitor& f) {
    f("materialArray", materialArray);
    f("panelControl", panelControl);
    f("label", label);
    f("accellerationCheck", accellerationCheck);
    f("steerButtonCheck", steerButtonCheck);
    f("panelSetting", panelSetting);
    f("quitButton", quitButton);
    f("skin", skin);
}

void ChooseCar::OnStart() {
    steeringControlIndex = Settings::GetInt(kSteerChoiceKey, 0);
    // 0 selects accellerationCheck, anything else steerButtonCheck. Both toggles are set without
    // notification: a callback between the two calls could find both on, and OnRadioButtonCheck
    // would then put the index back to 0.
    if (steeringControlIndex != 0) {
        if (UIToggle* toggle = steerButtonCheck.Get()) toggle->SetIsOnWithoutNotify(true);
        if (UIToggle* toggle = accellerationCheck.Get()) toggle->SetIsOnWithoutNotify(false);
    } else {
        if (UIToggle* toggle = accellerationCheck.Get()) toggle->SetIsOnWithoutNotify(true);
        if (UIToggle* toggle = steerButtonCheck.Get()) toggle->SetIsOnWithoutNotify(false);
    }
    SetActive(panelControl, true);
    SetActive(panelSetting, false);
    if (Application::IsPhone()) SetActive(quitButton, false);
    SetScale();
}

void ChooseCar::PlayClick() {
    // Both panels go before the load is requested, which takes their buttons away from a second
    // press.
    SetActive(panelControl, false);
    SetActive(panelSetting, false);
    if (UIText* text = label.Get()) text->SetText("Loading...");
    SceneManager::LoadScene(kCarScreenIndex);
}

void ChooseCar::OnRadioButtonCheck() {
    const UIToggle* tilt = accellerationCheck.Get();
    // One toggle decides for both, so the pair has to be exclusive. A missing toggle yields 1. The
    // choice is not stored until SettingOkClick.
    steeringControlIndex = tilt != nullptr && tilt->IsOn() ? 0 : 1;
    Log::Info("steeringControlIndex " + std::to_string(steeringControlIndex));
}

void ChooseCar::SettingClick() {
    SetActive(panelControl, false);
    SetActive(panelSetting, true);
}

// Escape on the settings panel also ends here, so leaving that way stores the choice too; there is
// no path that discards it.
void ChooseCar::SettingOkClick() {
    Settings::SetInt(kSteerChoiceKey, steeringControlIndex);
    Settings::Save();
    SetActive(panelControl, true);
    SetActive(panelSetting, false);
}

void ChooseCar::MoreSettingsClick() {
    // The panel is hidden while the drawn screen is open, so InSettings has to ask settings_ as
    // well as the panel.
    SetActive(panelSetting, false);
    settings_.Open();
}

void ChooseCar::MoreSettingsBackClick() {
    settings_.Close();
    SetActive(panelSetting, true);
}

void ChooseCar::OnFrame() {
    // An Escape of this frame cancels the awaited binding in Advance; it is not a step back.
    capturingThisFrame_ = settings_.Capturing();
    settings_.Advance(Time::UnscaledFrameTime());
}

bool ChooseCar::InSettings() const {
    const Object* panel = panelSetting.Get();
    return settings_.IsOpen() || (panel != nullptr && panel->ActiveSelf());
}

void ChooseCar::OnLateFrame() {
    if (!Input::GetKeyDown(KeyCode::Escape) || capturingThisFrame_) return;
    // The else matters: going back from the drawn screen reactivates the panel, and a separate
    // second test would close that too on the same key press.
    if (settings_.IsOpen()) {
        MoreSettingsBackClick();
    } else if (InSettings()) {
        SettingOkClick();
    }
}

void ChooseCar::OnGui() {
    if (!settings_.IsOpen()) return;
    if (skin) Gui::SetSkin(skin);
    const float W = static_cast<float>(Screen::Width());
    const float H = static_cast<float>(Screen::Height());
    const float s = PhoneLayoutScale(W, H);
    const GuiStyle* panel = Gui::Skin().FindStyle("Panel");
    // Drawn first so that it lies behind the settings and covers the whole screen. A skin without
    // the named style falls back to its standard box, as the buttons do below.
    Gui::Box(Rect{0.0f, 0.0f, W, H}, "", panel != nullptr ? *panel : Gui::Skin().Box());
    const GuiStyle* bigButton = Gui::Skin().FindStyle("BigButton");
    settings_.Draw(s, bigButton != nullptr ? *bigButton : Gui::Skin().Button());
    // At scale 1 on a 720 high screen the button spans y 660 to 704, leaving 16 below it; the
    // margin grows with the scale. Closing comes last, so nothing of the screen is drawn after it.
    if (Gui::Button(Rect{20.0f * s, H - 60.0f * s, 140.0f * s, 44.0f * s}, "Back")) MoreSettingsBackClick();
}

void ChooseCar::MoreGameClick() {
    // Without a gateway instance the click does nothing, here and in the two handlers below.
    if (MasterCenter_IOS* gateway = MasterCenter_IOS::Instance()) gateway->ShowMoreGames();
}

void ChooseCar::RateGameClick() {
    if (MasterCenter_IOS* gateway = MasterCenter_IOS::Instance()) gateway->RateApp();
}

void ChooseCar::LeaderBoardClick() {
    if (MasterCenter_IOS* gateway = MasterCenter_IOS::Instance()) gateway->Leaderboard_ShowLeaderboard();
}

void ChooseCar::SetScale() {
    const float s =
        PhoneLayoutScale(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // The settings panel takes the same scale, so that both panels keep their sizes to each other.
    for (const Ref<Object>* panel : {&panelControl, &panelSetting}) {
        Object* object = panel->Get();
        if (object == nullptr) continue;
        Node& node = object->GetNode();
        Vector3 scale = node.LocalScale();
        // Multiplies the scale already there, so this must run once per start: with s 1.5 a second
        // call would give 2.25. Depth is left alone.
        scale.x *= s;
        scale.y *= s;
        node.SetLocalScale(scale);
    }
}

void ChooseCar::QuitClick() {
    Application::Quit(0);
}

void ChooseCar::FreeDriveClick() {
    // Looked up by name first, so in a build without this scene the click is ignored and the menu
    // stays as it is.
    if (ProjectSettings::Current().FindBuildScene(kFreeDriveScene) != nullptr)
        SceneManager::LoadScene(kFreeDriveScene);
}

}  // namespace vtr

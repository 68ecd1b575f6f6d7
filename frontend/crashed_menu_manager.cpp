/*
 * Fits the crash menu's panel to the screen and answers its buttons. Each handler is registered
 * under a text name, by which the buttons reach it, and OnStart scales the panel once. The
 * handlers keep no state: two load a scene, four pass the press to the MasterCenter_IOS gateway if
 * one is alive, and one opens a link directly.
 */
#include "frontend/crashed_menu_manager.h"

#include "frontend/master_center_ios.h"
#include "frontend/scene_reload.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/gui/ui_actions.h"
#include "platform/services/services.h"
#include "touch/phone_layout_scale.h"

namespace vtr {

VTR_COMPONENT(CrashedMenuManager);

namespace {

constexpr std::string_view kPanelMissing =
    "VANTOR WARNING\r\nCrashedMenuManager has no panelCrashedMenu! The crash menu keeps its design size";

// Nothing reads this bool; initializing it runs the lambda during static initialization. The names
// must stay equal to those the buttons carry.
[[maybe_unused]] const bool kActionsRegistered = [] {
    UIActions::Register("CrashedMenuManager.MainMenuClick", &CrashedMenuManager::MainMenuClick);
    UIActions::Register("CrashedMenuManager.ReplayClick", &CrashedMenuManager::ReplayClick);
    UIActions::Register("CrashedMenuManager.MoreGamesClick", &CrashedMenuManager::MoreGamesClick);
    UIActions::Register("CrashedMenuManager.RateGameClick", &CrashedMenuManager::RateGameClick);
    UIActions::Register("CrashedMenuManager.LeaderBoardClick", &CrashedMenuManager::LeaderBoardClick);
    UIActions::Register("CrashedMenuManager.ShareSocial", &CrashedMenuManager::ShareSocial);
    UIActions::Register("CrashedMenuManager.LikePage", &CrashedMenuManager::LikePage);
    return true;
}();

}  // namespace

void CrashedMenuManager::Fields(FieldVisitor& f) {
    f("panelCrashedMenu", panelCrashedMenu);
}

void CrashedMenuManager::OnStart() {
    Object* panel = panelCrashedMenu.Get();
    if (panel == nullptr) {
        Log::Warning(kPanelMissing);
        return;
    }
    // Multiplies the designed x and y scale rather than replacing it: on a 1920 × 1280 screen the
    // factor is √(2 · 2) = 2, so a panel designed at 0.5 ends at 1.0. Running this twice would
    // scale twice.
    const float s =
        PhoneLayoutScale(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    Node& node = panel->GetNode();
    Vector3 scale = node.LocalScale();
    scale.x *= s;
    scale.y *= s;
    node.SetLocalScale(scale);
}

void CrashedMenuManager::MainMenuClick() {
    SceneManager::LoadScene(0);
}

void CrashedMenuManager::ReplayClick() {
    ReloadCurrentScene();
}

void CrashedMenuManager::MoreGamesClick() {
    if (MasterCenter_IOS* gateway = MasterCenter_IOS::Instance()) gateway->ShowMoreGames();
}

void CrashedMenuManager::RateGameClick() {
    if (MasterCenter_IOS* gateway = MasterCenter_IOS::Instance()) gateway->RateApp();
}

void CrashedMenuManager::LeaderBoardClick() {
    if (MasterCenter_IOS* gateway = MasterCenter_IOS::Instance()) gateway->Leaderboard_ShowLeaderboard();
}

void CrashedMenuManager::ShareSocial() {
    if (MasterCenter_IOS* gateway = MasterCenter_IOS::Instance()) gateway->ShareScreenshotWithText();
}

// Goes to the link opener without the gateway, so it does not depend on Instance() being set.
void CrashedMenuManager::LikePage() {
    OpenServiceLink(Services::Config().socialPageLink);
}

}  // namespace vtr

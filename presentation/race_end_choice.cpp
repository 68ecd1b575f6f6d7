#include "presentation/race_end_choice.h"

#include <algorithm>

#include "frontend/scene_reload.h"
#include "platform/core/fields.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_skin.h"
#include "platform/input/input.h"
#include "presentation/hud_standard.h"

namespace vtr {

VTR_COMPONENT(RaceEndChoice);

namespace {
constexpr float kButtonWidth = 160.0f;
constexpr float kButtonHeight = 50.0f;
constexpr float kBottomMargin = 20.0f;
constexpr float kBelowResults = 12.0f;  // px between the results window and the buttons
// Over the gauges, which stay on screen under the results.
constexpr int kButtonDepth = -10;
}  // namespace

void RaceEndChoice::Fields(FieldVisitor& f) {
    f("skin", skin);
}

bool RaceEndChoice::ResultsShown() const {
    const StandardRaceHud* hud = GetComponent<StandardRaceHud>();
    return hud != nullptr && hud->IsActiveAndEnabled() && hud->_ShowResults;
}

void RaceEndChoice::Retry() {
    ReloadCurrentScene();
}

void RaceEndChoice::Continue() {
    SceneManager::LoadScene(0);
}

void RaceEndChoice::OnFrame() {
    if (!ResultsShown()) return;
    if (Input::GetKeyDown(KeyCode::Return)) {
        Continue();
    } else if (Input::GetKeyDown(KeyCode::R)) {
        Retry();
    }
}

void RaceEndChoice::OnGui() {
    if (!ResultsShown()) return;
    if (skin) Gui::SetSkin(skin);
    const GuiStyle* found = Gui::Skin().FindStyle("BigButton");
    const GuiStyle& style = found != nullptr ? *found : Gui::Skin().Button();
    const StandardRaceHud& hud = *GetComponent<StandardRaceHud>();
    // Laid out in the HUD's design pixels and shrunk with it on small screens.
    const float scale = hud.LayoutScaleNow();
    if (scale > 0.0f && scale < 1.0f) Gui::ScaleAroundPivot(Vector2(scale, scale), Vector2(0.0f, 0.0f));
    const float layoutScale = scale > 0.0f && scale < 1.0f ? scale : 1.0f;
    const float W = static_cast<float>(Screen::Width()) / layoutScale;
    const float H = static_cast<float>(Screen::Height()) / layoutScale;
    const Rect& results = hud.windowResults;
    // Right under the results window, or at the bottom of the screen when that is closer.
    const float y = std::min(H - kButtonHeight - kBottomMargin, results.y + results.height + kBelowResults);
    Gui::SetDepth(kButtonDepth);
    if (Gui::Button(Rect{W / 2.0f - kButtonWidth - 10.0f, y, kButtonWidth, kButtonHeight}, "Retry", style)) Retry();
    if (Gui::Button(Rect{W / 2.0f + 10.0f, y, kButtonWidth, kButtonHeight}, "Continue", style)) Continue();
}

}  // namespace vtr

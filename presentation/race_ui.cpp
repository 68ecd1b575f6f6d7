/*
 * Adds a second placement window to the standard race HUD: it starts on the placement window's
 * rectangle and is filled by the inherited row drawing, called with true.
 */
#include "presentation/race_ui.h"

#include "platform/core/fields.h"

namespace vtr {

VTR_COMPONENT(Race_UI);

namespace {
constexpr int kPlacementSpeedWindowId = 60;
}  // namespace

Race_UI::Race_UI()
    : StandardRaceHud(WindowIds{.placement = 50,
                                .time = 1,
                                .countdown = 70,
                                .go = 80,
                                .results = 90,
                                .checkPointTimer = 100,
                                .wrongWay = 110},
                      60.0f) {
    // Captures this, so the callback is bound to this HUD object.
    speedContent_ = [this](int) { DrawPlacementRows(true); };
}

void Race_UI::PlacementSpeedFields(FieldVisitor& f) {
    f("_ShowPlacementSpeedWindow", _ShowPlacementSpeedWindow);
}

void Race_UI::LayoutPlacementSpeedWindow() {
    windowPlacementSpeed = windowPlacement;
}

void Race_UI::DrawPlacementSpeedWindow() {
    if (!_ShowPlacementSpeedWindow) return;
    // DrawWindow's result is stored and passed in again on the next draw.
    windowPlacementSpeed =
        DrawWindow(kPlacementSpeedWindowId, windowPlacementSpeed, speedContent_, "PlacementWindowStyle", "");
}

}  // namespace vtr

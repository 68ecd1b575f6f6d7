#pragma once
// The standard race HUD with the placement-by-speed window of speed-trap races (see
// hud_standard.h). Window ids: placement 50, placement by speed 60, lap and time 1, both
// countdowns 70, "GO!" 80, results 90, checkpoint timer 100, wrong way 110.

#include <functional>

#include "platform/math/rect.h"
#include "presentation/hud_standard.h"

namespace vtr {

class Race_UI : public StandardRaceHud {
public:
    // Shares the placement window's rectangle; both are drawn when both are switched on.
    Rect windowPlacementSpeed;
    bool _ShowPlacementSpeedWindow = false;

    Race_UI();

    bool ShowPlacementSpeedWIndow() const { return _ShowPlacementSpeedWindow; }
    void SetShowPlacementSpeedWIndow(bool show) { _ShowPlacementSpeedWindow = show; }

protected:
    void PlacementSpeedFields(FieldVisitor& f) override;
    void LayoutPlacementSpeedWindow() override;
    void DrawPlacementSpeedWindow() override;

private:
    std::function<void(int)> speedContent_;
};

}  // namespace vtr

#pragma once
// The way out of a finished race on the standard HUD: once its results window is up, a "Retry"
// and a "Continue" button under it; Return or "Continue" goes to scene 0 (the start screen), R or
// "Retry" starts the race again.

#include <memory>

#include "platform/core/component.h"

namespace vtr {

class GuiSkin;

class RaceEndChoice : public Component {
public:
    std::shared_ptr<GuiSkin> skin;  // its "BigButton" style draws the buttons, when set

    void Fields(FieldVisitor& f) override;
    void OnFrame() override;
    void OnGui() override;

    // The results of the standard HUD on this object are shown.
    bool ResultsShown() const;
    void Retry();
    void Continue();
};

}  // namespace vtr

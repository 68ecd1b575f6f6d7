#pragma once
// What the race type of the run changes on the standard HUD, and the line that tells the player
// during the countdown which race this is and how it is won. It sits on the race manager's object
// beside the HUD and reads the race type on start, so a type chosen for one run (--set) counts:
// a time attack shows the checkpoint timer, a speed-trap race ranks by speed in the placement
// window (the phone HUD follows the race type by itself: its checkpoint timer and speed-trap
// score). The lines live in the text resource "race_types", one per RaceTypeEnum member name.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class GuiSkin;
class Race_Manager;

class RaceTypeInfo : public Component {
public:
    std::string LinesFile = "race_types";  // text resource of the countdown lines
    std::shared_ptr<GuiSkin> UISkin;       // its style "RaceTypeLine" draws the line
    Ref<Race_Manager> RaceManager;         // of the same object, found on start
    std::string RaceTypeLine;              // the line of this run's race type; empty: none

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnGui() override;

private:
    void ShowRaceTypeWindows();
    void LoadLine();
};

}  // namespace vtr

#pragma once
// A companion of the race manager that starts the countdown on the first frame after set-up, and
// hands the race manager a player-car template that a screen chose (RaceManagerStaticData).

#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Object;
class Template;
class Race_Manager;

// Process-wide values carried into the race scene.
struct RaceManagerStaticData {
    // A player-car template chosen before the race; empty unless a screen fills it.
    static inline std::shared_ptr<Template> SelectedCar;
};

class RaceManagerStaticDataManager : public Component {
public:
    // Found on creation.
    Ref<Race_Manager> oRaceManager;
    Ref<Object> RaceManagerObject;  // the "_RaceManager" scene object
    bool LetsRaceStarted = false;   // start the countdown once the race is ready

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace vtr

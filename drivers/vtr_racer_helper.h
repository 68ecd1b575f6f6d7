#pragma once
// A recovery helper for one car at a time, shared by the whole program: HelperInit takes a car
// (its node, registration and the race's waypoint line), RecoverCar puts it back on the track as
// the player's reset does (player_recovery.h: beside the nearest waypoint, on the line to its
// neighbour) and then counts the pass-through period down. As a component in a scene it measures
// the car's speed every frame. No other component calls it; a control or a script may.
//
// The shared references are weak and never dangle, and a helper component's destruction (the
// unload of its scene) clears them all, so a car of an unloaded scene is never reset or measured.

#include <string>

#include "control/player_recovery.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Node;
class Race_Manager;
class Racer_Register;

class Vtr_Racer_Helper : public Component {
public:
    static inline Ref<Race_Manager> RaceManager;     // of "_RaceManager"
    static inline Ref<Racer_Register> RaceRegister;  // the car's registration
    static inline std::string ControlsResetBinding =
        "ResetVehicle";                       // kept for scene compatibility; not read
    static inline float CarSpeedKm = 0.0f;    // km/h, rounded, measured every frame
    static inline Ref<Node> CachedTransform;  // the car
    // The waypoint line (waypointContainer, waypoints) and the pass-through period
    // (currentLayerCache, layerChangeTimerValue, layerChangeTimer, layerChangeStarted).
    static inline PlayerRecovery Recovery{PlayerRecovery::RecoveryTarget::LineToNeighbour};

    void OnFrame() override;
    void OnDestroy() override;

    // Takes the car at NODE, the race manager and the race's waypoint line.
    static void HelperInit(Node& node);
    // Resets the car (logging "Resetting Player Car") when its registration says started, not
    // finished and not destroyed; then advances the pass-through period while it runs.
    static void RecoverCar();
    // The reset itself, whatever the race says; false without a car or waypoints.
    static bool Resetcar();
    // Forgets the car, the race and the line.
    static void Clear();
};

}  // namespace vtr

#pragma once
// The older stand-alone keyboard race controller, on the player's car. It reads the same input
// names as VtrCar_C2_Human (player_bindings.h) and applies the same race phases and reset, but
// smooths on its own: the steering always three-valued (keys), the throttle jumping to full while
// held (or while left Shift is held) and falling back over a release time, the brake rising over a
// time and dropping at once when released. The throttle reaches the engine times throttleBonus.
// Its lamps are set every frame rather than on changes, and it has no reversing lamps.
//
// On start it sets the body's centre of mass from centerOfMass (when set) and applies the set-up's
// CarInteria to the collider-derived inertia tensor, so that the factor never compounds with the
// set-up's own application.
//
// Steps every frame: input and race phase, smoothing, engine feed, reset check and pass-through
// period, lamps. Without a race manager, a VtrCar_Setup or a VtrCar_Engine it does nothing.
//
// Units: times in seconds, speeds m/s inside the smoothing; throttle, brake, handbrake 0 … 1,
// steer −1 (left) … +1 (right).

#include <vector>

#include "control/car_lamps.h"
#include "control/car_parts.h"
#include "control/player_bindings.h"
#include "control/player_race_links.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Light;
class Node;

// The set-up, wheels and engine (CarParts), the race manager and registration (PlayerRaceLinks)
// are found on start.
class VtrCar_HumanController : public Component,
                               public CarParts,
                               public KeyboardBindings,
                               public PlayerRaceLinks {
public:
    // ---- Input of this frame and commands after smoothing.
    float steerInput = 0.0f;  // −1, 0 or +1
    float brake = 0.0f;       // 0 … 1
    float throttle = 0.0f;    // 0 … 1, before throttleBonus
    float steer = 0.0f;       // −1 … +1
    float handbrake = 0.0f;   // 0, 0.5 or 1
    bool ThrottlePressed = false;
    bool BrakePressed = false;

    // ---- Smoothing, set per car in the scene.
    float steerTime = 1.2f;                    // s, centre to full lock at standstill
    float veloSteerTime = 0.1f;                // s per m/s, added to steerTime
    float steerReleaseTime = 0.6f;             // s, full lock back to centre at standstill
    float veloSteerReleaseTime = 0.0f;         // s per m/s, added to steerReleaseTime
    float steerCorrectionFactor = 4.0f;        // speed-up towards the slip-correction target
    float throttleSpeed = 1.0f;                // s, brake 0 → 1 at low slip
    float throttleTimeTraction = 10.0f;        // s, brake 0 → 1 while the driven wheels slip
    float throttleReleaseTime = 0.5f;          // s, throttle 1 → 0 at low slip
    float throttleReleaseTimeTraction = 0.1f;  // s, throttle 1 → 0 while slipping
    bool tractionControl = true;  // kept for scenes; this controller's throttle always jumps to full
    float throttleBonus = 1.0f;   // factor on the throttle sent to the engine
    Ref<Node> centerOfMass;       // set in the scene; its local position becomes the centre of mass

    // ---- Lamps, taken from CarSetup.LightsData on start.
    std::vector<Ref<Node>> brakeLightsTextures;
    std::vector<Ref<Node>> headLightTextures;
    std::vector<Ref<Light>> headLightsLightObjects;
    std::vector<Ref<Light>> brakeLightsLightObject;
    float brakeLightIntensity = 0.0f;  // tail-lamp glow of a released brake lamp
    bool isHeadlightsOn = false;       // requested headlight state, mirrored into LightsData.LightsOn

    VtrCar_HumanController() : PlayerRaceLinks(RecoveryTarget::LineToNeighbour) {}

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

private:
    void Smooth(const VtrCar_Engine& engine);
    // The headlight button, then every lamp, every frame.
    void ProcessLights();
    CarLampFields Lamps();
};

}  // namespace vtr

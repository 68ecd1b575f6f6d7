#pragma once
// The car's layered engine sound: engine loops by engine speed on two cross-faded channels, wind
// hiss, surface and skid loops and the event sounds. The engine (VtrCar_Engine) calls the
// operations below for its events and hands over the surface and skid clips.

#include <memory>

#include "platform/core/component.h"

namespace vtr {

class AudioClip;

class VtrCar_CarAudioAdvanced : public Component {
public:
    std::shared_ptr<AudioClip> Skid;          // tyre skid loop; the surface's skid sound replaces it
    std::shared_ptr<AudioClip> SurfaceSound;  // surface rolling loop; set by the engine

    void Fields(FieldVisitor& f) override;

    void PopGear();                   // gear-change clunk
    void PopTurbo(float TurboValue);  // blow-off for a turbo gauge of 0..1
    bool PopBackfire(bool IsLong);    // true while the backfire channel plays
    void HardCrashPlay();
    void UpdateSkidSound();  // plays the Skid clip on the skid channel
};

}  // namespace vtr

#pragma once
// The simple engine sound: one engine loop whose pitch follows the engine speed and whose volume
// follows the throttle, and one skid loop by the wheels' slip. Both play on child objects "audio"
// of the car, created on start.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class AudioClip;
class AudioSource;
class VtrCar_Engine;
class VtrCar_Setup;

class VtrCar_CarAudioBasic : public Component {
public:
    Ref<VtrCar_Setup> CarSetup;         // found on start
    std::shared_ptr<AudioClip> Engine;  // engine loop
    std::shared_ptr<AudioClip> Skid;    // skid loop
    float PitchLow = 0.5f;              // pitch at idle and below
    float PitchHigh = 1.7f;             // pitch ceiling
    Ref<AudioSource> engineSource;      // created on start
    Ref<AudioSource> skidSource;        // created on start
    Ref<VtrCar_Engine> CarEngine;       // found on start

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace vtr

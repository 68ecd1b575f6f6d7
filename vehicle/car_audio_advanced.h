#pragma once
// The car's layered engine sound: engine loops by engine speed on two channels that alternate
// band by band and cross-fade where two bands overlap, each band with an on- and an off-throttle
// loop; wind hiss above 70 km/h, surface rolling noise, tyre skid by slip, and the event sounds
// the engine (VtrCar_Engine) asks for: turbo blow-off, gear change, backfire, hard crash.
//
// Every sound plays on its own child object of the car (vehicle/car_audio_channel.h), created on
// start. Missing clips switch their sounds off. Engine speeds in rpm, road speed in km/h.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/animation_curve.h"

namespace vtr {

class AudioClip;
class AudioSource;
class VtrCar_Engine;
class VtrCar_Setup;

// One engine-loop band: the loops play over [rpmLow, rpmHigh) at a pitch from pitchMin to pitchMax
// along pitchCurve (of the position 0..1 in the band).
struct RPMLevel {
    std::shared_ptr<AudioClip> offSound;  // off throttle
    std::shared_ptr<AudioClip> onSound;   // on throttle
    float rpmHigh = 0.0f;
    float rpmLow = 0.0f;
    AnimationCurve fadeCurve;  // cross-fade weight by position 0..1 across the overlap
    float currentFade = 0.0f;  // the weight of the last cross-fade
    AnimationCurve pitchCurve;
    float pitchMax = 1.0f;
    float pitchMin = 1.0f;
    Ref<AudioSource> Source;  // the channel the band plays on, set on start

    void Fields(FieldVisitor& f);

    const std::shared_ptr<AudioClip>& OffClip() const { return offSound; }
    const std::shared_ptr<AudioClip>& OnClip() const { return onSound; }
    float RpmHigh() const { return rpmHigh; }
    float RpmLow() const { return rpmLow; }
    const AnimationCurve& FadeCurve() const { return fadeCurve; }
    float CurrentFade() const { return currentFade; }
    const AnimationCurve& PitchCurve() const { return pitchCurve; }
    float PitchMax() const { return pitchMax; }
    float PitchMin() const { return pitchMin; }
};

// One of the two playing stages: the band it plays and the volume and pitch for its channel.
struct RPMLevelStage {
    float Pitch = 1.0f;
    float Volume = 0.0f;
    vtr::RPMLevel* RPMLevel = nullptr;  // none when the stage is idle

    // Hands Volume and Pitch to the band's channel.
    void Update() const;
};

class VtrCar_CarAudioAdvanced : public Component {
public:
    Ref<VtrCar_Engine> CarEngine;             // found on start
    Ref<VtrCar_Setup> CarSetup;               // found on start
    std::shared_ptr<AudioClip> TurboPopHigh;  // blow-off after a strong turbo fill
    std::shared_ptr<AudioClip> TurboWaste;    // blow-off after a medium fill
    std::shared_ptr<AudioClip> Skid;          // tyre skid loop; the surface's skid sound replaces it
    std::shared_ptr<AudioClip> SpeedHiss;     // wind hiss loop
    std::shared_ptr<AudioClip> BrakeDisk;     // brake-disc loop, kept silent
    std::shared_ptr<AudioClip> SurfaceSound;  // surface rolling loop; set by the engine
    std::shared_ptr<AudioClip> BackfireShort;
    std::shared_ptr<AudioClip> BackfireLong;
    std::shared_ptr<AudioClip> NOSBoost;  // kept for scenes; no behaviour plays it
    std::shared_ptr<AudioClip> HardCrash;
    std::shared_ptr<AudioClip> GearChange;
    Ref<AudioSource> AudioChannel1, AudioChannel2;  // the engine-loop channels
    Ref<AudioSource> AudioChannelTurbo, AudioChannelHiss, AudioChannelSkid, AudioChannelBackfire,
        AudioChannelSurface, AudioChannelGearChange, AudioChannelBrakeDisk;
    Ref<AudioSource> AudioChannelNos, AudioChannelCrash;  // kept for scenes; never created
    float EngineThrootle = 0.0f;  // the engine's throttle, refreshed after every frame
    RPMLevelStage rpmLevelStages[2];
    float EngineRPM = 0.0f;           // the engine's RPM, refreshed after every frame
    std::vector<RPMLevel> RPMLevels;  // bands in ascending engine speed
    AnimationCurve RevUpVolume;       // loop volume on throttle, by EngineRPM / EngineMaxRPM
    AnimationCurve RevDownVolume;     // loop volume off throttle

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

    void PopGear();                   // gear-change clunk
    void PopTurbo(float TurboValue);  // blow-off for a turbo gauge of 0..1
    bool PopBackfire(bool IsLong);    // true while the backfire channel plays
    void HardCrashPlay();
    void UpdateSkidSound();  // plays the Skid clip on the skid channel

private:
    void SetupAudioSources();
    // Points the stages at the band holding EngineRPM (two in an overlap); false when none does.
    bool AssignStages();
    // The stage's pitch and volume for EngineRPM and the throttle (before the cross-fade).
    void Tune(RPMLevelStage& stage) const;
    // The band's loop for the throttle on its channel, playing.
    void PlayLoop(const RPMLevel& band);
    void CrossFade();
    void ApplyHiss();
    void ApplySurface();
    float RpmFraction() const;  // EngineRPM / EngineMaxRPM, 0 without a ceiling
};

}  // namespace vtr

/*
 * Drives a car's sounds from its engine state: two looping channels for the engine note, plus
 * loops and one-shots for wind, tyres, surface, gears, turbo and backfire. Each late frame copies
 * throttle and RPM, picks one or two overlapping RPM bands, tunes their pitch and volume,
 * cross-fades them and writes the result to the channels. The stages hold pointers into RPMLevels,
 * so that vector must not be resized while they are in use. OnStart has to create the channels
 * before it hands them to the bands. The Pop methods and HardCrashPlay are called from outside for
 * single events.
 */
#include "vehicle/car_audio_advanced.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"
#include "vehicle/car_audio_channel.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr {
namespace {

// The audio library plays nothing at a pitch of 0 or below: the engine note never goes lower.
constexpr float kLowestPitch = 0.01f;
// Wind is heard from this road speed (km/h); its level and pitch are the speed over 150 km/h.
constexpr float kHissSpeed = 70.0f;
constexpr float kHissReference = 150.0f;
// Rolling noise is heard from this road speed (km/h); its level is the speed over 100 km/h.
constexpr float kSurfaceSpeed = 3.0f;
constexpr float kSurfaceReference = 100.0f;

}  // namespace

void RPMLevel::Fields(FieldVisitor& f) {
    f("offSound", offSound);
    f("onSound", onSound);
    f("rpmHigh", rpmHigh);
    f("rpmLow", rpmLow);
    f("fadeCurve", fadeCurve);
    f("currentFade", currentFade);
    f("pitchCurve", pitchCurve);
    f("pitchMax", pitchMax);
    f("pitchMin", pitchMin);
}

// Writes the values worked out by Tune and CrossFade to the band's channel; an empty stage changes
// nothing.
void RPMLevelStage::Update() const {
    if (RPMLevel == nullptr) return;
    AudioSource* source = RPMLevel->Source.Get();
    if (source == nullptr) return;
    source->SetVolume(Volume);
    source->SetPitch(Pitch);
}

void VtrCar_CarAudioAdvanced::Fields(FieldVisitor& f) {
    f("CarEngine", CarEngine);
    f("CarSetup", CarSetup);
    f("TurboPopHigh", TurboPopHigh);
    f("TurboWaste", TurboWaste);
    f("Skid", Skid);
    f("SpeedHiss", SpeedHiss);
    f("BrakeDisk", BrakeDisk);
    f("SurfaceSound", SurfaceSound);
    f("BackfireShort", BackfireShort);
    f("BackfireLong", BackfireLong);
    f("NOSBoost", NOSBoost);
    f("HardCrash", HardCrash);
    f("GearChange", GearChange);
    f("EngineThrootle", EngineThrootle);
    f("EngineRPM", EngineRPM);
    f("RPMLevels", RPMLevels);
    f("RevUpVolume", RevUpVolume);
    f("RevDownVolume", RevDownVolume);
}

void VtrCar_CarAudioAdvanced::OnStart() {
    CarEngine = GetComponent<VtrCar_Engine>();
    CarSetup = GetComponent<VtrCar_Setup>();
    SetupAudioSources();
    for (size_t i = 0; i < RPMLevels.size(); ++i) {
        // Neighbouring bands always play on different channels, so an overlap can sound both.
        RPMLevels[i].Source = i % 2 == 0 ? AudioChannel1 : AudioChannel2;
    }
    rpmLevelStages[0] = RPMLevelStage{};
    rpmLevelStages[1] = RPMLevelStage{};
    // Silent until the first late frame with a matching band sets real levels.
    for (AudioSource* channel : {AudioChannel1.Get(), AudioChannel2.Get()}) {
        channel->SetLoop(true);
        channel->SetVolume(0.0f);
    }
}

// Channels for optional sounds are created only when their clip is set, so the methods using them
// must accept a null channel. The two engine channels, skid and surface always exist.
void VtrCar_CarAudioAdvanced::SetupAudioSources() {
    Node& car = GetNode();
    AudioChannel1 = &CreateAudioChannel(car, "audio_channel1", {.loop = true, .bus = AudioBus::Engine});
    AudioChannel2 = &CreateAudioChannel(car, "audio_channel2", {.loop = true, .bus = AudioBus::Engine});
    if (TurboPopHigh) AudioChannelTurbo = &CreateAudioChannel(car, "audio_turbo", {.bus = AudioBus::Engine});
    if (SpeedHiss) {
        AudioChannelHiss = &CreateAudioChannel(car, "audio_hiss",
                                               {.loop = true,
                                                .volume = 0.0f,
                                                .pitch = 0.0f,
                                                .clip = SpeedHiss,
                                                .playNow = true,
                                                .bus = AudioBus::Engine});
    }
    AudioChannelSkid =
        &CreateAudioChannel(car, "audio_skid", {.loop = true, .volume = 0.0f, .clip = Skid, .playNow = true});
    if (BackfireShort || BackfireLong) {
        AudioChannelBackfire =
            &CreateAudioChannel(car, "audio_backfire", {.clip = BackfireShort, .bus = AudioBus::Engine});
    }
    // Not started here; ApplySurface starts it once the car rolls fast enough.
    AudioChannelSurface =
        &CreateAudioChannel(car, "audio_surface", {.loop = true, .volume = 0.0f, .clip = SurfaceSound});
    if (GearChange)
        AudioChannelGearChange = &CreateAudioChannel(car, "audio_gearchange", {.bus = AudioBus::Engine});
    if (BrakeDisk) {
        AudioChannelBrakeDisk =
            &CreateAudioChannel(car, "audio_brakedisk", {.loop = true, .volume = 0.0f, .clip = BrakeDisk});
    }
}

void VtrCar_CarAudioAdvanced::OnFrame() {
    VtrCar_Engine* engine = CarEngine.Get();
    AudioSource* skid = AudioChannelSkid.Get();
    if (engine == nullptr || skid == nullptr) return;
    // Silent below a mean slip speed of 1.5 m/s, full from 6.5 m/s.
    skid->SetVolume(Mathf::Clamp01(std::fabs(engine->TotalSlip()) * 0.2f - 0.3f));
}

void VtrCar_CarAudioAdvanced::OnLateFrame() {
    const VtrCar_Engine* engine = CarEngine.Get();
    if (engine == nullptr) return;
    EngineThrootle = engine->throttle;
    EngineRPM = engine->RPM;
    // Unheard (a headless run), the engine loops still change clips and play, but their levels and
    // pitches, and the wind loop's, are left out: nothing hears them and nothing else reads them.
    const bool listened = AudioMixer::Instance().Listened();
    // When no band matches, clips, levels and mutes all stay as they were. Otherwise each stage is
    // tuned first, because CrossFade multiplies the fresh volumes, and Update comes last so the
    // channels receive the faded values.
    if (AssignStages()) {
        for (RPMLevelStage& stage : rpmLevelStages) {
            if (stage.RPMLevel == nullptr) continue;
            if (listened) Tune(stage);
            PlayLoop(*stage.RPMLevel);
        }
        if (listened) {
            if (rpmLevelStages[0].RPMLevel != nullptr && rpmLevelStages[1].RPMLevel != nullptr) CrossFade();
            for (const RPMLevelStage& stage : rpmLevelStages) stage.Update();
        }
    }
    // ApplyHiss and ApplySurface use CarEngine unchecked and rely on the null test at the top of
    // this method.
    if (listened) ApplyHiss();
    ApplySurface();
}

// Chooses the first band holding the RPM, lower end included and upper end excluded, plus the next
// one if it has already begun. With bands 1000–3000 and 2500–5000, 2000 RPM uses the first, 2600
// both and 3000 only the second. Only the direct neighbour is looked at, so the bands must be
// listed in rising order.
bool VtrCar_CarAudioAdvanced::AssignStages() {
    const auto found = std::find_if(RPMLevels.begin(), RPMLevels.end(), [this](const RPMLevel& level) {
        return level.rpmLow <= EngineRPM && EngineRPM < level.rpmHigh;
    });
    // Below the lowest band or above the highest the stages keep what they played.
    if (found == RPMLevels.end()) return false;
    const auto i = static_cast<size_t>(found - RPMLevels.begin());
    RPMLevel& band = RPMLevels[i];
    AudioSource* one = AudioChannel1.Get();
    AudioSource* two = AudioChannel2.Get();
    if (i + 1 < RPMLevels.size() && EngineRPM >= RPMLevels[i + 1].rpmLow) {
        RPMLevel& next = RPMLevels[i + 1];
        rpmLevelStages[0].RPMLevel = &band;
        rpmLevelStages[1].RPMLevel = &next;
        // Either channel may still be muted from a time when a single band played.
        for (RPMLevel* level : {&band, &next}) {
            if (AudioSource* source = level->Source.Get()) source->SetMute(false);
        }
        return true;
    }
    rpmLevelStages[0].RPMLevel = &band;
    // Emptying the second stage keeps OnLateFrame from tuning or fading a band that no longer
    // applies.
    rpmLevelStages[1].RPMLevel = nullptr;
    // The band's channel is heard, the other one muted (it keeps playing, unheard).
    if (band.Source.Get() == one && two != nullptr && two->IsPlaying()) {
        one->SetMute(false);
        two->SetMute(true);
    } else if (band.Source.Get() == two && one != nullptr && one->IsPlaying()) {
        one->SetMute(true);
        two->SetMute(false);
    }
    return true;
}

// Pitch follows the place inside the band, volume the place in the engine's whole range, so the
// level does not jump where bands change.
void VtrCar_CarAudioAdvanced::Tune(RPMLevelStage& stage) const {
    const RPMLevel& band = *stage.RPMLevel;
    const float width = band.rpmHigh - band.rpmLow;
    // A band of no width has one place only: its start.
    const float t =
        width > 0.0f ? (Mathf::Clamp(EngineRPM, band.rpmLow, band.rpmHigh) - band.rpmLow) / width : 0.0f;
    stage.Pitch =
        std::max(kLowestPitch, band.pitchMin + (band.pitchMax - band.pitchMin) * band.pitchCurve.Evaluate(t));
    // PlayLoop applies the same throttle test, so the volume curve and the clip switch together.
    const bool onThrottle = EngineThrootle > 0.0f;
    const AnimationCurve& volume = onThrottle ? RevUpVolume : RevDownVolume;
    stage.Volume = volume.Evaluate(RpmFraction());
}

// Runs for unheard cars too, so the right loop is already playing when somebody starts listening.
void VtrCar_CarAudioAdvanced::PlayLoop(const RPMLevel& band) {
    AudioSource* source = band.Source.Get();
    if (source == nullptr) return;
    const std::shared_ptr<AudioClip>& clip = EngineThrootle > 0.0f ? band.onSound : band.offSound;
    // Swapping the loop starts it afresh: the swap is the change of load a listener hears.
    if (source->Clip() != clip) source->SetClip(clip);
    if (!source->IsPlaying()) source->Play();
}

// Expects both stages filled and tuned in this frame, since it scales their volumes in place; a
// second call would fade them twice.
void VtrCar_CarAudioAdvanced::CrossFade() {
    RPMLevel& low = *rpmLevelStages[0].RPMLevel;
    RPMLevel& high = *rpmLevelStages[1].RPMLevel;
    const float overlap = low.rpmHigh - high.rpmLow;
    // In an overlap of 2500–3000, 2600 RPM gives 0.2: the lower band reads the curve at 0.8 and
    // the upper at 0.2.
    const float f = overlap > 0.0f ? (EngineRPM - high.rpmLow) / overlap : 0.0f;
    // The lower band's curve serves both sides of the overlap.
    low.currentFade = low.fadeCurve.Evaluate(1.0f - f);
    high.currentFade = low.fadeCurve.Evaluate(f);
    rpmLevelStages[0].Volume *= low.currentFade;
    rpmLevelStages[1].Volume *= high.currentFade;
}

// Not limited to 1: an RPM above the engine's maximum gives a larger fraction. Without a setup or
// a positive maximum it is 0.
float VtrCar_CarAudioAdvanced::RpmFraction() const {
    const VtrCar_Setup* setup = CarSetup.Get();
    const float ceiling = setup != nullptr ? setup->EngineData.EngineMaxRPM : 0.0f;
    return ceiling > 0.0f ? EngineRPM / ceiling : 0.0f;
}

void VtrCar_CarAudioAdvanced::ApplyHiss() {
    AudioSource* hiss = AudioChannelHiss.Get();
    if (!SpeedHiss || hiss == nullptr) return;
    const float speed = CarEngine->SpeedAsKM;
    if (speed > kHissSpeed) {
        hiss->SetMute(false);
        // At 90 km/h volume and pitch are both 0.6. Pitch stays at 0.5 up to 75 km/h and at 1.5
        // from 225 km/h.
        hiss->SetVolume(std::max(speed / kHissReference, 0.4f));
        hiss->SetPitch(Mathf::Clamp(speed / kHissReference, 0.5f, 1.5f));
    } else {
        // Muted rather than stopped, so the loop needs no restart when the speed rises again.
        hiss->SetMute(true);
    }
}

void VtrCar_CarAudioAdvanced::ApplySurface() {
    AudioSource* surface = AudioChannelSurface.Get();
    if (surface == nullptr) return;
    const float speed = CarEngine->SpeedAsKM;
    if (speed > kSurfaceSpeed && SurfaceSound) {
        // Compared every frame so that a changed SurfaceSound is picked up, while an unchanged one
        // is not set again.
        if (surface->Clip() != SurfaceSound) surface->SetClip(SurfaceSound);
        surface->SetMute(false);
        // The floor holds up to 30 km/h: 20 km/h gives 0.3, 50 km/h gives 0.5.
        surface->SetVolume(std::max(speed / kSurfaceReference, 0.3f));
        if (!surface->IsPlaying()) surface->Play();
    } else {
        surface->SetMute(true);
    }
}

// Plays without checking whether an earlier shift still sounds, so the newest gear change wins.
void VtrCar_CarAudioAdvanced::PopGear() {
    AudioSource* channel = AudioChannelGearChange.Get();
    if (!GearChange || channel == nullptr) return;
    channel->SetClip(GearChange);
    channel->Play();
}

void VtrCar_CarAudioAdvanced::PopTurbo(float TurboValue) {
    AudioSource* channel = AudioChannelTurbo.Get();
    // Both clips are required even though a call plays only one of them.
    if (!TurboPopHigh || !TurboWaste || channel == nullptr) return;
    // Above 0.9 a strong fill, from 0.5 up to below 0.9 a medium one; exactly 0.9 falls between them.
    std::shared_ptr<AudioClip> clip;
    if (TurboValue > 0.9f) {
        clip = TurboPopHigh;
    } else if (TurboValue >= 0.5f && TurboValue < 0.9f) {
        clip = TurboWaste;
    } else {
        return;
    }
    // A pop still sounding is left to finish, and the new request is dropped rather than queued.
    if (channel->IsPlaying()) return;
    channel->SetClip(clip);
    channel->Play();
}

// Returns whether the channel is sounding afterwards, not whether this call started it: a busy
// channel keeps its clip and still gives true. HardCrashPlay shares the channel, so a crash sound
// counts as well.
bool VtrCar_CarAudioAdvanced::PopBackfire(bool IsLong) {
    AudioSource* channel = AudioChannelBackfire.Get();
    if (channel == nullptr) return false;
    const std::shared_ptr<AudioClip>& clip = IsLong ? BackfireLong : BackfireShort;
    if (!channel->IsPlaying()) {
        channel->SetClip(clip);
        channel->Play();
    }
    return channel->IsPlaying();
}

// Cuts off a backfire, as the crash takes priority on the shared channel. That channel exists only
// if a backfire clip was set at start; without it nothing plays.
void VtrCar_CarAudioAdvanced::HardCrashPlay() {
    AudioSource* channel = AudioChannelBackfire.Get();
    if (channel == nullptr) return;
    if (channel->IsPlaying()) channel->Stop();
    channel->SetClip(HardCrash);
    channel->Play();
}

// Keeps the right clip looping and leaves the volume to OnFrame, so the loop may well be running
// silently.
void VtrCar_CarAudioAdvanced::UpdateSkidSound() {
    AudioSource* channel = AudioChannelSkid.Get();
    if (channel == nullptr) return;
    if (channel->Clip() != Skid) channel->SetClip(Skid);
    if (!channel->IsPlaying()) channel->Play();
}

VTR_COMPONENT(VtrCar_CarAudioAdvanced);

}  // namespace vtr

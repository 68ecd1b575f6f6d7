// The engine sounds through the recording audio device: a car object whose engine, set-up and wheels
// are switched off, so that the test sets engine speed, throttle, road speed and slip itself and
// the sound components read them after the frame as they would on the road.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "tests/headless_engine_config.h"
#include "vehicle/car_audio_advanced.h"
#include "vehicle/car_audio_basic.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"

namespace vtr {
namespace {

// The clip is a constant 0.1 over 2205 samples at 22050 Hz, a tenth of a second. The tests tell
// clips apart by their names and pointers, so the content does not matter, but names must differ
// wherever a test compares them.
std::shared_ptr<AudioClip> Loop(const char* name) {
    const std::vector<float> samples(2205, 0.1f);
    return AudioClip::Create(name, samples, 1, 22050);
}

// Both curves are the identity from 0 to 1, so expected values can be worked out by hand: pitch
// runs in a straight line from pitchMin to pitchMax across the band, and a fade equals its
// position in the overlap. The clips are named after the band, such as "low_on" and "low_off".
RPMLevel Band(float low, float high, float pitchMin, float pitchMax, const char* name) {
    RPMLevel band;
    band.rpmLow = low;
    band.rpmHigh = high;
    band.pitchMin = pitchMin;
    band.pitchMax = pitchMax;
    band.pitchCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    band.fadeCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    band.onSound = Loop((std::string(name) + "_on").c_str());
    band.offSound = Loop((std::string(name) + "_off").c_str());
    return band;
}

// The fixture holds the inputs still: engine speed, throttle, road speed and slip stay as the test
// wrote them until it writes them again. A test adds its sound component, fills in the clips and
// then calls Frame, since the channels are looked up only after the first frame has run.
class SceneCarAudio : public ::testing::Test {
protected:
    // Reads backendKind_, so a derived fixture has to choose its device before this runs.
    void SetUp() override {
        engine_ = std::make_unique<Engine>(
            test::HeadlessConfig(VANTOR_SOURCE_DIR "/tests/fixtures/vehicle", 0.02f, 1));
        auto module = std::make_unique<AudioModule>(backendKind_);
        // Fetched before the module moves into the engine, because the local pointer is empty
        // afterwards.
        recording_ = module->Recording();
        engine_->AddModule(std::move(module));
        car_ = &CreateObject("car");
        setup_ = &car_->AddComponent<VtrCar_Setup>();
        carEngine_ = &car_->AddComponent<VtrCar_Engine>();
        // The test drives the numbers the sound reads; nothing else may change them.
        setup_->SetEnabled(false);
        carEngine_->SetEnabled(false);
        // The component is disabled, so the link is made by hand.
        carEngine_->CarSetup = setup_;  // what the engine's own start would find
        // The rev ceiling for these tests; those about a missing ceiling or other limits overwrite
        // it before their next frame.
        setup_->EngineData.EngineMaxRPM = 8000.0f;
        for (int i = 0; i < 4; ++i) {
            Object& wheel = CreateObject("wheel");
            wheel.GetNode().SetParent(&car_->GetNode(), false);
            auto& component = wheel.AddComponent<VtrCar_Wheel>();
            component.SetEnabled(false);
            // The wheels are registered by hand as well, in the set-up for the sound code and in
            // wheels_ for SetSlip.
            setup_->Wheels.push_back(&component);
            wheels_.push_back(&component);
        }
    }

    // Two bands that share 2500 to 3000 rpm, which gives the cross-fade tests their overlap. The
    // volume curves are constant, 1.0 on throttle and 0.4 off it, so a channel's volume is the
    // fade times one of these. Optional clips that a test needs are assigned on the returned
    // component before the first Frame.
    VtrCar_CarAudioAdvanced& AddAdvanced() {
        auto& audio = car_->AddComponent<VtrCar_CarAudioAdvanced>();
        audio.RPMLevels = {Band(1000, 3000, 0.5f, 1.5f, "low"), Band(2500, 5000, 0.8f, 1.6f, "high")};
        audio.RevUpVolume = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
        audio.RevDownVolume = AnimationCurve::Constant(0.0f, 1.0f, 0.4f);
        audio.SpeedHiss = Loop("wind");
        audio.Skid = Loop("skid");
        return audio;
    }

    // One frame at engine speed RPM, throttle THROTTLE and SPEED km/h.
    void Frame(float rpm, float throttle = 1.0f, float speed = 0.0f) {
        carEngine_->RPM = rpm;
        carEngine_->throttle = throttle;
        carEngine_->SpeedAsKM = speed;
        engine_->RunFrames(1);
    }
    // Gives every wheel the same slip, so their mean is that value. The sound reacts at the next
    // Frame, not here.
    void SetSlip(float slip) {
        for (VtrCar_Wheel* wheel : wheels_) wheel->slipVelo = slip;
    }

    // Declared with a default so that a derived constructor can replace it between construction
    // and SetUp.
    AudioBackendKind backendKind_ = AudioBackendKind::Recording;
    std::unique_ptr<Engine> engine_;
    RecordingAudioBackend* recording_ = nullptr;
    Object* car_ = nullptr;
    VtrCar_Setup* setup_ = nullptr;
    VtrCar_Engine* carEngine_ = nullptr;
    std::vector<VtrCar_Wheel*> wheels_;
};

// Channels are found by the names of the car's child nodes. audio_surface is expected although no
// SurfaceSound is assigned here, while the turbo, backfire and brake disk nodes must be absent.
TEST_F(SceneCarAudio, ChannelsAreChildrenOfTheCarAndOnlyThoseWithClipsExist) {
    VtrCar_CarAudioAdvanced& audio = AddAdvanced();
    audio.GearChange = Loop("gear");
    Frame(0.0f);
    for (const char* name : {"audio_channel1", "audio_channel2", "audio_hiss", "audio_skid", "audio_surface",
                             "audio_gearchange"}) {
        EXPECT_NE(car_->GetNode().Find(name), nullptr) << name;
    }
    for (const char* name : {"audio_turbo", "audio_backfire", "audio_brakedisk"}) {
        EXPECT_EQ(car_->GetNode().Find(name), nullptr) << name;
    }
    // Each band is tied to a channel of its own, the first to AudioChannel1 and the second to
    // AudioChannel2. The pitch and volume checks in the other tests rely on this pairing.
    EXPECT_EQ(audio.RPMLevels[0].Source.Get(), audio.AudioChannel1.Get());
    EXPECT_EQ(audio.RPMLevels[1].Source.Get(), audio.AudioChannel2.Get());
}

// At 2750 rpm the low band is at 1750/2000 = 0.875, so its pitch is 0.5 + 0.875 × 1.0 = 1.375; the
// high band is at 250/2500 = 0.1, so 0.8 + 0.1 × 0.8 = 0.88. The overlap is half crossed, at
// 250/500, so both volumes are 0.5.
TEST_F(SceneCarAudio, LoopPitchFollowsTheRpmInsideABandAndTheOverlapCrossFades) {
    VtrCar_CarAudioAdvanced& audio = AddAdvanced();
    struct Case {
        float rpm;
        float pitch1, volume1;  // AudioChannel1: the low band
        float pitch2, volume2;  // AudioChannel2: the high band (when in the overlap)
        bool overlap;
    };
    // The overlap runs from 2500 (f = 0: the low band at fadeCurve(1), the high at fadeCurve(0))
    // to 3000 rpm.
    const Case cases[] = {
        {1000.0f, 0.5f, 1.0f, 0.0f, 0.0f, false},           {2000.0f, 1.0f, 1.0f, 0.0f, 0.0f, false},
        {2500.0f, 1.25f, 1.0f, 0.8f, 0.0f, true},           {2750.0f, 1.375f, 0.5f, 0.88f, 0.5f, true},
        {2999.0f, 1.4995f, 0.002f, 0.95968f, 0.998f, true}, {4000.0f, 1.4995f, 0.002f, 1.28f, 1.0f, false},
    };
    // The rows run in order on one component, and the checks after the loop depend on the last
    // one, 4000 rpm, having left the overlap.
    for (const Case& c : cases) {
        Frame(c.rpm);
        AudioSource& one = *audio.AudioChannel1;
        AudioSource& two = *audio.AudioChannel2;
        // From 3000 rpm on the low band no longer drives its channel, so the first pair of numbers
        // in the 4000 rpm row is not compared.
        if (c.rpm < 3000.0f) {
            EXPECT_NEAR(one.Pitch(), c.pitch1, 1e-4f) << c.rpm;
            EXPECT_NEAR(one.Volume(), c.volume1, 1e-3f) << c.rpm;
        }
        if (c.overlap || c.rpm >= 3000.0f) {
            EXPECT_NEAR(two.Pitch(), c.pitch2, 1e-4f) << c.rpm;
            EXPECT_NEAR(two.Volume(), c.volume2, 1e-3f) << c.rpm;
        }
        // The second stage holds a band only while two overlap. Above it the high band moves to
        // stage 0 but keeps sounding on AudioChannel2, because the channel belongs to the band and
        // not to the stage.
        EXPECT_EQ(audio.rpmLevelStages[1].RPMLevel != nullptr, c.overlap) << c.rpm;
        if (c.overlap) {
            EXPECT_FALSE(one.Mute()) << c.rpm;
            EXPECT_FALSE(two.Mute()) << c.rpm;
        }
    }
    // Past the overlap only the high band is heard: the low band's channel plays on, muted.
    EXPECT_TRUE(audio.AudioChannel1->Mute());
    EXPECT_TRUE(audio.AudioChannel1->IsPlaying());
    EXPECT_FALSE(audio.AudioChannel2->Mute());
}

// A headless run's silent device: nobody hears the levels, but the loops must still follow the
// engine, as the game's sources do with a sound card.
class SilentSceneCarAudio : public SceneCarAudio {
protected:
    // Set in the constructor because the test framework calls SetUp after construction, and SetUp
    // creates the audio module from this value.
    SilentSceneCarAudio() { backendKind_ = AudioBackendKind::Silent; }
};

// Checks the state of the sources themselves, clip, mute and playing, and never the recorded
// events. The steps go through one band on and off throttle, the overlap, the high band alone and
// then rolling at 50 km/h.
TEST_F(SilentSceneCarAudio, TheLoopsFollowTheEngineUnheard) {
    VtrCar_CarAudioAdvanced& audio = AddAdvanced();
    audio.SurfaceSound = Loop("road");
    Frame(2000.0f, 1.0f);
    AudioSource& one = *audio.AudioChannel1;
    AudioSource& two = *audio.AudioChannel2;
    EXPECT_EQ(one.Clip(), audio.RPMLevels[0].onSound);
    EXPECT_TRUE(one.IsPlaying());
    Frame(2000.0f, 0.0f);
    EXPECT_EQ(one.Clip(), audio.RPMLevels[0].offSound);
    Frame(2750.0f, 1.0f);
    EXPECT_EQ(two.Clip(), audio.RPMLevels[1].onSound);
    EXPECT_TRUE(two.IsPlaying());
    EXPECT_FALSE(one.Mute());
    Frame(4000.0f, 1.0f);
    EXPECT_TRUE(one.Mute()) << "past the overlap the low band plays on, muted";
    EXPECT_FALSE(two.Mute());
    EXPECT_TRUE(one.IsPlaying());
    Frame(4000.0f, 1.0f, 50.0f);
    EXPECT_TRUE(audio.AudioChannelSurface->IsPlaying()) << "rolling noise starts above 3 km/h";
}

// 500 rpm lies below the lowest band and 9000 above the highest. In both cases stage 0 keeps its
// band and the channel keeps its last pitch: 1.0 from 2000 rpm, then 0.8 + 0.6 × 0.8 = 1.28 from
// 4000.
TEST_F(SceneCarAudio, OutsideEveryBandTheStagesKeepWhatTheyPlayed) {
    VtrCar_CarAudioAdvanced& audio = AddAdvanced();
    Frame(2000.0f);
    Frame(500.0f);
    // Stages point into the RPMLevels vector, so the bands must not be added to or removed while a
    // stage refers to one.
    EXPECT_EQ(audio.rpmLevelStages[0].RPMLevel, &audio.RPMLevels[0]);
    EXPECT_NEAR(audio.AudioChannel1->Pitch(), 1.0f, 1e-4f);
    Frame(4000.0f);
    Frame(9000.0f);
    EXPECT_EQ(audio.rpmLevelStages[0].RPMLevel, &audio.RPMLevels[1]);
    EXPECT_NEAR(audio.AudioChannel2->Pitch(), 1.28f, 1e-4f);
}

TEST_F(SceneCarAudio, ThrottleSwapsTheOnAndOffLoopsAndTheirVolumeCurve) {
    VtrCar_CarAudioAdvanced& audio = AddAdvanced();
    Frame(2000.0f, 1.0f);
    AudioSource& channel = *audio.AudioChannel1;
    EXPECT_EQ(channel.Clip(), audio.RPMLevels[0].onSound);
    EXPECT_FLOAT_EQ(channel.Volume(), 1.0f);
    Frame(2000.0f, 0.0f);
    EXPECT_EQ(channel.Clip(), audio.RPMLevels[0].offSound);
    EXPECT_FLOAT_EQ(channel.Volume(), 0.4f);
    EXPECT_TRUE(channel.IsPlaying());
    // Half throttle already counts as on, so the on loop returns.
    Frame(2000.0f, 0.5f);
    EXPECT_EQ(channel.Clip(), audio.RPMLevels[0].onSound);
    // Each swap reached the device once, and the loop plays on between them.
    std::vector<std::string> clips;
    // The device's event list shows repeats that the final state would hide: assigning the same
    // clip again would add an entry and break the comparison.
    for (const AudioEvent& e : recording_->EventsOf(channel)) {
        if (e.kind == AudioEventKind::Clip) clips.push_back(e.clipName);
    }
    EXPECT_EQ(clips, (std::vector<std::string>{"low_on", "low_off", "low_on"}));
}

TEST_F(SceneCarAudio, BandsOfNoWidthNoRpmCeilingAndPitchesBelowZeroStayAudible) {
    VtrCar_CarAudioAdvanced& audio = AddAdvanced();
    // The second band has no width: in the overlap it sits at its start (t = 0), whose pitch is
    // below 0 and is kept just above it, where the audio library still plays.
    audio.RPMLevels[1] = Band(2500, 2500, -0.5f, 1.0f, "flat");
    setup_->EngineData.EngineMaxRPM = 0.0f;
    // A sloping curve replaces the constant one so that the volume shows where the curve was read:
    // 0.6 at its start, 1.0 at its end.
    audio.RevUpVolume = AnimationCurve::Linear(0.0f, 0.6f, 1.0f, 1.0f);
    Frame(2600.0f);
    ASSERT_EQ(audio.rpmLevelStages[1].RPMLevel, &audio.RPMLevels[1]);
    const AudioSource& two = *audio.AudioChannel2;
    EXPECT_GT(two.Pitch(), 0.0f);
    EXPECT_LT(two.Pitch(), 0.05f);
    // Dividing by the zero ceiling or the zero band width would give an infinity or NaN, which
    // would carry through to the volume.
    EXPECT_TRUE(std::isfinite(audio.AudioChannel1->Volume()));
    // With no ceiling the volume curve is read at its start.
    EXPECT_NEAR(audio.rpmLevelStages[0].Volume, 0.6f * audio.RPMLevels[0].currentFade, 1e-5f);
}

// The volume rises from 0 at 1.5 m/s to 1 at 6.5 m/s and is clamped outside: 4 m/s gives (4 − 1.5)
// / 5 = 0.5. The −6.5 row shows that the direction of slip does not matter.
TEST_F(SceneCarAudio, SkidVolumeFollowsTheMeanSlipSpeed) {
    VtrCar_CarAudioAdvanced& audio = AddAdvanced();
    Frame(0.0f);
    struct Case {
        float slip;  // m/s on every wheel
        float volume;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{1.5f, 0.0f}, Case{4.0f, 0.5f}, Case{6.5f, 1.0f},
                         Case{12.0f, 1.0f}, Case{-6.5f, 1.0f}}) {
        SetSlip(c.slip);
        Frame(0.0f);
        EXPECT_NEAR(audio.AudioChannelSkid->Volume(), c.volume, 1e-5f) << c.slip;
    }
    EXPECT_TRUE(audio.AudioChannelSkid->IsPlaying());
    EXPECT_EQ(audio.AudioChannelSkid->Clip(), audio.Skid);
}

// The wind's volume is speed / 150 up to 1, and its pitch is the same ratio kept between 0.5 and
// 1.5: 71 km/h gives 0.473, raised to 0.5, and 300 gives 2, lowered to 1.5. The rolling noise's
// volume is speed / 100 up to 1. At exactly 70 km/h the wind is still muted.
TEST_F(SceneCarAudio, WindHissAbove70KmhAndRollingNoiseAbove3Kmh) {
    VtrCar_CarAudioAdvanced& audio = AddAdvanced();
    audio.SurfaceSound = Loop("asphalt");
    struct Case {
        float speed;
        bool hiss;
        float hissVolume, hissPitch;
        bool surface;
        float surfaceVolume;
    };
    for (const Case c :
         {Case{2.0f, false, 0, 0, false, 0}, Case{50.0f, false, 0, 0, true, 0.5f},
          Case{70.0f, false, 0, 0, true, 0.7f}, Case{71.0f, true, 71.0f / 150.0f, 0.5f, true, 0.71f},
          Case{150.0f, true, 1.0f, 1.0f, true, 1.0f}, Case{300.0f, true, 1.0f, 1.5f, true, 1.0f}}) {
        Frame(2000.0f, 1.0f, c.speed);
        const AudioSource& hiss = *audio.AudioChannelHiss;
        const AudioSource& surface = *audio.AudioChannelSurface;
        EXPECT_EQ(!hiss.Mute(), c.hiss) << c.speed;
        EXPECT_EQ(!surface.Mute(), c.surface) << c.speed;
        if (c.hiss) {
            EXPECT_NEAR(hiss.Volume(), c.hissVolume, 1e-5f) << c.speed;
            EXPECT_NEAR(hiss.Pitch(), c.hissPitch, 1e-5f) << c.speed;
        }
        if (c.surface) {
            EXPECT_NEAR(surface.Volume(), c.surfaceVolume, 1e-5f) << c.speed;
            EXPECT_TRUE(surface.IsPlaying()) << c.speed;
            EXPECT_EQ(surface.Clip(), audio.SurfaceSound);
        }
    }
}

// All event clips are assigned before the first frame, so their channels exist when the events are
// fired.
TEST_F(SceneCarAudio, EventSoundsPlayOnTheirChannels) {
    VtrCar_CarAudioAdvanced& audio = AddAdvanced();
    audio.TurboPopHigh = Loop("pop_high");
    audio.TurboWaste = Loop("waste");
    audio.BackfireShort = Loop("bang");
    audio.BackfireLong = Loop("bang_bang");
    audio.HardCrash = Loop("crash");
    audio.GearChange = Loop("gear");
    Frame(0.0f);

    struct TurboCase {
        float fill;
        const char* clip;  // nullptr: no blow-off
    };
    // The fill levels sit at the edges of the ranges: 0.5 still gives the waste sound and 0.49
    // nothing, and 0.9 is silent although both clips are set.
    for (const TurboCase c :
         {TurboCase{0.95f, "pop_high"}, TurboCase{0.9f, nullptr}, TurboCase{0.7f, "waste"},
          TurboCase{0.5f, "waste"}, TurboCase{0.49f, nullptr}}) {
        // Without the stop, a blow-off left over from the previous row would still be playing, and
        // would both block the new one and spoil the silent rows.
        audio.AudioChannelTurbo->Stop();
        audio.PopTurbo(c.fill);
        EXPECT_EQ(audio.AudioChannelTurbo->IsPlaying(), c.clip != nullptr) << c.fill;
        if (c.clip != nullptr) {
            EXPECT_EQ(audio.AudioChannelTurbo->Clip()->Name(), c.clip) << c.fill;
        }
    }
    // A blow-off still sounding is not cut by the next one.
    audio.PopTurbo(0.95f);
    // On a free channel this fill would choose "waste", so the clip name shows that the call was
    // ignored.
    audio.PopTurbo(0.7f);
    EXPECT_EQ(audio.AudioChannelTurbo->Clip()->Name(), "pop_high");

    EXPECT_TRUE(audio.PopBackfire(true));
    EXPECT_EQ(audio.AudioChannelBackfire->Clip()->Name(), "bang_bang");
    // The crash shares the backfire channel and replaces the bang at once, unlike the turbo, which
    // lets a running sound finish.
    audio.HardCrashPlay();
    EXPECT_EQ(audio.AudioChannelBackfire->Clip()->Name(), "crash");
    EXPECT_TRUE(audio.AudioChannelBackfire->IsPlaying());

    audio.PopGear();
    EXPECT_TRUE(audio.AudioChannelGearChange->IsPlaying());
    EXPECT_EQ(audio.AudioChannelGearChange->Clip()->Name(), "gear");
}

// No clips and no bands are set, so the event calls must cope with channels that were never
// created, and PopBackfire reports false.
TEST_F(SceneCarAudio, WithoutEventClipsTheEventsAreSilentAndTheEngineWithoutBandsToo) {
    VtrCar_CarAudioAdvanced& audio = car_->AddComponent<VtrCar_CarAudioAdvanced>();
    Frame(3000.0f);
    audio.PopGear();
    audio.PopTurbo(1.0f);
    audio.HardCrashPlay();
    EXPECT_FALSE(audio.PopBackfire(false));
    EXPECT_EQ(audio.rpmLevelStages[0].RPMLevel, nullptr);
    EXPECT_FALSE(audio.AudioChannel1->IsPlaying());
    EXPECT_FALSE(audio.AudioChannel2->IsPlaying());
}

// Pitch stays between 0.5 and 1.7, and volume is 0.4 + 0.6 × throttle, so half throttle gives 0.7.
// Pitch does not rise evenly with engine speed: half the ceiling gives 0.65, well below the
// midpoint of 1.1. With a ceiling of 0 it stays at the lower limit.
TEST_F(SceneCarAudio, BasicEnginePitchFollowsRpmWithinItsLimitsAndVolumeTheThrottle) {
    auto& audio = car_->AddComponent<VtrCar_CarAudioBasic>();
    audio.Engine = Loop("engine");
    audio.Skid = Loop("skid");
    Frame(0.0f);
    ASSERT_TRUE(audio.engineSource);
    EXPECT_TRUE(audio.engineSource->IsPlaying());
    EXPECT_TRUE(audio.skidSource->Loop());
    struct Case {
        float rpm, throttle, maxRpm;
        float pitch, volume;
    };
    for (const Case c : {Case{4000.0f, 1.0f, 8000.0f, 0.65f, 1.0f}, Case{0.0f, 0.0f, 8000.0f, 0.5f, 0.4f},
                         Case{20000.0f, 0.5f, 8000.0f, 1.7f, 0.7f}, Case{4000.0f, 1.0f, 0.0f, 0.5f, 1.0f}}) {
        setup_->EngineData.EngineMaxRPM = c.maxRpm;
        Frame(c.rpm, c.throttle);
        EXPECT_NEAR(audio.engineSource->Pitch(), c.pitch, 1e-5f) << c.rpm << " of " << c.maxRpm;
        EXPECT_NEAR(audio.engineSource->Volume(), c.volume, 1e-5f) << c.rpm;
    }
    SetSlip(5.0f);
    Frame(0.0f);
    // This component maps slip differently from the advanced one: 5 m/s gives 0.5 here, where the
    // other's ramp would give 0.7.
    EXPECT_NEAR(audio.skidSource->Volume(), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace vtr

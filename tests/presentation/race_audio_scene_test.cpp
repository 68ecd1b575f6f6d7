// The race's own sounds through the recording audio device: effects on one player, the music
// playlist in order and at random, with and without looping, the volumes, the "Mute" toggle
// however many physics steps a frame has, the missing camera, and a restart from a paused game.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/input/input_module.h"
#include "platform/input/input_state.h"
#include "presentation/race_audio.h"
#include "race/vtr_messages.h"
#include "tests/presentation/presentation_test_support.h"

namespace vtr {
namespace {

// Runs the race audio component in a headless engine whose recording backend logs play events, so
// sound can be checked without a device. Start builds a fresh engine and ends in Reload, which
// loads a scene into the current engine, assigns the clips and calls InitAudio. Tests then set
// fields, call play methods or press "Mute", run frames, and read the players or the recorded
// events. The listener's pause is reached through static calls rather than through the engine, so
// the teardown clears it separately.
constexpr const char* kScene = R"({"objects": [
  {"name": "_GameCamera", "components": [{"type": "AudioListener"}]},
  {"name": "_RaceManager", "components": [{"type": "Race_Audio"}]}
]})";

// A tenth of a second of sound, so that tracks end within a few frames.
std::shared_ptr<AudioClip> Clip(const std::string& name) {
    // One channel at 22050 samples a second makes 2205 samples last 0.1 s, or six frames of 1/60
    // s. The frame counts in the tests rest on this length.
    const std::vector<float> samples(2205, 0.2f);
    return AudioClip::Create(name, samples, 1, 22050);
}

class SceneRaceAudio : public ::testing::Test {
protected:
    void TearDown() override {
        engine_.reset();
        AudioListener::SetPause(false);
    }

    // The race scene at FRAMETIME seconds a frame; the audio set up as the race manager does.
    Race_Audio& Start(float frameTime = 1.0f / 60.0f, bool withCamera = true) {
        // Tests call Start in a loop. Without this reset the assignment below would build the new
        // engine while the old one still existed.
        engine_.reset();
        EngineConfig config;
        config.headless = true;
        config.fixedFrameTime = frameTime;
        config.resourcesDir = test::ShippedResources();
        config.projectSettingsFile = test::ShippedResources() / "project.json";
        config.seed = 3;
        engine_ = std::make_unique<Engine>(config);
        engine_->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
        auto audio = std::make_unique<AudioModule>(AudioBackendKind::Recording);
        // Taken before the move, which leaves the local pointer null. The fixture does not own the
        // backend; each Start replaces the pointer along with the engine.
        recording_ = audio->Recording();
        engine_->AddModule(std::move(audio));
        return Reload(withCamera);
    }
    // Keeps the engine and replaces the scene, as a restart does. Use the returned reference from
    // then on, not one from an earlier load.
    Race_Audio& Reload(bool withCamera = true) {
        const std::string scene = withCamera ? kScene : R"({"objects": [{"name": "_RaceManager",
            "components": [{"type": "Race_Audio"}]}]})";
        // Fatal gtest assertions need a function returning void, so a failed load throws here,
        // which gtest reports as a failed test.
        if (!engine_->LoadSceneFromText(scene, "scenes/race_audio_test.json"))
            throw std::runtime_error("scene");
        Race_Audio& audio = *FindObjectOfType<Race_Audio>();
        audio.RaceCountDown = Clip("beep");
        audio.RaceCheckpoint = Clip("chime");
        audio.RaceStart = Clip("go");
        audio.RaceWon = Clip("won");
        audio.RaceLost = Clip("lost");
        audio.BackgroundMusic = {Clip("track0"), Clip("track1"), Clip("track2")};
        // No frame has run yet, and tests read the players straight after this returns, so the
        // set-up is called by hand once the clips are in place.
        audio.InitAudio();
        return audio;
    }

    // The clips the music player started, in order.
    std::vector<std::string> TracksPlayed(const Race_Audio& audio) const {
        std::vector<std::string> tracks;
        // Asking for one player's events leaves out the effects and the music of a scene loaded
        // earlier in the same engine. The player must exist, as it is dereferenced.
        for (const AudioEvent& e : recording_->EventsOf(*audio.BackgroundMusicPlayer)) {
            if (e.kind == AudioEventKind::Play && !e.clipName.empty()) tracks.push_back(e.clipName);
        }
        return tracks;
    }
    // The button is down for exactly one frame. The second frame lets the release be seen, so that
    // another call counts as a new press.
    void Press(std::string_view button) {
        InputState::Current().SetButtonOverride(button, true);
        engine_->RunFrame();
        InputState::Current().SetButtonOverride(button, false);
        engine_->RunFrame();
    }

    std::unique_ptr<Engine> engine_;
    RecordingAudioBackend* recording_ = nullptr;
};

TEST_F(SceneRaceAudio, PlayersHangUnderTheCameraAndEffectsShareOne) {
    Race_Audio& audio = Start();
    EXPECT_EQ(audio.RaceSoundsPlayer->GetObject().Name(), "audiosource_effects");
    EXPECT_EQ(audio.BackgroundMusicPlayer->GetObject().Name(), "audiosource_background");
    EXPECT_EQ(audio.RaceSoundsPlayer->GetNode().Parent(), &FindObject("_GameCamera")->GetNode());

    struct Case {
        void (Race_Audio::*play)();
        const char* clip;
    };
    for (const Case c :
         {Case{&Race_Audio::PlayCountDownAudio, "beep"}, Case{&Race_Audio::PlayStartAudio, "go"},
          Case{&Race_Audio::PlayCheckPointAudio, "chime"}, Case{&Race_Audio::PlayRaceWon, "won"},
          Case{&Race_Audio::PlayRaceLost, "lost"}}) {
        (audio.*c.play)();
        EXPECT_EQ(audio.RaceSoundsPlayer->Clip()->Name(), c.clip);
        EXPECT_TRUE(audio.RaceSoundsPlayer->IsPlaying()) << c.clip;
    }
    // A second chime straight after the first starts the clip again.
    audio.PlayCheckPointAudio();
    // Two frames are about 0.033 s of the 0.1 s clip, so the clip is under way and the time of 0
    // checked below can only come from a restart.
    engine_->RunFrames(2);
    audio.PlayCheckPointAudio();
    EXPECT_EQ(audio.RaceSoundsPlayer->PlaybackTime(), 0.0f);
    // A missing clip plays nothing and leaves the player as it was.
    audio.RaceWon.reset();
    audio.PlayRaceWon();
    EXPECT_EQ(audio.RaceSoundsPlayer->Clip()->Name(), "chime");
}

TEST_F(SceneRaceAudio, PlaylistInOrderLoopsOrEndsAfterTheLastTrack) {
    struct Case {
        bool loop;
        std::vector<std::string> tracks;  // the first ones played
    };
    const Case cases[] = {
        {true, {"track0", "track1", "track2", "track0", "track1"}},
        {false, {"track0", "track1", "track2"}},
    };
    for (const Case& c : cases) {
        Race_Audio& audio = Start();
        audio.RandomBackground = false;
        audio.LoopBackground = c.loop;
        audio.IsBackgroundMusicStarted = true;
        engine_->RunFrames(120);  // 2 s: time for a dozen tenth-of-a-second tracks
        std::vector<std::string> played = TracksPlayed(audio);
        if (c.loop) {
            // A looping list has played more than five tracks by now, so only its start is
            // compared. The size is checked first because resize would pad a shorter list with
            // empty names. The list without looping is compared whole, so an extra track fails.
            ASSERT_GE(played.size(), c.tracks.size());
            played.resize(c.tracks.size());
        }
        EXPECT_EQ(played, c.tracks) << "loop " << c.loop;
    }
}

TEST_F(SceneRaceAudio, AfterTheLastTrackVolumeAndMuteStillApply) {
    Race_Audio& audio = Start();
    audio.RandomBackground = false;
    audio.LoopBackground = false;
    audio.IsBackgroundMusicStarted = true;
    // One second is ample for three tracks of 0.1 s, so the playlist has ended before the settings
    // change.
    engine_->RunFrames(60);
    ASSERT_EQ(TracksPlayed(audio).size(), 3u);
    EXPECT_FALSE(audio.BackgroundMusicPlayer->IsPlaying());
    audio.BackgroundMusicVolume = 0.25f;
    // Beyond the top of the range: the player's volume is expected to read 1, not 3.
    audio.EffectsSoundVolume = 3.0f;
    audio.MuteAllSounds = true;
    engine_->RunFrames(2);
    EXPECT_FLOAT_EQ(audio.BackgroundMusicPlayer->Volume(), 0.25f);
    EXPECT_TRUE(audio.BackgroundMusicPlayer->Mute());
    EXPECT_FLOAT_EQ(audio.RaceSoundsPlayer->Volume(), 1.0f);
    EXPECT_TRUE(audio.RaceSoundsPlayer->Mute());
    // Still three: changing the volume or the mute must not start the playlist again.
    EXPECT_EQ(TracksPlayed(audio).size(), 3u);
}

TEST_F(SceneRaceAudio, RandomPlaylistPlaysEveryTrackAndAnEmptyOneNothing) {
    Race_Audio& audio = Start();
    audio.IsBackgroundMusicStarted = true;
    engine_->RunFrames(300);
    const std::vector<std::string> played = TracksPlayed(audio);
    // Five seconds hold at most about 50 tracks of 0.1 s; the lower bound leaves room for gaps
    // between them.
    EXPECT_GE(played.size(), 20u);
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()),
              (std::set<std::string>{"track0", "track1", "track2"}));

    // Opened before the reload so that warnings from the set-up count as well as those from the
    // frames.
    Log::Capture log;
    Race_Audio& silent = Reload();
    silent.BackgroundMusic.clear();
    silent.IsBackgroundMusicStarted = true;
    engine_->RunFrames(30);
    EXPECT_TRUE(TracksPlayed(silent).empty());
    EXPECT_EQ(log.CountAt(LogLevel::Warning) + log.CountAt(LogLevel::Error), 0);
}

TEST_F(SceneRaceAudio, MutePressedTwiceRestoresTheSoundWhateverTheStepsPerFrame) {
    // Frames of 0.01 s have a physics step every other frame; frames of 0.05 s have two or three.
    for (const float frameTime : {0.01f, 1.0f / 60.0f, 0.05f}) {
        Race_Audio& audio = Start(frameTime);
        audio.IsBackgroundMusicStarted = true;
        engine_->RunFrames(3);
        // The button is down for one frame only. A toggle run once per physics step could miss it
        // in a frame without a step, and would cancel itself in a frame with two.
        Press("Mute");
        engine_->RunFrames(3);
        EXPECT_TRUE(audio.MuteAllSounds) << frameTime;
        EXPECT_TRUE(audio.BackgroundMusicPlayer->Mute()) << frameTime;
        EXPECT_TRUE(audio.RaceSoundsPlayer->Mute()) << frameTime;
        Press("Mute");
        engine_->RunFrames(3);
        EXPECT_FALSE(audio.MuteAllSounds) << frameTime;
        EXPECT_FALSE(audio.BackgroundMusicPlayer->Mute()) << frameTime;
        EXPECT_FALSE(audio.RaceSoundsPlayer->Mute()) << frameTime;
    }
}

TEST_F(SceneRaceAudio, WithoutACameraOneWarningAndSilence) {
    // Must exist before Start, because the warning is expected from the set-up, before any frame
    // runs.
    Log::Capture log;
    Race_Audio& audio = Start(1.0f / 60.0f, false);
    EXPECT_EQ(log.Count(LogLevel::Warning, VtrMessages::GameCameraNotAttached), 1);
    EXPECT_FALSE(audio.IsAudioEnabled);
    audio.IsBackgroundMusicStarted = true;
    audio.PlayCountDownAudio();
    engine_->RunFrames(10);
    // Looks at play events from every source, so it needs no player from the component.
    EXPECT_TRUE(recording_->EventsOf(AudioEventKind::Play).empty());
}

TEST_F(SceneRaceAudio, ARestartFromAPausedGameIsHeard) {
    Start();
    // The pause menu pauses the listener; its restart reloads the race.
    AudioListener::SetPause(true);
    Race_Audio& audio = Reload();
    EXPECT_FALSE(AudioListener::IsPaused());
    audio.PlayCountDownAudio();
    // Three frames are 0.05 s, half the clip, so the playback time is read while the sound is
    // still running.
    engine_->RunFrames(3);
    EXPECT_GT(audio.RaceSoundsPlayer->PlaybackTime(), 0.0f);
}

}  // namespace
}  // namespace vtr

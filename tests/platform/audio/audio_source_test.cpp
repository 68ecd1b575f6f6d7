/*
 * Drives audio sources on a headless engine whose backend records events, and checks those events
 * and the play heads. A setting is recorded when it changes, while a play head moves when a frame
 * runs, so the tests make their calls between frames and then count frames of 0.1 s. The base
 * fixture owns the engine, and the engine owns the audio module with its recording, so sources and
 * events are used while that engine lives. The listener's pause and volume are shared by the whole
 * process and are reset after each test.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "tests/platform/audio/audio_test_support.h"

namespace vtr::test {
namespace {

class RecordedAudioTest : public AudioEngineTest {
protected:
    // The module is new for each test, so the event counts below start from nothing.
    void SetUp() override { StartEngine(std::make_unique<AudioModule>(AudioBackendKind::Recording)); }
    // Valid because SetUp chose the recording kind; the pointer is dereferenced without a check.
    RecordingAudioBackend& Recording() { return *audio->Recording(); }
    AudioSource& NewSource(const char* name) { return CreateObject(name).AddComponent<AudioSource>(); }
};

TEST_F(RecordedAudioTest, CallsAreRecordedWithTheirFrame) {
    AudioSource& source = NewSource("audio_channel1");
    EXPECT_EQ(source.Volume(), 1.0f);
    EXPECT_EQ(source.Pitch(), 1.0f);
    EXPECT_FALSE(source.Loop());
    EXPECT_FALSE(source.Mute());
    // Moves the frame count on first, so a recorder that wrote a fixed starting frame would not
    // match.
    engine->RunFrames(2);
    const int64_t frame = Time::FrameCount();
    source.SetClip(Tone("engine_on", 1.0f));
    source.SetLoop(true);
    source.SetPitch(1.5f);
    source.SetPitch(1.5f);   // not a change: not recorded
    source.SetVolume(7.0f);  // clamped to 1: not a change either
    source.SetVolume(0.25f);
    source.Play();
    engine->RunFrame();
    source.SetMute(true);
    source.Stop();

    struct Expected {
        AudioEventKind kind;
        float value;
        const char* clip;
        int64_t frame;
    };
    // Calls made between two frames carry the count reached so far, so those after the extra frame
    // are at frame + 1. Switches are recorded as 1, and the clip name comes with the clip and play
    // events and is empty for the others.
    const std::vector<Expected> expected = {
        {AudioEventKind::Clip, 0, "engine_on", frame}, {AudioEventKind::Loop, 1, "", frame},
        {AudioEventKind::Pitch, 1.5f, "", frame},      {AudioEventKind::Volume, 0.25f, "", frame},
        {AudioEventKind::Play, 0, "engine_on", frame}, {AudioEventKind::Mute, 1, "", frame + 1},
        {AudioEventKind::Stop, 0, "", frame + 1},
    };
    const auto events = Recording().EventsOf(source);
    // Stops on a different count, because the loop indexes both lists by the same number.
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i << ": " << AudioEventKindName(events[i].kind);
        EXPECT_EQ(events[i].value, expected[i].value) << i;
        EXPECT_EQ(events[i].clipName, expected[i].clip) << i;
        EXPECT_EQ(events[i].frame, expected[i].frame) << i;
        EXPECT_EQ(events[i].sourceName, "audio_channel1");
    }
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(RecordedAudioTest, PlayHeadAdvancesByPitchAndAClipEnds) {
    AudioSource& source = NewSource("effects");
    source.SetClip(Tone("beep", 0.5f));
    source.SetPitch(2.0f);
    source.Play();
    // Each frame moves the play head 0.1 s x 2 = 0.2 s through the clip. Two frames reach 0.4 s of
    // 0.5 s; the third would reach 0.6 s, so the clip ends there.
    engine->RunFrames(2);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.PlaybackTime(), 0.4f, 1e-5f);
    engine->RunFrame();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Recording().EventsOf(AudioEventKind::Finished).size(), 1u);
}

TEST_F(RecordedAudioTest, PitchZeroIsAcceptedAndHoldsThePlayHead) {
    // The hiss channel is made with pitch 0 and started at once.
    AudioSource& hiss = NewSource("audio_hiss");
    hiss.SetClip(Tone("hiss", 0.5f));
    hiss.SetPitch(0.0f);
    hiss.Play();
    // 20 frames are 2 s, four times the clip's length, so a play head that moved at normal speed
    // would have ended it.
    engine->RunFrames(20);
    EXPECT_EQ(hiss.Pitch(), 0.0f);
    EXPECT_TRUE(hiss.IsPlaying());
    EXPECT_EQ(hiss.PlaybackTime(), 0.0f);
    hiss.SetPitch(-1.0f);
    engine->RunFrames(5);
    EXPECT_EQ(hiss.PlaybackTime(), 0.0f) << "below 0 is silent too";
    hiss.SetPitch(0.5f);
    // At pitch 0.5 a frame moves 0.05 s, so the end is due after ten frames; the eleventh allows
    // for rounding in the sum.
    engine->RunFrames(11);
    EXPECT_FALSE(hiss.IsPlaying()) << "0.5 s at half speed";
}

TEST_F(RecordedAudioTest, PlayWithNoClipPlaysAnEmptyClip) {
    AudioSource& music = NewSource("audiosource_background");
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    engine->RunFrame();
    EXPECT_FALSE(music.IsPlaying()) << "an empty clip ends at once, so a playlist can start";
    AudioSource& looping = NewSource("looping");
    // Looping an empty clip must neither end nor hang the frame: it simply stays playing.
    looping.SetLoop(true);
    looping.Play();
    engine->RunFrames(3);
    EXPECT_TRUE(looping.IsPlaying());
    // One event for the start and one for the end. No clip was set, so no clip event comes before
    // them.
    ASSERT_EQ(Recording().EventsOf(music).size(), 2u);
    EXPECT_EQ(Recording().EventsOf(music)[0].clipName, "");
}

TEST_F(RecordedAudioTest, ListenerPauseHoldsEverySourceAndSurvivesASceneLoad) {
    AudioSource& a = NewSource("a");
    a.SetClip(Tone("a", 1.0f));
    a.Play();
    engine->RunFrames(2);
    AudioListener::SetPause(true);
    // Started during the pause: it counts as playing but must not move until the listener resumes.
    AudioSource& b = NewSource("b");
    b.SetClip(Tone("b", 1.0f));
    b.Play();
    engine->RunFrames(5);
    EXPECT_NEAR(a.PlaybackTime(), 0.2f, 1e-5f);
    EXPECT_EQ(b.PlaybackTime(), 0.0f);
    EXPECT_TRUE(a.IsPlaying()) << "the listener's pause is not the source's";

    // The pause belongs to the listener as a whole, not to the scene. The load neither lifts it
    // nor records another event, so just the two explicit calls are counted below.
    ASSERT_TRUE(engine->LoadSceneFromText(R"({"objects": [{"name": "x"}]})", "scenes/next.json"));
    EXPECT_TRUE(AudioListener::IsPaused());
    AudioListener::SetPause(false);
    AudioSource& c = NewSource("c");
    c.SetClip(Tone("c", 1.0f));
    c.Play();
    engine->RunFrames(3);
    EXPECT_NEAR(c.PlaybackTime(), 0.3f, 1e-5f);
    const auto pauses = Recording().EventsOf(AudioEventKind::ListenerPause);
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0].value, 1.0f);
    EXPECT_EQ(pauses[1].value, 0.0f);
}

TEST_F(RecordedAudioTest, SourcePauseAndUnPause) {
    AudioSource& source = NewSource("s");
    source.SetClip(Tone("s", 1.0f));
    source.Play();
    engine->RunFrame();
    source.Pause();
    // The source's own pause makes IsPlaying false, unlike the listener's.
    EXPECT_FALSE(source.IsPlaying());
    engine->RunFrames(3);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    engine->RunFrame();
    // One frame before the pause and one after it give 0.2 s. The three paused frames add nothing,
    // and resuming does not start the clip again.
    EXPECT_NEAR(source.PlaybackTime(), 0.2f, 1e-5f);
}

TEST_F(RecordedAudioTest, DisabledOrInactiveSourcesStop) {
    AudioSource& disabled = NewSource("disabled");
    AudioSource& hidden = NewSource("hidden");
    for (AudioSource* s : {&disabled, &hidden}) {
        s->SetClip(Tone("t", 1.0f));
        // A looping clip does not end by itself, so a stop seen below comes from the disabling or
        // hiding.
        s->SetLoop(true);
        s->Play();
    }
    engine->RunFrame();
    disabled.SetEnabled(false);
    hidden.GetObject().SetActive(false);
    engine->RunFrame();
    EXPECT_FALSE(disabled.IsPlaying());
    EXPECT_FALSE(hidden.IsPlaying());
}

TEST_F(RecordedAudioTest, MasterVolumeIsClampedAndRecorded) {
    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(0.4f);
    EXPECT_EQ(AudioListener::Volume(), 0.4f);
    const auto events = Recording().EventsOf(AudioEventKind::ListenerVolume);
    // 3.0 is clamped to 1, the value already in force, so it is not a change; 0.4 is the one
    // event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value, 0.4f);
}

}  // namespace
}  // namespace vtr::test

/*
 * Checks the OpenAL backend by measuring the sound it really mixes, and checks that opening the
 * real device keeps the terminal quiet. The loopback tests share one looping 440 Hz tone in front
 * of the listener; they change a source, the listener or the number of sources, and run an engine
 * frame to pass the change on. Sound advances only when a test renders it, in blocks of 0.1 s, so
 * loudness and pitch can be computed from the samples. The last test needs no engine and redirects
 * the process's stderr while the device opens.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/openal_backend.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "tests/platform/audio/audio_test_support.h"

namespace vtr::test {
namespace {

// What OpenAL mixes, through a loopback device the test renders itself: no sound card needed.
class OpenAlLoopbackTest : public AudioEngineTest {
protected:
    void SetUp() override {
        auto backend = OpenAlBackend::OpenLoopback(kRate);
        // The skip leaves SetUp at once and the test body does not run, but TearDown still does,
        // with engine empty.
        if (backend == nullptr) GTEST_SKIP() << "this OpenAL has no loopback device";
        // Taken before the backend moves into the audio module, which the engine owns from then
        // on; the pointer is valid until the engine is reset.
        device = backend.get();
        StartEngine(std::make_unique<AudioModule>(std::move(backend)));
        CreateObject("camera").AddComponent<AudioListener>();
        Object& car = CreateObject("car");
        car.GetNode().SetPosition({0, 0, 1});
        engineSound = &car.AddComponent<AudioSource>();
        engineSound->SetClip(Tone("engine", 1.0f));
        engineSound->SetLoop(true);
        engineSound->Play();
        // Without this frame the source would not have been handed to the backend before the first
        // Mix.
        engine->RunFrame();
    }
    // The left channel of the next 0.1 s of mix.
    std::vector<float> Mix() {
        // 0.1 s at 48000 Hz is 4800 frames, or 9600 interleaved values. Render is given the number
        // of frames, not of values.
        std::vector<float> stereo(2 * kRate / 10);
        device->Render(stereo.data(), kRate / 10);
        std::vector<float> left(stereo.size() / 2);
        for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
        return left;
    }
    static float Rms(const std::vector<float>& samples) {
        double sum = 0.0;
        for (float s : samples) sum += static_cast<double>(s) * s;
        return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
    }
    static int Crossings(const std::vector<float>& samples) {
        int count = 0;
        for (size_t i = 1; i < samples.size(); ++i) count += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f);
        return count;
    }
    // Applies the change at the next frame update, then skips the mix of the old settings.
    std::vector<float> After(const std::function<void()>& change) {
        // Changes add up from call to call, so a test that wants to see one setting alone has to
        // undo the previous one in the same step.
        change();
        engine->RunFrame();
        Mix();
        return Mix();
    }

    static constexpr int kRate = 48000;
    OpenAlBackend* device = nullptr;
    AudioSource* engineSound = nullptr;
};

TEST_F(OpenAlLoopbackTest, WhatIsHeardFollowsTheSource) {
    Mix();  // OpenAL fades a new sound in
    // The level with nothing changed, against which the later steps are compared as ratios.
    const float full = Rms(Mix());
    EXPECT_GT(full, 0.1f);
    EXPECT_EQ(Rms(After([&] { engineSound->SetMute(true); })), 0.0f);
    // The mute is lifted in the same step, so the silence can come only from the pitch.
    EXPECT_EQ(Rms(After([&] {
                  engineSound->SetMute(false);
                  engineSound->SetPitch(0.0f);
              })),
              0.0f)
        << "pitch 0 is silence";
    EXPECT_NEAR(Rms(After([&] {
                    engineSound->SetPitch(1.0f);
                    engineSound->SetVolume(0.5f);
                })) /
                    full,
                0.5f, 0.05f);
    // The source is back at full volume, so the quarter measured here is the listener's volume
    // alone.
    EXPECT_NEAR(Rms(After([&] {
                    engineSound->SetVolume(1.0f);
                    AudioListener::SetVolume(0.25f);
                })) /
                    full,
                0.25f, 0.05f);
    EXPECT_EQ(Rms(After([&] {
                  AudioListener::SetVolume(1.0f);
                  AudioListener::SetPause(true);
              })),
              0.0f);
    // Returning to the first level shows that the pause kept the source playing and that no
    // earlier step left a trace.
    EXPECT_NEAR(Rms(After([&] { AudioListener::SetPause(false); })) / full, 1.0f, 0.05f);
}

TEST_F(OpenAlLoopbackTest, PitchScalesTheFrequency) {
    // 440 Hz for 0.1 s is 44 periods with two sign changes each, so 88; at double pitch about 176.
    // The tolerance covers where in a period the block begins and ends.
    const int normal = Crossings(Mix());
    EXPECT_NEAR(normal, 88, 2) << "440 Hz for 0.1 s";
    EXPECT_NEAR(Crossings(After([&] { engineSound->SetPitch(2.0f); })), 2 * normal, 3);
}

TEST_F(OpenAlLoopbackTest, SourcesBeyondTheChannelsAreVirtual) {
    std::vector<AudioSource*> crowd;
    const auto voices = Tone("crowd", 1.0f);
    // With the fixture's car this makes 70 looping sources, the crowd standing at distances from 2
    // to 70, more than the device has channels.
    for (int i = 0; i < 69; ++i) {
        Object& object = CreateObject("crowd");
        object.GetNode().SetPosition({0, 0, 2.0f + static_cast<float>(i)});
        AudioSource& source = object.AddComponent<AudioSource>();
        source.SetClip(voices);
        source.SetLoop(true);
        source.Play();
        crowd.push_back(&source);
    }
    engine->RunFrame();
    EXPECT_EQ(AudioMixer::Instance().HeardCount(), device->ChannelCount());
    EXPECT_EQ(device->ChannelCount(), OpenAlBackend::kMaxChannels);
    // A source without a channel still counts as playing; it is only not heard.
    for (AudioSource* source : crowd) EXPECT_TRUE(source->IsPlaying());
    // The nearest are heard; stopping ten of them gives their channels to the farthest.
    for (int i = 0; i < 10; ++i) crowd[static_cast<size_t>(i)]->Stop();
    engine->RunFrame();
    // 70 sources less the ten stopped leave 60, and all of them now have a channel.
    EXPECT_EQ(AudioMixer::Instance().HeardCount(), 60);
}

// With no sound device the game says so in one warning; what OpenAL and ALSA would print on their
// own while the device fails to open stays off the terminal.
TEST(OpenAlDevice, OpeningPrintsNothingOfItsOwn) {
    unsetenv("ALSOFT_DRIVERS");  // the real default device, present or not
    // Text still buffered from before must go to the real stderr and not into the captured file.
    std::fflush(stderr);
    // mkstemp writes the final name over the X's, so this has to be a writable array.
    char name[] = "/tmp/vantor_stderr_XXXXXX";
    const int capture = mkstemp(name);
    ASSERT_GE(capture, 0);
    // Keeps the real stderr reachable, so that it can be put back before the checks below report
    // anything.
    const int saved = dup(STDERR_FILENO);
    dup2(capture, STDERR_FILENO);
    auto backend = OpenAlBackend::Open();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // Opened anew by name because the capture descriptor shares its position with the redirected
    // stderr and stands at the end of what was written.
    std::ifstream in(name);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    close(capture);
    unlink(name);
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("AL lib"), std::string::npos) << printed;
}

}  // namespace
}  // namespace vtr::test

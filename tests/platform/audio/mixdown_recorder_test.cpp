// The recording of a run's mixed sound: as long as the run's time, the clips heard at their level
// and pitch, placed left or right of the listener, silence while paused, and the recording
// backend's log kept underneath.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixdown_recorder.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/audio/wav_file.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "tests/platform/audio/audio_test_support.h"

namespace vtr::test {
namespace {

// Each test plays tones for a number of 0.1 s frames, calls Finish once to get the recording, and
// then measures stretches of it by frame index. At 44100 Hz one engine frame is 4410 audio frames.
class MixdownTest : public AudioEngineTest {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from writing to the same
        // file.
        file =
            std::filesystem::temp_directory_path() / ("vantor_mixdown_" + std::to_string(getpid()) + ".wav");
        StartEngine(std::make_unique<AudioModule>(AudioBackendKind::Recording, file));
        CreateObject("camera").AddComponent<AudioListener>();
    }
    void TearDown() override {
        // The base class destroys the engine if Finish has not done so already, so the file is no
        // longer being written when it is removed.
        AudioEngineTest::TearDown();
        std::filesystem::remove(file);
    }
    AudioSource& Playing(const char* name, Vector3 position, float pitch = 1.0f) {
        Object& holder = CreateObject(name);
        holder.GetNode().SetPosition(position);
        AudioSource& source = holder.AddComponent<AudioSource>();
        // At 44100 Hz a 441 Hz tone has exactly 100 samples per period, so one second holds 441
        // whole periods and the loop joins without a jump that would disturb the measurements.
        source.SetClip(Tone(name, 1.0f, 441.0f, 44100));
        source.SetLoop(true);
        source.SetPitch(pitch);
        source.Play();
        return source;
    }
    // Ends the run (the file is completed) and reads the recording.
    WavData Finish() {
        // After this the engine, the audio module and the sources from Playing are gone, so a test
        // must make its changes and checks on them before calling Finish.
        engine.reset();
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        std::string error;
        auto wav = ParseWav(bytes, error);
        EXPECT_TRUE(wav) << error;
        return wav ? *wav : WavData{};
    }
    // RMS and zero-crossing frequency of one channel over frames [FIRST, LAST).
    static float Rms(const WavData& wav, int channel, size_t first, size_t last) {
        // Samples are interleaved, left then right, so frame i of a channel sits at i * 2 +
        // channel. Dividing by 32768 brings 16-bit values to the range from -1 to 1. The range
        // must not be empty, as its length is the divisor.
        double sum = 0.0;
        for (size_t i = first; i < last; ++i) {
            const double s = wav.samples[i * 2 + static_cast<size_t>(channel)] / 32768.0;
            sum += s * s;
        }
        return static_cast<float>(std::sqrt(sum / static_cast<double>(last - first)));
    }
    // Looks at the left channel only. A sine changes sign twice per period, hence the half: 1764
    // crossings in 44100 frames give 882 Hz.
    static float Hertz(const WavData& wav, size_t first, size_t last) {
        int crossings = 0;
        for (size_t i = first + 1; i < last; ++i) {
            if ((wav.samples[(i - 1) * 2] < 0) != (wav.samples[i * 2] < 0)) ++crossings;
        }
        return 0.5f * static_cast<float>(crossings) * 44100.0f / static_cast<float>(last - first);
    }

    std::filesystem::path file;
};

TEST_F(MixdownTest, RecordsTheRunsTimeAtTheClipsPitchAndPlace) {
    ASSERT_TRUE(audio->Mixdown() != nullptr && audio->Mixdown()->IsOpen());
    Playing("left_tone", {-3.0f, 0.0f, 0.0f}, 2.0f);
    engine->RunFrames(20);  // 2 s of 0.1 s frames
    ASSERT_NE(audio->Recording(), nullptr);
    EXPECT_FALSE(audio->Recording()->EventsOf(AudioEventKind::Play).empty());
    const WavData wav = Finish();
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.frequency, 44100);
    // 2 s at 44100 Hz are 88200 frames, each with two samples.
    EXPECT_EQ(wav.samples.size(), 2u * 88200u);
    // After the first frame the tone sounds at twice its pitch, louder on the left.
    EXPECT_NEAR(Hertz(wav, 44100, 88200), 882.0f, 5.0f);
    const float left = Rms(wav, 0, 44100, 88200);
    const float right = Rms(wav, 1, 44100, 88200);
    EXPECT_GT(left, 0.05f);
    EXPECT_GT(left, 3.0f * right);
}

// Five engine frames are 22050 audio frames, so the sound stops at 22050 and returns at 44100. The
// measured stretches begin a little after each change, which keeps the transitions out of them.
TEST_F(MixdownTest, APausedListenerRecordsSilenceAndTheTimeGoesOn) {
    Playing("tone", {0.0f, 0.0f, 0.5f});
    engine->RunFrames(5);
    AudioListener::SetPause(true);
    engine->RunFrames(5);
    AudioListener::SetPause(false);
    engine->RunFrames(5);
    const WavData wav = Finish();
    EXPECT_EQ(wav.samples.size(), 2u * 66150u);
    EXPECT_GT(Rms(wav, 0, 4410, 22050), 0.1f);
    // An RMS of exactly zero means that every sample in the stretch is zero, not merely quiet.
    EXPECT_EQ(Rms(wav, 0, 23000, 44000), 0.0f);
    EXPECT_GT(Rms(wav, 0, 46000, 66150), 0.1f);
}

// The player's channel volumes: each source is heard at its channel's volume, under the master.
TEST_F(MixdownTest, EachChannelPlaysAtItsVolume) {
    // The run has four stretches of 22050 frames: full volume, music at half, effects silenced as
    // well, music silenced. From the second on, each measurement starts more than one engine frame
    // (4410) after the change, so a gradual change of level is over by then.
    AudioSource& music = Playing("music", {0.0f, 0.0f, 0.5f});
    music.SetBus(AudioBus::Music);
    engine->RunFrames(5);
    AudioMixer::Instance().SetBusVolume(AudioBus::Music, 0.5f);
    engine->RunFrames(5);
    AudioMixer::Instance().SetBusVolume(AudioBus::Effects, 0.0f);  // not the music's channel
    engine->RunFrames(5);
    AudioMixer::Instance().SetBusVolume(AudioBus::Music, 0.0f);
    engine->RunFrames(5);
    // The mixer is shared by the process and the base TearDown resets only the listener, so the
    // channel volumes are restored here. No frame runs afterwards, so the recording is unaffected.
    AudioMixer::Instance().SetBusVolume(AudioBus::Music, 1.0f);
    AudioMixer::Instance().SetBusVolume(AudioBus::Effects, 1.0f);
    const WavData wav = Finish();
    const float full = Rms(wav, 0, 10000, 22050);
    EXPECT_GT(full, 0.1f);
    EXPECT_NEAR(Rms(wav, 0, 27000, 44100), 0.5f * full, 0.02f * full);
    EXPECT_NEAR(Rms(wav, 0, 49000, 66150), 0.5f * full, 0.02f * full);
    EXPECT_EQ(Rms(wav, 0, 71000, 88200), 0.0f);
}

// Five equal tones start together at one place, so their peaks coincide: 5 times 0.5 is 2.5 times
// full scale before distance and panning.
TEST_F(MixdownTest, SoundsAddingUpPastFullScaleAreLimitedNotClipped) {
    for (const char* name : {"a", "b", "c", "d", "e"}) Playing(name, {0.0f, 0.0f, 0.5f});
    engine->RunFrames(10);
    const WavData wav = Finish();
    int clipped = 0;
    int loudest = 0;
    for (const int16_t s : wav.samples) {
        // Cutting the peaks off would leave samples at these extremes. The limiter has to stay
        // below them and still come near full scale, and the pitch must survive.
        if (s == 32767 || s == -32767 || s == -32768) ++clipped;
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    EXPECT_EQ(clipped, 0);
    EXPECT_GT(loudest, 30000);
    EXPECT_NEAR(Hertz(wav, 4410, 44100), 441.0f, 3.0f);
}

TEST(Mixdown, AFileThatCannotBeWrittenWarnsAndTheRunGoesOn) {
    MixdownRecorder recorder(std::make_unique<RecordingAudioBackend>(), "/nonexistent-folder/mix.wav");
    EXPECT_FALSE(recorder.IsOpen());
    // Half a second would be 22050 frames in an open recording; without a file the call must still
    // return and count none.
    recorder.Advance(0.5f);
    EXPECT_EQ(recorder.FramesWritten(), 0);
}

}  // namespace
}  // namespace vtr::test

#pragma once
// A headless engine with an audio module for each test, on the project's settings, and clips made
// in code. The listener's pause and volume belong to the process: every test ends with them reset.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"

namespace vtr::test {

// A sine of HERTZ at amplitude 0.5, SECONDS long, mono at RATE.
inline std::shared_ptr<AudioClip> Tone(const char* name, float seconds, float hertz = 440.0f,
                                       int rate = 48000) {
    std::vector<float> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            0.5f * std::sin(2.0f * 3.14159265f * hertz * static_cast<float>(i) / static_cast<float>(rate));
    }
    return AudioClip::Create(name, samples, 1, rate);
}

class AudioEngineTest : public ::testing::Test {
protected:
    // Frames of 0.1 s, so that play heads move in round steps.
    void StartEngine(std::unique_ptr<AudioModule> module) {
        EngineConfig config;
        config.headless = true;
        config.fixedFrameTime = 0.1f;
        config.projectSettingsFile = VANTOR_TEST_PROJECT_FILE;
        engine = std::make_unique<Engine>(config);
        audio = module.get();
        engine->AddModule(std::move(module));
    }
    void TearDown() override {
        engine.reset();
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1.0f);
    }

    std::unique_ptr<Engine> engine;
    AudioModule* audio = nullptr;
};

}  // namespace vtr::test

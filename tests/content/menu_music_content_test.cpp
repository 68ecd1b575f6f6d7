// The shipped menu scenes play their music on the music channel, heard at the listener: the
// recording of a menu is as loud as the player's music and master volumes say, and silent with
// either at 0.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/wav_file.h"
#include "platform/core/engine.h"
#include "platform/io/player_settings.h"
#include "platform/runtime/player_settings_effects.h"
#include "tests/race/race_test_support.h"

namespace vtr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerVolume = 60;

struct MenuCase {
    const char* scene;
};

class MenuMusic : public ::testing::TestWithParam<MenuCase> {
protected:
    void TearDown() override {
        PlayerSettings::Current() = PlayerSettings{};
        std::filesystem::remove(file);
    }
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vantor_menu_music_" + std::to_string(getpid()) + ".wav");
};

// Root mean square of the recording's left channel over frames [FIRST, LAST).
float Rms(const WavData& wav, size_t first, size_t last) {
    double sum = 0.0;
    for (size_t frame = first; frame < last; ++frame) {
        const double sample = wav.samples[frame * static_cast<size_t>(wav.channels)] / 32768.0;
        sum += sample * sample;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(last - first)));
}

TEST_P(MenuMusic, FollowsThePlayersMusicAndMasterVolumes) {
    auto engine = std::make_unique<Engine>(test::ShippedHeadlessConfig(kFrame, 5));
    engine->AddModule(std::make_unique<AudioModule>(AudioBackendKind::Recording, file));
    ASSERT_TRUE(engine->LoadSceneNow(GetParam().scene));
    // A second per setting: full, the music at half, the music off, the master off.
    const auto hear = [&](float music, float master) {
        PlayerSettings::Current().musicVolume = music;
        PlayerSettings::Current().masterVolume = master;
        ApplyPlayerSettings(PlayerSettings::Current(), *engine);
        engine->RunFrames(kFramesPerVolume);
    };
    hear(1.0f, 1.0f);
    hear(0.5f, 1.0f);
    hear(0.0f, 1.0f);
    hear(1.0f, 0.0f);
    engine.reset();

    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const std::optional<WavData> wav = ParseWav(bytes, error);
    ASSERT_TRUE(wav) << error;
    const size_t second = static_cast<size_t>(wav->frequency);
    ASSERT_GE(wav->samples.size() / static_cast<size_t>(wav->channels), 4 * second);
    // Each second from a tenth in, past the change of volume.
    const auto level = [&](int index) {
        return Rms(*wav, static_cast<size_t>(index) * second + second / 10, static_cast<size_t>(index + 1) * second);
    };
    const float full = level(0);
    EXPECT_GT(full, 0.01f);
    // Half the volume; the music's own swell makes two seconds of it differ a little.
    EXPECT_NEAR(level(1), 0.5f * full, 0.25f * full);
    EXPECT_EQ(level(2), 0.0f);
    EXPECT_EQ(level(3), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuMusic, ::testing::Values(MenuCase{"StartScreen"}, MenuCase{"CarScreen"}),
                         [](const ::testing::TestParamInfo<MenuCase>& info) {
                             return std::string(info.param.scene);
                         });

}  // namespace
}  // namespace vtr

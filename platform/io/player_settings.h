#pragma once
// The player's own set-up of screen, sound and controls, kept in the settings store under one key
// per value (the table in player_settings.cpp). Load reads every key with its default and its
// range: a key that is missing takes the default silently; a value of the wrong type or out of its
// range (a hand-edited file) takes the default with one warning naming the key, and the other
// values are kept. Command-line overrides (Settings::SetOverride) are read like stored values, and
// SaveChanges writes only the values the player changed since LOADED, so an override of this run
// is never written back.

#include <string_view>

namespace vtr {

struct PlayerSettings {
    // Screen: the window size in pixels, borderless full screen at the desktop's size, vsync, and
    // a cap on the frame rate for when vsync does not pace frames (0 = no cap).
    int screenWidth = 960;
    int screenHeight = 640;
    bool fullscreen = false;
    bool vsync = true;
    int frameRateCap = 0;
    // Sound: each channel's volume 0..1; the master volume scales them all.
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    float engineVolume = 1.0f;
    // The size of both race HUDs, as a factor of the layout's own scale.
    float hudScale = 1.0f;
    // Steering per device: sensitivity is a factor on the steering's response (keys: how fast the
    // steering ramps; pad stick: the stick's throw), the dead zone the share of the stick's or the
    // tilt's travel that reads 0.
    float keyboardSteerSensitivity = 1.0f;
    float padSteerSensitivity = 1.0f;
    float padDeadZone = 0.15f;
    float tiltSteerSensitivity = 1.0f;
    float tiltDeadZone = 0.0f;
    // Tilt steering: the phone's angle that steers straight, and the tilt either side of it that
    // steers fully, in degrees.
    float tiltNeutralAngle = 0.0f;
    float tiltRange = 45.0f;
    // The touch layout mirrored left to right.
    bool mirrorTouchLayout = false;

    // The values in the open settings store (with this run's overrides), clamped as described above.
    static PlayerSettings Load();
    // Writes every value that differs from LOADED into the store and saves it; false (with the
    // store's warning) when the file could not be written.
    bool SaveChanges(const PlayerSettings& loaded) const;
    // Puts every key back to its default (the keys are removed from the store) and saves.
    static void ResetToDefaults();

    // The settings in force in this run: loaded at start-up, changed by the settings screen.
    static PlayerSettings& Current();

    bool operator==(const PlayerSettings&) const = default;
};

// The store keys, for the command line's overrides.
namespace PlayerSettingKeys {
inline constexpr std::string_view ScreenWidth = "ScreenWidth";
inline constexpr std::string_view ScreenHeight = "ScreenHeight";
inline constexpr std::string_view Fullscreen = "Fullscreen";
inline constexpr std::string_view Vsync = "Vsync";
}  // namespace PlayerSettingKeys

}  // namespace vtr

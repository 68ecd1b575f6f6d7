/*
 * Moves the player's settings between the PlayerSettings struct and the Settings store, driven by
 * one table that ties each key to a member and a range. Load starts from the struct's defaults and
 * lets each table entry replace its member if the stored value is acceptable. SaveChanges walks
 * the same table and writes the members that differ from an earlier copy. A new setting therefore
 * needs a member with a default and a table entry, and no further code here.
 */
#include "platform/io/player_settings.h"

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/io/settings.h"

namespace vtr {
namespace {

// One stored value: its key, the member it fills and its range. Flags are stored as ints 0 and 1.
struct Entry {
    std::string_view key;
    // The pointer's type selects the branch taken in LoadEntry and SaveChanges: float members are
    // stored as floats, int and bool members as ints.
    std::variant<int PlayerSettings::*, float PlayerSettings::*, bool PlayerSettings::*> member;
    float min;
    float max;
};

using P = PlayerSettings;
constexpr std::array kEntries{
    Entry{PlayerSettingKeys::ScreenWidth, &P::screenWidth, 64, 16384},
    Entry{PlayerSettingKeys::ScreenHeight, &P::screenHeight, 64, 16384},
    Entry{PlayerSettingKeys::Fullscreen, &P::fullscreen, 0, 1},
    Entry{PlayerSettingKeys::Vsync, &P::vsync, 0, 1},
    Entry{"FrameRateCap", &P::frameRateCap, 0, 1000},
    Entry{"MasterVolume", &P::masterVolume, 0, 1},
    Entry{"MusicVolume", &P::musicVolume, 0, 1},
    Entry{"EffectsVolume", &P::effectsVolume, 0, 1},
    Entry{"EngineVolume", &P::engineVolume, 0, 1},
    Entry{"HudScale", &P::hudScale, 0.5f, 2},
    Entry{"KeyboardSteerSensitivity", &P::keyboardSteerSensitivity, 0.25f, 4},
    Entry{"PadSteerSensitivity", &P::padSteerSensitivity, 0.25f, 4},
    Entry{"PadDeadZone", &P::padDeadZone, 0, 0.9f},
    Entry{"TiltSteerSensitivity", &P::tiltSteerSensitivity, 0.25f, 4},
    Entry{"TiltDeadZone", &P::tiltDeadZone, 0, 0.9f},
    Entry{"TiltNeutralAngle", &P::tiltNeutralAngle, -60, 60},
    Entry{"TiltRange", &P::tiltRange, 10, 90},
    Entry{"MirrorTouchLayout", &P::mirrorTouchLayout, 0, 1},
};

void WarnBad(const Entry& entry, const std::string& found, const std::string& fallback) {
    Log::Warning("Settings: \"" + std::string(entry.key) + "\" is " + found + ", not a value from " +
                 FloatText(entry.min) + " to " + FloatText(entry.max) + "; it takes its default " + fallback);
}

// Reads ENTRY into SETTINGS; a value missing leaves the default, a bad one too, with one warning.
void LoadEntry(const Entry& entry, PlayerSettings& settings) {
    // Checked first because the getters return their default both for a missing key and for an
    // unreadable value, and only the second deserves a warning.
    if (!Settings::HasKey(entry.key)) return;
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(settings.*member)>;
            // Still holds the struct's default at this point, which is why the warnings below can
            // print it as the fallback.
            T& value = settings.*member;
            if constexpr (std::is_same_v<T, float>) {
                // NaN marks "no float here". For a HudScale stored as the int 1, GetFloat gives
                // NaN, GetInt gives 1, and the value read becomes 1.0.
                float read = Settings::GetFloat(entry.key, std::numeric_limits<float>::quiet_NaN());
                // A whole number typed into the file for a fractional value means that number.
                if (const int whole = Settings::GetInt(entry.key, INT_MIN);
                    std::isnan(read) && whole != INT_MIN)
                    read = static_cast<float>(whole);
                if (std::isnan(read)) {
                    WarnBad(entry, "not a number", FloatText(value));
                } else if (read < entry.min || read > entry.max) {
                    WarnBad(entry, FloatText(read), FloatText(value));
                } else {
                    value = read;
                }
            } else {
                // INT_MIN can serve as the mark for an unreadable value because it lies below the
                // range of each int and bool entry in the table.
                const int read = Settings::GetInt(entry.key, INT_MIN);
                if (read == INT_MIN) {
                    WarnBad(entry, "not a whole number", std::to_string(static_cast<int>(value)));
                } else if (static_cast<float>(read) < entry.min || static_cast<float>(read) > entry.max) {
                    WarnBad(entry, std::to_string(read), std::to_string(static_cast<int>(value)));
                } else {
                    // For a flag the range check has left just 0 and 1, so the cast to bool loses
                    // nothing.
                    value = static_cast<T>(read);
                }
            }
        },
        entry.member);
}

}  // namespace

PlayerSettings PlayerSettings::Load() {
    PlayerSettings settings;
    for (const Entry& entry : kEntries) LoadEntry(entry, settings);
    return settings;
}

bool PlayerSettings::SaveChanges(const PlayerSettings& loaded) const {
    bool changed = false;
    for (const Entry& entry : kEntries) {
        std::visit(
            [&](auto member) {
                // Compares with the copy taken at loading, not with the store: with a stored width
                // of 960 and an override of 1280, both sides hold 1280 and the 960 stays in the
                // file.
                if (this->*member == loaded.*member) return;
                changed = true;
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(this->*member)>, float>) {
                    Settings::SetFloat(entry.key, this->*member);
                } else {
                    Settings::SetInt(entry.key, static_cast<int>(this->*member));
                }
            },
            entry.member);
    }
    return !changed || Settings::Save();
}

void PlayerSettings::ResetToDefaults() {
    // Removes stored values alone: the struct returned by Current() is not touched, and an
    // override of this run is still read by the next Load.
    for (const Entry& entry : kEntries) Settings::DeleteKey(entry.key);
    Settings::Save();
}

PlayerSettings& PlayerSettings::Current() {
    // Starts with the struct's defaults; stored values get here when a caller assigns the result
    // of Load.
    static PlayerSettings current;
    return current;
}

}  // namespace vtr

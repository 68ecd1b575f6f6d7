#pragma once
// Puts the player's settings into force in the running engine: the window's size, full screen and
// vsync (when there is a window), the frame-rate cap, the volume of each audio channel, and the
// steering axis's sensitivity and dead zone per device. The HUD scale, the tilt and the touch
// layout's mirror are read from PlayerSettings::Current() by the components they change.

#include <string_view>

namespace vtr {

class Engine;
struct PlayerSettings;

// The input map's steering axis, which the player's controllers read.
inline constexpr std::string_view kSteeringAxis = "Horizontal";

// Everything but the window's size and full screen.
void ApplyPlayerSettings(const PlayerSettings& settings, Engine& engine);
// Lays the player's stored bindings (the settings store's kBindingsKey) over the project's input
// map; a stored text that does not fit the map leaves the project's bindings, with one warning.
void ApplyStoredBindings();
// The window's size and full screen (a change the settings screen asks the player to keep).
void ApplyScreenSettings(const PlayerSettings& settings);

}  // namespace vtr

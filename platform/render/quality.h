#pragma once
// Quality levels: named by index from the project settings ("Good" 0, "Beautiful" 1 by default),
// switchable at run time. The level survives scene loads. The sun's shadow is drawn from level 1 up.

#include <string>
#include <string_view>
#include <vector>

namespace vtr::Quality {

inline constexpr int kShadowsFromLevel = 1;

int Level();
// Clamped to 0 .. LevelCount() − 1.
void SetLevel(int level);
void Increase();
void Decrease();
int LevelCount();
// The level's name, or "" for a level with none.
std::string_view LevelName(int level);
// Replaces the names (at least one level remains: an empty list keeps "Good", "Beautiful") and
// clamps the current level.
void SetLevelNames(std::vector<std::string> names);
bool ShadowsEnabled();

}  // namespace vtr::Quality

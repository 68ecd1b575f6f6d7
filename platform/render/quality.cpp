/*
 * Holds one process-wide level as an index into a list of names that is never empty; changes of
 * level or names end in SetLevel, which keeps the index in range.
 */
#include "platform/render/quality.h"

#include <algorithm>

namespace vtr::Quality {
namespace {

struct State {
    std::vector<std::string> names{"Good", "Beautiful"};
    int level = 1;
};

State& S() {
    // Built on the first call, so static initialisers elsewhere can use it.
    static State state;
    return state;
}

}  // namespace

int Level() {
    return S().level;
}

void SetLevel(int level) {
    S().level = std::clamp(level, 0, LevelCount() - 1);
}
void Increase() {
    SetLevel(Level() + 1);
}
void Decrease() {
    SetLevel(Level() - 1);
}
int LevelCount() {
    return static_cast<int>(S().names.size());
}

std::string_view LevelName(int level) {
    if (level < 0 || level >= LevelCount()) return {};
    return S().names[static_cast<size_t>(level)];
}

void SetLevelNames(std::vector<std::string> names) {
    if (names.empty()) names = {"Good", "Beautiful"};
    S().names = std::move(names);
    // Clamps again against the new list: level 3 with two names becomes 1.
    SetLevel(Level());
}

bool ShadowsEnabled() {
    return Level() >= kShadowsFromLevel;
}

}  // namespace vtr::Quality

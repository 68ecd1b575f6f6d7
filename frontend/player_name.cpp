/*
 * Cleans the stored player name to one line and falls back to the default name when nothing but
 * blanks is left.
 */
#include "frontend/player_name.h"

#include "platform/base/text.h"
#include "platform/io/settings.h"

namespace vtr {

bool IsNameAcceptable(std::string_view name) {
    return !TrimBlanks(name).empty();
}

std::string OneLineName(std::string_view name) {
    std::string line;
    line.reserve(name.size());
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) line.push_back(c);
    }
    return line;
}

std::string PlayerRacerName() {
    // Cleaning comes before the test, so a name made only of line breaks ends up empty and gives
    // the default.
    std::string stored = OneLineName(Settings::GetString(kPlayerNameKey));
    return IsNameAcceptable(stored) ? stored : std::string(kDefaultPlayerName);
}

}  // namespace vtr

#pragma once
// The rules of the player's name as the name entry takes it and the race shows it.

#include <string>
#include <string_view>

namespace vtr {

// The settings key of the player's name.
inline constexpr std::string_view kPlayerNameKey = "KelvaneUserName";
// The racer name of a player who never entered one.
inline constexpr std::string_view kDefaultPlayerName = "Player";

// A name is accepted when something other than blanks is left after trimming them.
bool IsNameAcceptable(std::string_view name);
// NAME as one line: line breaks and other control characters removed, blanks kept.
std::string OneLineName(std::string_view name);
// The stored name when it is acceptable, else kDefaultPlayerName.
std::string PlayerRacerName();

}  // namespace vtr

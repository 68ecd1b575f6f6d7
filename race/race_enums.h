#pragma once
// The race settings' enumerations. Scene files name the members; RaceTypeEnum's member name also
// travels as text to the HUD when the race ends, so the names are part of the HUD contract. Only
// RaceTypeEnum has a member 0: a stored 0 in the others matches no member and takes each user's
// "other value" path.

#include <cstdint>
#include <string_view>

#include "platform/core/fields.h"

namespace vtr {

enum class RaceTypeEnum : int32_t {
    Sprint = 0,
    Circuit = 10,
    TimeAttack = 30,
    LapKnockout = 40,
    Speedtrap = 60,
};

// Ranking key of speed-trap races.
enum class eSpeedTrapMode : int32_t {
    HighestTotalSpeed = 1,  // by the sum of checkpoint speeds
    HighestSpeed = 2,       // by the highest checkpoint speed
};

// How a computer car's template is picked.
enum class eAISpawnOrder : int32_t {
    Random = 1,
    Order = 2,
};

// Random picking with (Random) or without (OneTimeEach) repetition.
enum class eAISpawnMode : int32_t {
    Random = 1,
    OneTimeEach = 2,
};

enum class eAINamingMode : int32_t {
    Random = 1,
    Order = 2,
    FromRacerRegister = 3,
};

// Only selects the checkpoint's icon in the debug overlay.
enum class eCheckpointItemType : int32_t {
    Checkpoint = 1,
    Sector = 2,
    SpeedTrap = 3,
};

// The member name of a race type ("TimeAttack"), or "" for a value outside the enumeration.
std::string_view RaceTypeName(RaceTypeEnum type);

}  // namespace vtr

VTR_ENUM(vtr::RaceTypeEnum, Sprint, Circuit, TimeAttack, LapKnockout, Speedtrap);
VTR_ENUM(vtr::eSpeedTrapMode, HighestTotalSpeed, HighestSpeed);
VTR_ENUM(vtr::eAISpawnOrder, Random, Order);
VTR_ENUM(vtr::eAISpawnMode, Random, OneTimeEach);
VTR_ENUM(vtr::eAINamingMode, Random, Order, FromRacerRegister);
VTR_ENUM(vtr::eCheckpointItemType, Checkpoint, Sector, SpeedTrap);

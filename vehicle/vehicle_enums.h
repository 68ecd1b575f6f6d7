#pragma once
// The car's enumerations, stored as 32-bit integers; scene files name the members.

#include <cstdint>

#include "platform/core/fields.h"

namespace vtr {

// Which wheels the set-up marks as driven.
enum class DriveEnum : int32_t {
    FWD = 0,      // front wheels
    RWD = 1,      // rear wheels
    AWD = 2,      // front and rear wheels
    Trailer = 3,  // none
};

// Where a wheel sits; decides which tuning values the set-up pushes into it.
enum class WheelLocationEnum : int32_t {
    Front = 0,
    Rear = 1,
    Trailer = 2,  // keeps its own values
};

}  // namespace vtr

VTR_ENUM(vtr::DriveEnum, FWD, RWD, AWD, Trailer);
VTR_ENUM(vtr::WheelLocationEnum, Front, Rear, Trailer);

/*
 * Turns a race type into its member name through the enumeration's trait table.
 */
#include "race/race_enums.h"

namespace vtr {

std::string_view RaceTypeName(RaceTypeEnum type) {
    return EnumTraits<RaceTypeEnum>::info.NameOf(static_cast<int64_t>(type));
}

}  // namespace vtr

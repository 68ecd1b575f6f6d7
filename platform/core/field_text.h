#pragma once
// A field's value as text, in the scene-file form (0.5, true, [0.0,1.0,0.0], "Track/Waypoints",
// ["templates/car_blue"]), whole however long, appended to a string the caller keeps: once the
// string has grown to fit, formatting the same field again allocates nothing, so the inspector can
// show live values every frame. Texts and names are quoted inside lists and data blocks; the value
// itself is quoted only when QUOTETOP is set.

#include <string>

#include "platform/core/fields.h"

namespace vtr {

void AppendFieldText(const FieldRef& field, std::string& out, bool quoteTop);

}  // namespace vtr

/*
 * Lists an on-board camera point's settings under text names, so that a field visitor can reach
 * them.
 */
#include "presentation/vtr_camera_position_helper.h"

#include "platform/core/fields.h"

namespace vtr {

VTR_COMPONENT(Vtr_CameraPositionHelper);

void Vtr_CameraPositionHelper::Fields(FieldVisitor& f) {
    f("FieldOfValue", FieldOfValue);
    f("BackCamera", BackCamera);
    f("AllowLookSides", AllowLookSides);
}

}  // namespace vtr

#include "vehicle/skidmarks.h"

namespace vtr {

// The ring of mark sections and its mesh come with the skid-mark and surface-effects work; until
// then no section is added.
int VtrCar_Skidmarks::AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int lastIndex) {
    (void)pos;
    (void)normal;
    (void)intensity;
    (void)lastIndex;
    return -1;
}

VTR_COMPONENT(VtrCar_Skidmarks);

}  // namespace vtr

#include "vehicle/earth_fx.h"

namespace vtr {

// The effect records and the surface lookup come with the skid-mark and surface-effects work;
// until then a wheel keeps its defined grips and no drag or sound.
void EarthFX::ApplySurfaceEffects(VtrCar_Wheel& wheel, const RaycastHit& hit) {
    (void)wheel;
    (void)hit;
}

VTR_COMPONENT(EarthFX);

}  // namespace vtr

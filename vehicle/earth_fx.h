#pragma once
// The per-track table of surface effects (skid marks, smoke, dust, splatter, sounds, drag and grip
// loss by ground texture) on the object "_EarthFX". Wheels of a car with UseEarthFX hand it their
// ground contact every physics step; the table comes with the skid-mark and surface-effects work.

#include "platform/core/component.h"

namespace vtr {

class VtrCar_Wheel;
struct RaycastHit;

class EarthFX : public Component {
public:
    // Applies the records of the surface under HIT to WHEEL (its marks, grip, drag and sounds).
    void ApplySurfaceEffects(VtrCar_Wheel& wheel, const RaycastHit& hit);
};

}  // namespace vtr

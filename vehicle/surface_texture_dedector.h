#pragma once
// Which painted layer of a terrain dominates at a world position, read from the terrain's alpha
// map: the texel under the position (the terrain's corner is its node's position; its rotation and
// scale are not applied). Keeps its weights between calls, so a physics step allocates nothing.

#include <vector>

#include "platform/math/vector3.h"

namespace vtr {

class Terrain;

class SurfaceTextureDedector {
public:
    SurfaceTextureDedector();

    // The weight of every layer of TERRAIN at WORLDPOS. Empty outside the terrain's rectangle and on
    // a terrain of size 0, without an alpha map or without layers. Positions on the far edge read
    // the last texel.
    const std::vector<float>& GetTextureMix(const Terrain& terrain, const Vector3& worldPos);
    // The index of the heaviest layer at WORLDPOS (ties go to the lower index; all zero gives 0),
    // or −1 where GetTextureMix is empty: there is no texture there.
    int GetMainTexture(const Terrain& terrain, const Vector3& worldPos);

private:
    std::vector<float> weights_;
};

}  // namespace vtr

#include "vehicle/surface_texture_dedector.h"

#include <algorithm>
#include <cmath>

#include "platform/render/terrain.h"

namespace vtr {

namespace {

// The texel along one axis of COUNT texels for a position at FRACTION of the terrain's size, or −1
// outside it. The far edge (fraction 1) belongs to the last texel.
int Texel(float fraction, int count) {
    if (!(fraction >= 0.0f && fraction <= 1.0f)) return -1;
    return std::min(static_cast<int>(fraction * static_cast<float>(count)), count - 1);
}

// Room for the weights of this many layers from the start (the renderer draws up to four).
constexpr size_t kLayerRoom = 8;

}  // namespace

SurfaceTextureDedector::SurfaceTextureDedector() {
    weights_.reserve(kLayerRoom);
}

const std::vector<float>& SurfaceTextureDedector::GetTextureMix(const Terrain& terrain,
                                                                const Vector3& worldPos) {
    weights_.clear();
    const Vector3 size = terrain.Size();
    const int width = terrain.AlphamapWidth();
    const int height = terrain.AlphamapHeight();
    if (!(size.x > 0.0f && size.z > 0.0f) || width <= 0 || height <= 0 || terrain.AlphamapLayers() <= 0) {
        return weights_;
    }
    const Vector3 corner = terrain.Position();
    const int x = Texel((worldPos.x - corner.x) / size.x, width);
    const int z = Texel((worldPos.z - corner.z) / size.z, height);
    if (x < 0 || z < 0) return weights_;
    terrain.GetAlphamap(x, z, weights_);
    return weights_;
}

int SurfaceTextureDedector::GetMainTexture(const Terrain& terrain, const Vector3& worldPos) {
    const std::vector<float>& mix = GetTextureMix(terrain, worldPos);
    if (mix.empty()) return -1;
    int best = 0;
    for (size_t i = 1; i < mix.size(); ++i) {
        if (mix[i] > mix[static_cast<size_t>(best)]) best = static_cast<int>(i);
    }
    return best;
}

}  // namespace vtr

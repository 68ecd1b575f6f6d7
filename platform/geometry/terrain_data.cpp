/*
 * Stores a terrain's height grid and layer weights and turns positions or texels into heights and
 * shares. The array setters check the length against the given dimensions, then either replace the
 * dimensions and data together or log a warning and keep the old ones; the readers rely on that
 * and only clamp their indices. HeightAt reads its four corners through HeightSample, and
 * SetAlphamap hands its rounded weights to SetAlphamapBytes, which stores them.
 */
#include "platform/geometry/terrain_data.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"

namespace vtr {

void TerrainData::SetHeights(int resolution, std::vector<float> heights) {
    if (resolution < 2 ||
        heights.size() != static_cast<size_t>(resolution) * static_cast<size_t>(resolution)) {
        Log::Warning("Terrain \"" + name_ +
                     "\": a height grid needs resolution × resolution samples and a "
                     "resolution of at least 2; the heights were not changed");
        return;
    }
    heightResolution_ = resolution;
    heights_ = std::move(heights);
}

float TerrainData::HeightSample(int x, int z) const {
    if (heightResolution_ < 2) return 0.0f;
    // Clamping repeats the edge samples outward: with resolution 5, x = 7 reads column 4. The
    // result is the raw sample, not yet scaled by the size.
    x = std::clamp(x, 0, heightResolution_ - 1);
    z = std::clamp(z, 0, heightResolution_ - 1);
    return heights_[static_cast<size_t>(z) * static_cast<size_t>(heightResolution_) + static_cast<size_t>(x)];
}

float TerrainData::HeightAt(float x, float z) const {
    // Written as !(size > 0) so that a NaN size is caught too, before the divisions below.
    if (heightResolution_ < 2 || !(size_.x > 0.0f) || !(size_.z > 0.0f)) return 0.0f;
    const float cells = static_cast<float>(heightResolution_ - 1);
    // Grid coordinates, clamped to the terrain so positions outside read the nearest edge.
    const float gx = std::clamp(x / size_.x, 0.0f, 1.0f) * cells;
    const float gz = std::clamp(z / size_.z, 0.0f, 1.0f) * cells;
    // The cell starts at most one short of the last sample, so x0 + 1 exists. With resolution 5
    // and size 100, x = 30 gives gx = 1.2, cell 1, fx = 0.2; x = 100 gives gx = 4, cell 3, fx = 1,
    // exactly the last sample.
    const int x0 = std::min(static_cast<int>(gx), heightResolution_ - 2);
    const int z0 = std::min(static_cast<int>(gz), heightResolution_ - 2);
    const float fx = gx - static_cast<float>(x0);
    const float fz = gz - static_cast<float>(z0);
    const float h00 = HeightSample(x0, z0);
    const float h10 = HeightSample(x0 + 1, z0);
    const float h01 = HeightSample(x0, z0 + 1);
    const float h11 = HeightSample(x0 + 1, z0 + 1);
    const float near = h00 + (h10 - h00) * fx;
    const float far = h01 + (h11 - h01) * fx;
    return (near + (far - near) * fz) * size_.y;
}

void TerrainData::SetAlphamap(int width, int height, int layers, const std::vector<float>& weights) {
    std::vector<uint8_t> bytes(weights.size());
    for (size_t i = 0; i < weights.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::lround(std::clamp(weights[i], 0.0f, 1.0f) * 255.0f));
    SetAlphamapBytes(width, height, layers, std::move(bytes));
}

void TerrainData::SetAlphamapBytes(int width, int height, int layers, std::vector<uint8_t> bytes) {
    // Negative dimensions count as 0 here, since converting them to size_t would give huge values.
    // A zero dimension with no bytes would match this product, so the test below also asks for at
    // least 1 of each.
    const size_t expected = static_cast<size_t>(std::max(width, 0)) *
                            static_cast<size_t>(std::max(height, 0)) *
                            static_cast<size_t>(std::max(layers, 0));
    if (width < 1 || height < 1 || layers < 1 || bytes.size() != expected) {
        Log::Warning("Terrain \"" + name_ +
                     "\": an alpha map needs width × height × layers weights; "
                     "the alpha map was not changed");
        return;
    }
    alphaWidth_ = width;
    alphaHeight_ = height;
    alphaLayers_ = layers;
    alphaBytes_ = std::move(bytes);
}

void TerrainData::GetAlphamap(int x, int z, std::vector<float>& weights) const {
    weights.clear();
    if (alphaLayers_ == 0) return;
    x = std::clamp(x, 0, alphaWidth_ - 1);
    z = std::clamp(z, 0, alphaHeight_ - 1);
    const uint8_t* texel =
        &alphaBytes_[(static_cast<size_t>(z) * static_cast<size_t>(alphaWidth_) + static_cast<size_t>(x)) *
                     static_cast<size_t>(alphaLayers_)];
    // Dividing by the sum makes the shares add up to 1 whatever the bytes add up to: 100, 50, 50
    // gives 0.5, 0.25, 0.25.
    unsigned total = 0;
    for (int layer = 0; layer < alphaLayers_; ++layer) total += texel[layer];
    for (int layer = 0; layer < alphaLayers_; ++layer) {
        weights.push_back(total == 0 ? (layer == 0 ? 1.0f : 0.0f)
                                     : static_cast<float>(texel[layer]) / static_cast<float>(total));
    }
}

}  // namespace vtr

#pragma once
// A terrain's data: a regular height grid over a rectangle of the XZ plane, and painted texture
// layers as per-texel weights (the alpha map). The renderer draws it, the physics layer builds a
// height-field collider from it, and surface detection reads the layer weights at a position.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/math/vector3.h"

namespace vtr {

class TerrainData {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Size in metres: x and z span the grid, y is the height of a sample of 1.
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& size) { size_ = size; }

    // RESOLUTION × RESOLUTION samples, row-major with x fastest, each 0..1.
    int HeightResolution() const { return heightResolution_; }
    void SetHeights(int resolution, std::vector<float> heights);
    float HeightSample(int x, int z) const;
    // World-space height offset (from the terrain's origin) at local (x, z) metres, bilinear.
    float HeightAt(float x, float z) const;
    const std::vector<float>& Heights() const { return heights_; }

    // Alpha map: WIDTH × HEIGHT texels, LAYERS weights each, kept in 8 bits per layer as the
    // terrain file stores them (a track's map is 4.4 MB instead of 18 MB of floats). A texel's
    // weights are its bytes' shares of their sum; a texel of zeros is all first layer.
    int AlphamapWidth() const { return alphaWidth_; }
    int AlphamapHeight() const { return alphaHeight_; }
    int AlphamapLayers() const { return alphaLayers_; }
    // WEIGHTS 0..1, rounded to 1/255.
    void SetAlphamap(int width, int height, int layers, const std::vector<float>& weights);
    void SetAlphamapBytes(int width, int height, int layers, std::vector<uint8_t> bytes);
    // The weights (summing to 1) at integer texel (x, z), x along world X and z along world Z;
    // clamped to the map.
    void GetAlphamap(int x, int z, std::vector<float>& weights) const;
    // Names of the textures painted by each layer.
    const std::vector<std::string>& LayerTextures() const { return layerTextures_; }
    void SetLayerTextures(std::vector<std::string> names) { layerTextures_ = std::move(names); }

private:
    std::string name_;
    Vector3 size_{100.0f, 10.0f, 100.0f};
    int heightResolution_ = 0;
    std::vector<float> heights_;
    int alphaWidth_ = 0;
    int alphaHeight_ = 0;
    int alphaLayers_ = 0;
    std::vector<uint8_t> alphaBytes_;
    std::vector<std::string> layerTextures_;
};

template <>
struct AssetTraits<TerrainData> {
    static constexpr std::string_view kind = "TerrainData";
};

}  // namespace vtr

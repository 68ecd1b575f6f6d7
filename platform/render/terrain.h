#pragma once
// A terrain in the scene: draws a TerrainData (its height grid as a mesh, its painted layers blended
// by the alpha map, up to 4 layers) with its corner at the node's position, and answers where the
// car's wheels ask which layer they stand on. The node's rotation and scale are not applied.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/geometry/mesh.h"
#include "platform/geometry/terrain_data.h"
#include "platform/math/vector3.h"

namespace vtr {

class Texture;

inline constexpr int kMaxTerrainLayers = 4;

class Terrain : public Component {
public:
    Terrain();
    ~Terrain() override;

    std::shared_ptr<TerrainData> terrainData;
    int meshResolution = 128;     // at most this many grid cells per side are drawn
    float layerTileSize = 10.0f;  // metres of ground per repeat of a layer texture
    bool castShadows = false;

    void Fields(FieldVisitor& fields) override;

    // The first enabled terrain on an active object, or nullptr.
    static Terrain* Active();
    static const std::vector<Terrain*>& All();

    const TerrainData* Data() const { return terrainData.get(); }
    void SetTerrainData(std::shared_ptr<TerrainData> data);
    // Call after changing the data's heights or alpha map, so the drawn mesh and layers follow.
    void Refresh() { ++revision_; }

    const std::string& Name() const;  // the object's name
    Vector3 Position() const;         // the node's world position: the terrain's corner
    Vector3 Size() const;
    int AlphamapWidth() const;
    int AlphamapHeight() const;
    int AlphamapLayers() const;
    // One weight per layer at the integer texel (x along world X, z along world Z), clamped to the map.
    void GetAlphamap(int x, int z, std::vector<float>& weights) const;
    std::vector<float> GetAlphamap(int x, int z) const;
    // The texture painted by layer I (nullptr when there is no such layer).
    std::shared_ptr<Texture> LayerTexture(int index) const;

    // What the renderer draws, rebuilt after SetTerrainData or Refresh: the height grid in the
    // terrain's own space (corner at the origin) and the first four layer weights as RGBA.
    const std::shared_ptr<Mesh>& RenderMesh();
    const std::shared_ptr<Texture>& SplatTexture();

private:
    void Rebuild();

    std::shared_ptr<Mesh> renderMesh_;
    std::shared_ptr<Texture> splat_;
    unsigned revision_ = 1;
    unsigned builtRevision_ = 0;
};

}  // namespace vtr

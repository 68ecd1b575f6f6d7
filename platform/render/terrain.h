#pragma once
// A terrain in the scene: draws a TerrainData (its height grid as square chunks of mesh, each culled
// on its own, its painted layers blended by the alpha map, up to 4 layers) with its corner at the
// node's position, and answers where the car's wheels ask which layer they stand on. The node's
// rotation and scale are not applied.

#include <array>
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
inline constexpr int kTerrainLods = 3;  // levels of detail: all drawn vertices, every 2nd, every 4th

// One square piece of the drawn grid, culled as a whole, at each level of detail.
struct TerrainChunk {
    std::array<std::shared_ptr<Mesh>, kTerrainLods> lods;
    Bounds bounds;  // of the full level, in the terrain's own space
    // Per level, the largest height difference (m) between it and the full level at a full level's
    // vertex: 0 where the ground is flat or evenly sloped, so a coarser level looks the same.
    std::array<float, kTerrainLods> lodError{};
    // The one layer painted anywhere the chunk reads the alpha map, or -1 where layers mix: such a
    // chunk draws with that layer alone, without the alpha map.
    int soleLayer = -1;
};

class Terrain : public Component {
public:
    Terrain();
    ~Terrain() override;

    std::shared_ptr<TerrainData> terrainData;
    int meshResolution = 128;  // at most this many grid cells per side are drawn
    int chunkCells = 64;       // drawn cells per side of one chunk (one draw, culled as a whole)
    // Metres from the eye to a chunk beyond which it draws every 2nd vertex, and beyond twice that
    // every 4th; 0 draws everything in full. Far away a cell then spans 2 or 4 drawn cells, whose
    // heights the coarser surface interpolates.
    float lodDistance = 0.0f;
    float lodSkirt = 2.0f;        // m a chunk's edge skirt hangs down, hiding slits between levels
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
    // The same, held by the terrain from its last rebuild, for drawing (no look-up per frame).
    const Texture* DrawnLayer(int index) const;

    // What the renderer draws, rebuilt after SetTerrainData or Refresh: the height grid in the
    // terrain's own space (corner at the origin), in chunks of chunkCells × chunkCells drawn cells
    // whose edges share their vertices' positions and normals, so no seam shows; and the first
    // four layer weights as RGBA.
    const std::vector<TerrainChunk>& RenderChunks();
    // The level of detail for a chunk DISTANCE metres from the eye.
    int LodFor(float distance) const;
    // The same for CHUNK, or a coarser level whose height error stays below two pixels or so there.
    int LodFor(const TerrainChunk& chunk, float distance) const;
    const std::shared_ptr<Texture>& SplatTexture();
    // The layers blended by the alpha map, each as its mean colour, one texel per alpha-map texel:
    // what chunks beyond lodDistance draw with, since there a layer's tiles shrink to a few pixels
    // and one fetch stands in for the alpha map's and every layer's.
    const std::shared_ptr<Texture>& BakedColorTexture();

private:
    void Rebuild();

    std::vector<TerrainChunk> chunks_;
    std::shared_ptr<Texture> splat_;
    std::shared_ptr<Texture> baked_;
    std::vector<std::shared_ptr<Texture>> layers_;
    unsigned revision_ = 1;
    unsigned builtRevision_ = 0;
};

}  // namespace vtr

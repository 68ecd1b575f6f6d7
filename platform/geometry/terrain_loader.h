#pragma once
// The TerrainData asset loader: what a terrainData field's resource name means in scene files.
// "terrains/demo_circuit" reads the header resources/terrains/demo_circuit.json and the two PNG
// images it names (docs/scene-format.md, "Terrain files"):
//
//   {"terrain": 1, "size": [1200, 30, 1100], "heightResolution": 301,
//    "heights": "terrains/demo_circuit_heights",
//    "alphamapWidth": 1200, "alphamapHeight": 1100, "alphamap": "terrains/demo_circuit_alphamap",
//    "layers": ["textures/track/asphalt", "textures/track/grass", "textures/track/dirt"]}
//
// heights: a 16-bit greyscale PNG of heightResolution × heightResolution samples, 0..65535 for
// 0..size.y metres. alphamap: an 8-bit RGB or RGBA PNG of alphamapWidth × alphamapHeight texels,
// channel I (red, green, blue, alpha) the weight of layer I. In both images the top row is the
// terrain's far edge (largest z) and the left column its x = 0 edge, so they read like a map.
// Every size is checked against the header before an image is decoded.
//
// Terrains are shared by name while in use: a Terrain and a TerrainCollider naming the same
// resource hold the same data.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry/terrain_data.h"

namespace vtr::TerrainLoader {

inline constexpr int kFormatVersion = 1;
inline constexpr int kMaxHeightResolution = 4097;  // samples per side
inline constexpr int kMaxAlphamapSide = 4096;      // texels per side
inline constexpr float kMaxExtent = 100000.0f;     // metres, any axis of size

// Registers the loader with AssetLoaders (done once at start-up; calling again is harmless).
void Register();

// The terrain NAME, or nullptr with AssetLoaders::LastError() saying why in one line that names
// the file ("terrains/x.json: /heightResolution: expected ..."). Logs nothing itself: the scene
// loader reports the failed field.
std::shared_ptr<TerrainData> Load(std::string_view name);

// The bytes of the image resource NAME (without extension), or nothing when it does not exist.
using ReadImage = std::function<std::optional<std::string>(std::string_view name)>;

// Builds the terrain NAME from its header text; SHOWN names the header in messages. nullptr with
// ERROR set on bad input.
std::shared_ptr<TerrainData> Parse(std::string_view header, std::string_view name, std::string_view shown,
                                   const ReadImage& readImage, std::string& error);

}  // namespace vtr::TerrainLoader

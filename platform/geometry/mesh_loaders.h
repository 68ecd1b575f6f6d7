#pragma once
// The Mesh asset loader: what a mesh field's resource name means in scene files.
//   "primitive:box", "primitive:sphere", "primitive:cylinder", "primitive:capsule",
//   "primitive:plane", "primitive:quad"   the shapes of primitives.h at their default sizes
//   any other name                        a Wavefront OBJ resource ("models/cone" finds
//                                         resources/models/cone.obj)
// Meshes are shared by name while in use: every filter naming "primitive:box" draws the same mesh.
// An OBJ file is read in our left-handed frame by mirroring z and turning the faces' corner order
// (files are right-handed with counter-clockwise faces); polygons are split into fans, and missing
// normals are computed.

#include <memory>
#include <string>
#include <string_view>

#include "platform/geometry/mesh.h"

namespace vtr::MeshLoaders {

// Registers the loader with AssetLoaders (done once at start-up; calling again is harmless).
void Register();
// The mesh named NAME, or nullptr when there is no such primitive or file, or the file does not
// parse; AssetLoaders::LastError() then says why in one line naming the file (the scene loader
// puts it into its error line, so nothing is logged here).
std::shared_ptr<Mesh> Load(std::string_view name);
// Parses OBJ text into a mesh named SOURCENAME; nullptr on bad input, with ERROR saying what and
// on which line ("line 3: a vertex needs three numbers").
std::shared_ptr<Mesh> ParseObj(std::string_view text, std::string_view sourceName, std::string& error);

}  // namespace vtr::MeshLoaders

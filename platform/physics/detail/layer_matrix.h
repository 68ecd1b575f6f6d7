#pragma once
// The process-wide 32 × 32 layer collision switches. They survive scene loads; every physics
// world compares Version() once per step and re-filters the pairs of the layers that changed.

#include <cstdint>

namespace vtr {
class ProjectSettings;
}

namespace vtr::detail::LayerMatrix {

// Bit b of the row of layer a is set when layers a and b collide.
uint32_t Row(int layer);
bool Collide(int a, int b);
void Set(int a, int b, bool collide);
// True when some layer of A collides with some layer of B (bit sets of layers).
bool AnyCollide(uint32_t layersA, uint32_t layersB);
// Grows on every change.
uint64_t Version();
// Takes the project's default switches and its "Ignore Raycast" layer; called when the engine's
// physics module starts, so switches changed at run time then last for the engine's life.
void ResetToProjectDefaults(const ProjectSettings& project);
// Every layer except the project's "Ignore Raycast" layer.
uint32_t DefaultRaycastLayers();

}  // namespace vtr::detail::LayerMatrix

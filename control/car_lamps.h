#pragma once
// Switching a car's lamps: the glow of a lamp mesh is the float "_Intensity" on every material of
// its renderer (3 lit, 0 or the tail-lamp value dark; the "Lamp" shader draws it), and a lamp's
// light sources are switched by enabling their components. Empty entries are skipped.

#include <vector>

#include "platform/core/ref.h"

namespace vtr {

class Light;
class Node;

// The glow of a lit lamp.
inline constexpr float kLampGlowOn = 3.0f;

// Sets "_Intensity" on every material of the renderer on each node's object.
void SetLampGlow(const std::vector<Ref<Node>>& lampMeshes, float glow);
void SetLampSources(const std::vector<Ref<Light>>& sources, bool enabled);
// Gives the renderer on each node's object one material of its own, a copy of its shared material,
// so that lighting one car's lamps never lights another car sharing the asset; done at start, it
// also spares the lamp switches inside physics steps the copying.
void GiveLampsOwnMaterial(const std::vector<Ref<Node>>& lampMeshes);

}  // namespace vtr

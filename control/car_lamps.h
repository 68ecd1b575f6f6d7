#pragma once
// Switching a car's lamps: the glow of a lamp mesh is the float "_Intensity" on every material of
// its renderer (3 lit, 0 or the tail-lamp value dark; the "Lamp" shader draws it), and a lamp's
// light sources are switched by enabling their components. Empty entries are skipped.

#include <vector>

#include "platform/core/ref.h"

namespace vtr {

class FieldVisitor;
class Light;
class Node;
struct LightsDataBase;

// The glow of a lit lamp.
inline constexpr float kLampGlowOn = 3.0f;

// Sets "_Intensity" on every material of the renderer on each node's object.
void SetLampGlow(const std::vector<Ref<Node>>& lampMeshes, float glow);
void SetLampSources(const std::vector<Ref<Light>>& sources, bool enabled);
// Gives the renderer on each node's object one material of its own, a copy of its shared material,
// so that lighting one car's lamps never lights another car sharing the asset; done at start, it
// also spares the lamp switches inside physics steps the copying.
void GiveLampsOwnMaterial(const std::vector<Ref<Node>>& lampMeshes);

// A controller's brake-lamp and headlight fields (each controller names them as its scenes do).
struct CarLampFields {
    std::vector<Ref<Node>>& brakeMeshes;
    std::vector<Ref<Node>>& headlightMeshes;
    std::vector<Ref<Light>>& brakeSources;
    std::vector<Ref<Light>>& headlightSources;
    float& brakeLightIntensity;  // tail-lamp glow of a released brake lamp
    bool& isHeadlightsOn;
};

// The lamp fields of the older keyboard controllers, under the names their scenes use:
// "brakeLightsTextures", "headLightTextures", "headLightsLightObjects", "brakeLightsLightObject",
// "brakeLightIntensity", "isHeadlightsOn".
void KeyboardLampFields(FieldVisitor& f, const CarLampFields& lamps);

// On start: the brake lamps and headlights of LIGHTS into LAMPS, each mesh with a material of its
// own, and the headlight state from LightsOn.
void TakeLamps(const LightsDataBase& lights, const CarLampFields& lamps);

// The older controllers' lamps, set every frame rather than on their changes: the tail-lamp glow
// follows the headlights (LIGHTS' DefaultBrakeLightIntensity while on, 0 while off), then the brake
// lamps are lit while BRAKING (else they glow as tail lamps) and the headlights follow
// isHeadlightsOn.
void SetLampsEveryFrame(const LightsDataBase& lights, const CarLampFields& lamps, bool braking);

}  // namespace vtr

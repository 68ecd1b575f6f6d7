/*
 * Puts a car's lamp state into the scene, mesh glow through a material float and light sources
 * through their enabled flag. TakeLamps runs once, copying the lamp lists out of the light data
 * and splitting off the materials; SetLampsEveryFrame then derives the tail-lamp glow from the
 * headlight flag and writes out every lamp again. CarLampFields holds references, so assignments
 * through the const parameter still land in the controller's own fields.
 */
#include "control/car_lamps.h"

#include <memory>

#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "vehicle/vehicle_data.h"

namespace vtr {

void SetLampGlow(const std::vector<Ref<Node>>& lampMeshes, float glow) {
    for (const Ref<Node>& lamp : lampMeshes) {
        const Node* node = lamp.Get();
        if (node == nullptr) continue;
        Renderer* renderer = node->GetObject().GetComponent<Renderer>();
        if (renderer == nullptr) continue;
        for (const std::shared_ptr<Material>& material : renderer->Materials()) {
            if (material) material->SetFloat("_Intensity", glow);
        }
    }
}

void SetLampSources(const std::vector<Ref<Light>>& sources, bool enabled) {
    for (const Ref<Light>& source : sources) {
        if (Light* light = source.Get()) light->SetEnabled(enabled);
    }
}

void GiveLampsOwnMaterial(const std::vector<Ref<Node>>& lampMeshes) {
    for (const Ref<Node>& lamp : lampMeshes) {
        const Node* node = lamp.Get();
        if (node == nullptr) continue;
        Renderer* renderer = node->GetObject().GetComponent<Renderer>();
        if (renderer == nullptr) continue;
        const Material* shared = renderer->SharedMaterial();
        if (shared == nullptr) continue;
        auto own = std::make_shared<Material>(*shared);
        // The glow slot exists from the start, so that switching the lamp allocates nothing.
        own->SetFloat("_Intensity", shared->GetFloat("_Intensity"));
        renderer->SetMaterials({std::move(own)});
    }
}

void KeyboardLampFields(FieldVisitor& f, const CarLampFields& lamps) {
    f("brakeLightsTextures", lamps.brakeMeshes);
    f("headLightTextures", lamps.headlightMeshes);
    f("headLightsLightObjects", lamps.headlightSources);
    f("brakeLightsLightObject", lamps.brakeSources);
    f("brakeLightIntensity", lamps.brakeLightIntensity);
    f("isHeadlightsOn", lamps.isHeadlightsOn);
}

void TakeLamps(const LightsDataBase& lights, const CarLampFields& lamps) {
    lamps.brakeMeshes = lights.BrakelightsLightObjects;
    lamps.headlightMeshes = lights.HeadlightsLightObjects;
    lamps.brakeSources = lights.BrakelightsLights;
    lamps.headlightSources = lights.HeadlightsLights;
    // The lists have to be filled by now, since the copies are made for the nodes found in them.
    GiveLampsOwnMaterial(lamps.brakeMeshes);
    GiveLampsOwnMaterial(lamps.headlightMeshes);
    lamps.isHeadlightsOn = lights.LightsOn;
}

void SetLampsEveryFrame(const LightsDataBase& lights, const CarLampFields& lamps, bool braking) {
    // Must come before the brake meshes are set, which read it in the same call: with headlights
    // on and no braking they get DefaultBrakeLightIntensity, while braking gives 3 whatever the
    // headlights do.
    lamps.brakeLightIntensity = lamps.isHeadlightsOn ? lights.DefaultBrakeLightIntensity : 0.0f;
    SetLampGlow(lamps.brakeMeshes, braking ? kLampGlowOn : lamps.brakeLightIntensity);
    // The sources have no tail-lamp stage: they go off with the brake even while the meshes keep
    // glowing.
    SetLampSources(lamps.brakeSources, braking);
    SetLampSources(lamps.headlightSources, lamps.isHeadlightsOn);
    SetLampGlow(lamps.headlightMeshes, lamps.isHeadlightsOn ? kLampGlowOn : 0.0f);
}

}  // namespace vtr

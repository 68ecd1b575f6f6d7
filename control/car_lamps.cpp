/*
 * Drives a car's lamps through two separate lists, the meshes that glow and the light sources that
 * shine. Giving the lamps their own material belongs before the first glow change, since it
 * replaces the materials that the glow is written to.
 */
#include "control/car_lamps.h"

#include <memory>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace vtr {

void SetLampGlow(const std::vector<Ref<Node>>& lampMeshes, float glow) {
    for (const Ref<Node>& lamp : lampMeshes) {
        const Node* node = lamp.Get();
        if (node == nullptr) continue;
        Renderer* renderer = node->GetObject().GetComponent<Renderer>();
        if (renderer == nullptr) continue;
        // A renderer may hold several materials, and null slots among them are passed over.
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
        // Without a shared material there is nothing to copy, and the renderer keeps its list as
        // it is.
        const Material* shared = renderer->SharedMaterial();
        if (shared == nullptr) continue;
        auto own = std::make_shared<Material>(*shared);
        // The glow slot exists from the start, so that switching the lamp allocates nothing.
        own->SetFloat("_Intensity", shared->GetFloat("_Intensity"));
        // Replaces the whole list: a renderer that had two materials ends with this single one.
        renderer->SetMaterials({std::move(own)});
    }
}

}  // namespace vtr

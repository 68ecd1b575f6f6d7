/*
 * Each renderer keeps two material lists, the shared assets and its own copies, and one flag
 * decides which is drawn. Asking for its own materials switches to the copies, and replacing the
 * shared material switches back. Filters and mesh renderers join a per-type live list in their
 * constructors and leave it in their destructors, which is what the two All methods return.
 */
#include "platform/render/renderer.h"

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/render/detail/live_list.h"
#include "platform/render/material.h"

namespace vtr {

VTR_COMPONENT(MeshFilter);
VTR_COMPONENT(MeshRenderer);

void Renderer::Fields(FieldVisitor& f) {
    f("materials", materials);
    f("castShadows", castShadows);
    f("receiveShadows", receiveShadows);
}

// A null slot stays null in the copies, so an index means the same slot in both lists.
const std::vector<std::shared_ptr<Material>>& Renderer::Materials() {
    if (!instanced_) {
        instances_.clear();
        instances_.reserve(materials.size());
        for (const auto& shared : materials) {
            if (shared == nullptr) {
                instances_.push_back(nullptr);
                continue;
            }
            auto instance = std::make_shared<Material>(*shared);
            instance->SetName(shared->Name() + " (Instance)");
            instances_.push_back(std::move(instance));
        }
        instanced_ = true;
    }
    return instances_;
}

// Goes through Materials(), so even a read copies every slot, not just the first.
Material* Renderer::GetMaterial() {
    const auto& list = Materials();
    return list.empty() ? nullptr : list.front().get();
}

Material* Renderer::SharedMaterial() const {
    return materials.empty() ? nullptr : materials.front().get();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) {
        materials.push_back(std::move(material));
    } else {
        materials.front() = std::move(material);
    }
    // The renderer shows the asset again; a later Materials() copies it anew.
    instanced_ = false;
    // Copies of the other slots go too, along with changes made to them.
    instances_.clear();
}

// Both lists hold the same pointers, so a change through Materials() also shows in
// SharedMaterial().
void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials = list;
    instances_ = std::move(list);
    instanced_ = true;
}

MeshFilter::MeshFilter() {
    detail::LiveList<MeshFilter>::Add(this);
}
MeshFilter::~MeshFilter() {
    detail::LiveList<MeshFilter>::Remove(this);
}

void MeshFilter::Fields(FieldVisitor& f) {
    f("mesh", mesh);
}

const std::vector<MeshFilter*>& MeshFilter::All() {
    return detail::LiveList<MeshFilter>::All();
}

MeshRenderer::MeshRenderer() {
    detail::LiveList<MeshRenderer>::Add(this);
}
MeshRenderer::~MeshRenderer() {
    detail::LiveList<MeshRenderer>::Remove(this);
}

void MeshRenderer::Fields(FieldVisitor& f) {
    Renderer::Fields(f);
    f("isStatic", isStatic);
}

// Only a non-null cached filter ends the search early, so one added after a failed call is still
// found.
MeshFilter* MeshRenderer::Filter() const {
    if (MeshFilter* cached = filter_.Get()) return cached;
    MeshFilter* found = GetObject().GetComponent<MeshFilter>();
    filter_ = Ref<MeshFilter>(found);
    return found;
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return detail::LiveList<MeshRenderer>::All();
}

}  // namespace vtr

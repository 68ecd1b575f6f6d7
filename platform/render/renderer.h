#pragma once
// What draws on an object: the Renderer base (materials, shadows, shown or hidden through the
// component's enabled flag), the mesh filter that holds an object's mesh and the mesh renderer that
// draws it.
//
// Materials: a renderer starts with the shared assets its scene names. Materials() hands out the
// renderer's own INSTANCES, copied on the first call, so that changing "_Intensity" on one car's
// lamp never lights another car that shares the asset; SharedMaterial() is the asset itself, and
// SetMaterials makes the given materials this renderer's own from then on. A mesh with one triangle
// list is drawn once per material.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/geometry/mesh.h"

namespace vtr {

class Material;

class Renderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;  // as the scene names them (shared assets)
    bool castShadows = true;
    bool receiveShadows = true;

    void Fields(FieldVisitor& fields) override;

    // This renderer's own instances, made on the first call.
    const std::vector<std::shared_ptr<Material>>& Materials();
    // The first instance (made on first call), or nullptr without materials.
    Material* GetMaterial();
    // The first shared material (never copied); nullptr without materials.
    Material* SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // These become this renderer's materials, used as they are (no further copy).
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);
    // What is drawn: the instances once made, else the shared materials.
    const std::vector<std::shared_ptr<Material>>& DrawnMaterials() const {
        return instanced_ ? instances_ : materials;
    }

    bool CastShadows() const { return castShadows; }
    void SetCastShadows(bool cast) { castShadows = cast; }
    bool ReceiveShadows() const { return receiveShadows; }
    void SetReceiveShadows(bool receive) { receiveShadows = receive; }

private:
    std::vector<std::shared_ptr<Material>> instances_;
    bool instanced_ = false;
};

class MeshFilter : public Component, public IMeshSource {
public:
    MeshFilter();
    ~MeshFilter() override;

    // A resource name in files: "primitive:box" (see platform/geometry/mesh_loaders.h) or an OBJ file.
    std::shared_ptr<Mesh> mesh;

    void Fields(FieldVisitor& fields) override;

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<Mesh> newMesh) { mesh = std::move(newMesh); }
    bool HasMesh() const { return mesh != nullptr; }
    std::shared_ptr<Mesh> SourceMesh() const override { return mesh; }

    static const std::vector<MeshFilter*>& All();
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    // Never moves, changes mesh or material while enabled: the renderer merges it with the other
    // static renderers of the same material into a few large buffers when the scene starts (and
    // again only when one of them is enabled, disabled, added or removed, or its mesh changes).
    bool isStatic = false;

    void Fields(FieldVisitor& fields) override;

    // The mesh filter on the same object, found on first use.
    MeshFilter* Filter() const;

    static const std::vector<MeshRenderer*>& All();

private:
    mutable Ref<MeshFilter> filter_;
};

}  // namespace vtr

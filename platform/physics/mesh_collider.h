#pragma once
// A static triangle mesh (a track, a wall). It uses its own MESH when set, otherwise the mesh of
// the object's mesh source (the renderer's mesh filter). It is rebuilt when the mesh changes.
// Triangle meshes cannot move: on a rigid body they are left out with a warning.

#include <cstdint>
#include <memory>

#include "platform/geometry/mesh.h"
#include "platform/physics/collider.h"

namespace vtr {

class MeshCollider : public Collider {
public:
    void Fields(FieldVisitor& f) override;

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh);

protected:
    void BuildShape(detail::ShapeBuild& build) const override;
    bool ShapeSourceChanged() const override;
    bool HasChangingShapeSource() const override { return true; }

private:
    std::shared_ptr<Mesh> SourceMesh() const;

    std::shared_ptr<Mesh> mesh_;
    // What the last build used, to notice edits of the mesh.
    mutable const Mesh* builtMesh_ = nullptr;
    mutable uint64_t builtVersion_ = 0;
};

}  // namespace vtr

/*
 * Builds the Bullet shape of a static triangle mesh and tells when that shape is out of date.
 * SourceMesh picks the mesh for both BuildShape and ShapeSourceChanged, so the two judge the same
 * source. BuildShape copies the geometry into the ShapeBuild and records the mesh's address and
 * version, which ShapeSourceChanged later compares with the current ones.
 */
#include "platform/physics/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/physics/detail/physics_scene.h"

namespace vtr {

void MeshCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("mesh", mesh_);
}

void MeshCollider::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    MarkShapeChanged();
}

std::shared_ptr<Mesh> MeshCollider::SourceMesh() const {
    if (mesh_ != nullptr) return mesh_;
    if (const auto* source = GetObject().GetComponent<IMeshSource>()) return source->SourceMesh();
    return nullptr;
}

bool MeshCollider::ShapeSourceChanged() const {
    const std::shared_ptr<Mesh> mesh = SourceMesh();
    const Mesh* current = mesh.get();
    return current != builtMesh_ || (current != nullptr && current->Version() != builtVersion_);
}

void MeshCollider::BuildShape(detail::ShapeBuild& build) const {
    const std::shared_ptr<Mesh> mesh = SourceMesh();
    // Recorded before the early return, so a mesh without triangles differs again only once it is
    // replaced or its version moves.
    builtMesh_ = mesh.get();
    builtVersion_ = mesh != nullptr ? mesh->Version() : 0;
    build.movable = false;
    if (mesh == nullptr || mesh->IndexCount() < 3) {
        Log::Warning("MeshCollider on \"" + GetObject().Name() + "\" has no triangles and takes no part");
        return;
    }
    // Bullet reads the arrays in place: vertices scaled into the node's frame, indices as they are.
    build.floats.reserve(static_cast<size_t>(mesh->VertexCount()) * 3);
    for (const Vector3& v : mesh->Vertices()) {
        const Vector3 scaled = Vector3::Scale(v, build.scale);
        build.floats.insert(build.floats.end(), {scaled.x, scaled.y, scaled.z});
    }
    // Whole triangles only: 8 indices make 2 triangles, the first 6 are copied and the last 2
    // dropped.
    const int triangles = mesh->IndexCount() / 3;
    build.ints.assign(mesh->Triangles().begin(), mesh->Triangles().begin() + triangles * 3);
    build.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        triangles, build.ints.data(), 3 * static_cast<int>(sizeof(int)), mesh->VertexCount(),
        build.floats.data(), 3 * static_cast<int>(sizeof(float)));
    // The shape and the interface hold plain pointers, so the interface and both arrays must
    // outlive the shape.
    build.shape = std::make_unique<btBvhTriangleMeshShape>(build.meshInterface.get(), true);
}

VTR_COMPONENT(MeshCollider);

}  // namespace vtr

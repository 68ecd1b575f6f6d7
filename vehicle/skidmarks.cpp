#include "vehicle/skidmarks.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/object.h"
#include "platform/geometry/mesh.h"
#include "platform/render/renderer.h"

namespace vtr {

void VtrCar_Skidmarks::Fields(FieldVisitor& f) {
    f("maxMarks", maxMarks);
    f("markWidth", markWidth);
    f("groundOffset", groundOffset);
    f("minDistance", minDistance);
}

void VtrCar_Skidmarks::OnCreate() {
    // The slot is numMarks mod maxMarks: a ring of no section would divide by zero.
    maxMarks = std::max(maxMarks, 1);
    skidmarks.assign(static_cast<size_t>(maxMarks), MarkSection{});
    continued_.assign(static_cast<size_t>(maxMarks), 0);
    const size_t quads = static_cast<size_t>(maxMarks);
    vertices_.resize(4 * quads);
    normals_.resize(4 * quads);
    tangents_.resize(4 * quads);
    colors_.resize(4 * quads);
    uv_.resize(4 * quads);
    triangles_.assign(6 * quads, 0);
    // Rebuild clears these and fills them again within the room they keep from here on.
    if (MeshFilter* filter = GetObject().GetComponent<MeshFilter>()) {
        if (!filter->HasMesh()) filter->SetMesh(std::make_shared<Mesh>("skidmarks"));
        mesh_ = filter->GetMesh().get();
        // Filled once at full size and cleared, the mesh keeps room for the whole ring.
        mesh_->SetVertices(vertices_);
        mesh_->SetNormals(normals_);
        mesh_->SetTangents(tangents_);
        mesh_->SetColors(colors_);
        mesh_->SetUV(uv_);
        mesh_->SetTriangles(triangles_);
        mesh_->Clear();
    }
    vertices_.clear();
}

void VtrCar_Skidmarks::OnLateFrame() {
    if (updated) Rebuild();
}

const MarkSection& VtrCar_Skidmarks::Section(int number) const {
    const int ring = static_cast<int>(skidmarks.size());
    return skidmarks[static_cast<size_t>(((number % ring) + ring) % ring)];
}

MarkSection& VtrCar_Skidmarks::Section(int number) {
    return const_cast<MarkSection&>(std::as_const(*this).Section(number));
}

int VtrCar_Skidmarks::AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int lastIndex) {
    if (skidmarks.empty()) return -1;  // not created yet (an inactive object)
    intensity = std::min(intensity, 1.0f);
    if (!(intensity >= 0.0f)) return -1;
    MarkSection& s = Section(numMarks);
    s.pos = pos + normal * groundOffset;
    s.normal = normal;
    s.intensity = intensity;
    s.lastIndex = lastIndex;
    if (lastIndex != -1) {
        MarkSection& p = Section(lastIndex);
        const Vector3 x = Vector3::Cross(s.pos - p.pos, normal).Normalized();
        const Vector3 half = x * (markWidth * 0.5f);
        s.posl = s.pos + half;
        s.posr = s.pos - half;
        s.tangent = Vector4(x, 1.0f);
        // A strip's first section has no direction of its own and takes the second's, about its
        // own centre: the first quad then spans the way between the two.
        if (p.lastIndex == -1) {
            p.tangent = s.tangent;
            p.posl = p.pos + half;
            p.posr = p.pos - half;
        }
    }
    updated = true;
    return numMarks++;
}

bool VtrCar_Skidmarks::JoinsPredecessor(const MarkSection& section) const {
    // A predecessor maxMarks or more sections back has been overwritten.
    return section.lastIndex != -1 && section.lastIndex > numMarks - static_cast<int>(skidmarks.size());
}

void VtrCar_Skidmarks::Rebuild() {
    updated = false;
    if (skidmarks.empty()) return;
    const int live = std::min(numMarks, static_cast<int>(skidmarks.size()));
    // A strip fades in from its first section and out towards its last (the tyre, while it slides):
    // those ends draw transparent, so a strip never starts or stops with a hard edge.
    std::fill(continued_.begin(), continued_.end(), 0);
    for (int i = 0; i < live; ++i) {
        const MarkSection& c = skidmarks[static_cast<size_t>(i)];
        if (JoinsPredecessor(c))
            continued_[static_cast<size_t>(&Section(c.lastIndex) - skidmarks.data())] = 1;
    }
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    for (int i = 0; i < live; ++i) {
        const MarkSection& c = skidmarks[static_cast<size_t>(i)];
        if (!JoinsPredecessor(c)) continue;
        const MarkSection& p = Section(c.lastIndex);
        const float pAlpha = p.lastIndex == -1 ? 0.0f : p.intensity;
        const float cAlpha = continued_[static_cast<size_t>(i)] ? c.intensity : 0.0f;
        const int k = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), {p.posl, p.posr, c.posl, c.posr});
        normals_.insert(normals_.end(), {p.normal, p.normal, c.normal, c.normal});
        tangents_.insert(tangents_.end(), {p.tangent, p.tangent, c.tangent, c.tangent});
        colors_.insert(colors_.end(), {Color(0.0f, 0.0f, 0.0f, pAlpha), Color(0.0f, 0.0f, 0.0f, pAlpha),
                                       Color(0.0f, 0.0f, 0.0f, cAlpha), Color(0.0f, 0.0f, 0.0f, cAlpha)});
        uv_.insert(uv_.end(),
                   {Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f)});
        triangles_.insert(triangles_.end(), {k, k + 2, k + 1, k + 2, k + 3, k + 1});
    }
    if (mesh_ == nullptr) return;
    mesh_->Clear();
    mesh_->SetVertices(vertices_);
    mesh_->SetNormals(normals_);
    mesh_->SetTangents(tangents_);
    mesh_->SetColors(colors_);
    mesh_->SetUV(uv_);
    mesh_->SetTriangles(triangles_);
}

VTR_COMPONENT(VtrCar_Skidmarks);

}  // namespace vtr

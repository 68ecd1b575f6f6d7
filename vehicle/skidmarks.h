#pragma once
// The mesh of tyre marks on a track: strips of quads laid behind sliding or spinning wheels, kept
// in a ring of maxMarks sections. Wheels call AddSkidMark every physics step they slide; the mesh
// is rebuilt after a frame in which a section was added, into arrays sized for the whole ring on
// creation, so a race allocates nothing for its marks.
//
// Section positions are world positions: the object carrying the marks stays at the world origin
// without rotation or scale, beside a mesh filter and a renderer whose material draws the marks
// (the vertex colour's alpha is the mark's opacity).

#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace vtr {

class Mesh;

struct MarkSection {
    Vector3 pos = Vector3::zero;     // world, centre of the mark, lifted by groundOffset
    Vector3 normal = Vector3::zero;  // ground normal
    Vector4 tangent;                 // (across the strip, 1)
    Vector3 posl = Vector3::zero;    // left and right edge, world
    Vector3 posr = Vector3::zero;
    float intensity = 0.0f;  // opacity 0..1
    int lastIndex = 0;       // section number of the previous section of the strip, −1 at its start
};

class VtrCar_Skidmarks : public Component {
public:
    int maxMarks = 1024;                 // sections in the ring; below 1 counts as 1
    float markWidth = 0.275f;            // m
    float groundOffset = 0.02f;          // m above the ground along its normal
    float minDistance = 0.1f;            // kept for scene compatibility; no behaviour reads it
    int numMarks = 0;                    // sections written so far; the slot is numMarks mod maxMarks
    std::vector<MarkSection> skidmarks;  // the ring
    bool updated = false;                // a section was added since the last rebuild

    void Fields(FieldVisitor& f) override;
    void OnCreate() override;
    void OnLateFrame() override;

    // Adds one section at POS (world) on a ground of NORMAL with opacity INTENSITY (clamped to 1),
    // joined to section LASTINDEX (−1 starts a strip); returns the new section's number, or −1 for
    // a negative intensity (nothing added).
    int AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int lastIndex);
    // Rebuilds the mesh from the ring: one quad per section whose predecessor is still in it.
    void Rebuild();
    // The mesh the marks are built into (nullptr without a mesh filter).
    Mesh* MarkMesh() const { return mesh_; }

private:
    const MarkSection& Section(int number) const;
    MarkSection& Section(int number);
    bool JoinsPredecessor(const MarkSection& section) const;

    Mesh* mesh_ = nullptr;
    // The mesh's streams, kept between rebuilds with room for every section of the ring.
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    std::vector<char> continued_;  // per slot: a later section of the strip joins it
};

}  // namespace vtr

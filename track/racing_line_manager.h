#pragma once
// A racing line: a flat ribbon laid along an ideal driving line, as one mesh. Its nodes are the
// manager's own RacingLineItem children (or a waypoint container's nodes), in container order; the
// Hermite curve through them (SplineInterpolator on the same object) is sampled MeshResolution − 1
// times, each sample optionally dropped onto the ground, and consecutive samples joined by quads of
// RacingLineWidth. The mesh's vertex colours carry each sample's intensity as alpha for a
// transparent material; a texture repeats every TextureTile metres of road.
//
// The editing commands (CreateRacingLine, UpdateRacingLine, CopyWaypointItemsAsNode,
// ShowHideChildIcons) build and edit the line; with the debug overlay on they are buttons of the
// manager's window. A scene stores the nodes; a line whose mesh filter holds no mesh is built once
// on start. While racing the line only shows or hides: ShowRacingLine (off by default), toggled by
// the "RacingLine" button.
//
// Units: metres; texture coordinates run along the line in repeats.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace vtr {

class Mesh;
class MeshFilter;
class MeshRenderer;
class Node;
class Object;
class SplineInterpolator;

class RacingLineManager : public Component {
public:
    // One sample of the line.
    struct MarkSection {
        Vector3 pos;
        Vector3 normal;
        Vector4 tangent;
        Vector3 posl;  // left edge
        Vector3 posr;  // right edge
        float intensity = 0.0f;
        int32_t lastIndex = -1;  // section index of the previous sample, −1 when none
    };
    struct SurfaceProperties {
        Vector3 Position;
        Vector3 Normal;
    };

    bool ShowHelperIcons = true;
    bool ShowHelperSpline = true;  // the curve preview in the debug overlay
    Color HelperSplineColor = Color::green;
    bool ClosedRacingLine = false;
    float RacingLineWidth = 1.6f;     // m
    bool StickToGround = false;       // drop the samples onto the ground below
    float GroundOffset = 0.02f;       // m of lift along the surface normal
    int32_t MeshResolution = 1024;    // capacity of the section ring; at least 16
    float textureOffset = 0.0f;       // running texture coordinate while building
    int32_t TextureTile = 10;         // m of road per texture repeat; below 1 counts as 1
    Ref<Object> WaypointContainer;    // optional source of nodes instead of the own children
    int32_t LineSoftnessFactor = 10;  // curve segments sampled; below 1 counts as 1
    int32_t lastindex = -1;
    float ColliRadius = 0.2f;                  // m, radius of the ground sphere cast
    int32_t numMarks = 0;                      // sections added so far
    std::vector<MarkSection> RacingLineParts;  // the section ring, MeshResolution entries
    float Duration = 1.0f;                     // total curve time
    bool updateMesh = false;                   // the mesh needs rebuilding
    bool enableCopyMode = false;
    bool ShowRacingLine = false;                       // draw the ribbon
    std::string ControlsToggleBinding = "RacingLine";  // shows or hides it

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnGui() override;
    void OnGizmos(Gizmos& gizmos) override;

    // The nodes below WaypointContainer when it is set, otherwise the own children; active ones, in
    // container order.
    std::vector<Node*> GetTransforms() const;
    void SetupSplineInterpolator(SplineInterpolator& interp, const std::vector<Node*>& trans) const;
    SurfaceProperties CastToCollider(float groundOffset, const Vector3& fromPos, const Vector3& forward,
                                     float minDistance, float maxDistance) const;
    // Adds one section; returns its number, or −1 (nothing added) for a negative intensity.
    int32_t AddLineNode(const Vector3& pos, const Vector3& normal, float intensity, int32_t lastIndex);
    // Rebuilds the mesh from the sections when updateMesh is set.
    void UpdateMeshFilter();

    void CreateRacingLine();
    void UpdateRacingLine() { CreateRacingLine(); }
    // Copies WaypointContainer's nodes as own RacingLineItem children and edits the line on them
    // from then on.
    void CopyWaypointItemsAsNode();
    void ShowHideChildIcons(bool ShowIcons);

    // The mesh built (empty before the first build).
    const std::shared_ptr<Mesh>& LineMesh() const { return mesh_; }

private:
    int32_t Tile() const;
    int32_t Softness() const;
    void ApplyVisibility();

    std::shared_ptr<Mesh> mesh_;
    Ref<MeshFilter> filter_;
    Ref<MeshRenderer> renderer_;
    Ref<SplineInterpolator> interp_;
    // The mesh's arrays, kept between builds.
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
};

}  // namespace vtr

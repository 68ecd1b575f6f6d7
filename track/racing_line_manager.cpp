/*
 * Builds a ribbon mesh from the nodes of a racing line and shows or hides it during play.
 * CreateRacingLine runs the whole path: it empties the section ring, collects the nodes, times
 * them on the interpolator, samples the curve, passes each sample through CastToCollider and
 * AddLineNode, and lets UpdateMeshFilter turn neighbouring sections into quads. The ring, numMarks
 * and updateMesh carry the state between those steps, so their order matters. The gizmo preview
 * borrows the same interpolator, which is why both users set it up afresh and reset it afterwards.
 */
#include "track/racing_line_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/geometry/mesh.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "track/container_order.h"
#include "track/racing_line_item.h"
#include "track/spline_interpolator.h"
#include "track/way_point_manager.h"

namespace vtr {

VTR_COMPONENT(RacingLineManager);

namespace {

constexpr int32_t kLeastResolution = 16;
// Equals kLeastResolution − 2, the relation CreateRacingLine keeps between resolution and
// segments, so the two raised values already agree.
constexpr int32_t kSoftnessAfterResolutionRaise = 14;
constexpr int kEditWindowId = 0x52414345;  // the editing window's GUI id

}  // namespace

// The sections are not listed, since CreateRacingLine refills the ring. It also resets lastindex
// and numMarks, so their stored values do not affect its build; a stored textureOffset does,
// because the first build starts from it.
void RacingLineManager::Fields(FieldVisitor& f) {
    f("ShowHelperIcons", ShowHelperIcons);
    f("ShowHelperSpline", ShowHelperSpline);
    f("HelperSplineColor", HelperSplineColor);
    f("ClosedRacingLine", ClosedRacingLine);
    f("RacingLineWidth", RacingLineWidth);
    f("StickToGround", StickToGround);
    f("GroundOffset", GroundOffset);
    f("MeshResolution", MeshResolution);
    f("textureOffset", textureOffset);
    f("TextureTile", TextureTile);
    f("WaypointContainer", WaypointContainer);
    f("LineSoftnessFactor", LineSoftnessFactor);
    f("lastindex", lastindex);
    f("ColliRadius", ColliRadius);
    f("numMarks", numMarks);
    f("Duration", Duration);
    f("updateMesh", updateMesh);
    f("enableCopyMode", enableCopyMode);
    f("ShowRacingLine", ShowRacingLine);
    f("ControlsToggleBinding", ControlsToggleBinding);
}

void RacingLineManager::OnStart() {
    filter_ = GetComponent<MeshFilter>();
    renderer_ = GetComponent<MeshRenderer>();
    interp_ = GetComponent<SplineInterpolator>();
    // A mesh already in the filter is adopted as it is, without sampling the curve again.
    if (MeshFilter* filter = filter_.Get(); filter != nullptr && filter->HasMesh()) {
        mesh_ = filter->GetMesh();
    } else {
        CreateRacingLine();
    }
    ApplyVisibility();
}

void RacingLineManager::OnFrame() {
    if (Input::GetButtonDown(ControlsToggleBinding)) ShowRacingLine = !ShowRacingLine;
    ApplyVisibility();
}

void RacingLineManager::ApplyVisibility() {
    MeshRenderer* renderer = renderer_.Get();
    // Compared first, so the renderer is written only when the state really changes, although this
    // runs every frame.
    if (renderer != nullptr && renderer->Enabled() != ShowRacingLine) renderer->SetEnabled(ShowRacingLine);
}

void RacingLineManager::OnGui() {
    const Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr || !engine->DebugOverlay()) return;
    // Below the race HUD's top-left panel.
    Gui::Window(
        kEditWindowId, Rect(10.0f, 250.0f, 260.0f, 155.0f),
        [this](int) {
            if (Gui::Button(Rect(10.0f, 25.0f, 240.0f, 25.0f), "Create racing line")) CreateRacingLine();
            if (Gui::Button(Rect(10.0f, 55.0f, 240.0f, 25.0f), "Update racing line")) UpdateRacingLine();
            if (Gui::Button(Rect(10.0f, 85.0f, 240.0f, 25.0f), "Copy waypoints as nodes"))
                CopyWaypointItemsAsNode();
            if (Gui::Button(Rect(10.0f, 115.0f, 240.0f, 25.0f),
                            ShowHelperIcons ? "Hide icons" : "Show icons")) {
                ShowHelperIcons = !ShowHelperIcons;
                ShowHideChildIcons(ShowHelperIcons);
            }
        },
        "Racing line: " + GetObject().Name());
}

void RacingLineManager::OnGizmos(Gizmos& gizmos) {
    SplineInterpolator* interp = interp_.Get();
    if (!ShowHelperSpline || interp == nullptr) return;
    const std::vector<Node*> nodes = GetTransforms();
    // With fewer than two nodes the setup only resets the interpolator, and StartInterpolation
    // would then throw.
    if (nodes.size() < 2) return;
    SetupSplineInterpolator(*interp, nodes);
    interp->StartInterpolation(nullptr, false, eWrapMode::ONCE);
    gizmos.SetColor(HelperSplineColor);
    const int32_t softness = Softness();
    Vector3 from = nodes.front()->Position();
    // Line i ends at i / softness of Duration: with 10 segments over 1 s the first ends at 0.1 s
    // and the last at 1 s.
    for (int32_t i = 1; i <= softness; ++i) {
        const Vector3 to =
            interp->GetHermiteAtTime(static_cast<float>(i) * Duration / static_cast<float>(softness));
        gizmos.DrawLine(from, to);
        from = to;
    }
    // A running interpolator would move this object along the curve.
    interp->Reset();
}

// At least 1, because UpdateMeshFilter divides by it.
int32_t RacingLineManager::Tile() const {
    return TextureTile < 1 ? 1 : TextureTile;
}

// At least 1, because the curve time is divided by it.
int32_t RacingLineManager::Softness() const {
    return LineSoftnessFactor < 1 ? 1 : LineSoftnessFactor;
}

// A set container takes precedence over the own children, so clearing WaypointContainer is what
// switches the line to them.
std::vector<Node*> RacingLineManager::GetTransforms() const {
    if (const Object* container = WaypointContainer.Get()) return ContainerOrder(container->GetNode());
    return ContainerOrder(GetNode());
}

// Spreads the nodes evenly over Duration whatever their spacing: five nodes of an open line over 1
// s sit at 0, 0.25, 0.5, 0.75 and 1 s.
void RacingLineManager::SetupSplineInterpolator(SplineInterpolator& interp,
                                                const std::vector<Node*>& trans) const {
    SetupWaypointPath(interp, trans, Duration, ClosedRacingLine);
}

// Returns the contact point and its normal on a hit. On a miss the point stays where it was, or
// moves minDistance along the ray plus groundOffset upwards when minDistance is positive; the
// normal is then straight up. A maxDistance of 0 or below means no limit.
RacingLineManager::SurfaceProperties RacingLineManager::CastToCollider(float groundOffset,
                                                                       const Vector3& fromPos,
                                                                       const Vector3& forward,
                                                                       float minDistance,
                                                                       float maxDistance) const {
    if (!StickToGround) return {fromPos, Vector3::up};
    const float reach = maxDistance > 0.0f ? maxDistance : Physics::kInfinity;
    // Triggers are ignored so that trigger volumes on the track do not catch the line.
    if (const std::optional<RaycastHit> hit = Physics::SphereCast(fromPos, ColliRadius, forward, reach,
                                                                  LayerMask::All(), QueryTriggers::Ignore)) {
        return {hit->point, hit->normal};
    }
    if (minDistance > 0.0f)
        return {fromPos + forward.Normalized() * minDistance + Vector3::up * groundOffset, Vector3::up};
    return {fromPos, Vector3::up};
}

int32_t RacingLineManager::AddLineNode(const Vector3& pos, const Vector3& normal, float intensity,
                                       int32_t lastIndex) {
    if (intensity < 0.0f) return -1;
    if (intensity > 1.0f) intensity = 1.0f;
    const int32_t ring = static_cast<int32_t>(RacingLineParts.size());
    if (ring == 0) return -1;
    // numMarks keeps counting past the ring size, and the modulo then overwrites the oldest
    // section.
    MarkSection& curr = RacingLineParts[static_cast<size_t>(numMarks % ring)];
    curr.pos = pos + normal * GroundOffset;
    curr.normal = normal;
    curr.intensity = intensity;
    curr.lastIndex = lastIndex;
    if (lastIndex != -1) {
        MarkSection& last = RacingLineParts[static_cast<size_t>(lastIndex % ring)];
        // The cross product points to the left of travel: heading along +z on level ground gives
        // (−1, 0, 0), so a width of 1.6 puts the edges at x = −0.8 and x = +0.8.
        const Vector3 x = Vector3::Cross(curr.pos - last.pos, normal).Normalized();
        const float half = RacingLineWidth * 0.5f;
        curr.posl = curr.pos + x * half;
        curr.posr = curr.pos - x * half;
        curr.tangent = Vector4(x.x, x.y, x.z, 1.0f);
        // The first section had no predecessor to take a direction from, so it receives the edges
        // and tangent of the second. The quad between the two therefore has no length.
        if (last.lastIndex == -1) {
            last.tangent = curr.tangent;
            last.posl = curr.posl;
            last.posr = curr.posr;
        }
    }
    updateMesh = true;
    // This is the running number, not the ring slot. The caller hands it back as the next
    // lastIndex, and each use reduces it modulo the ring size.
    return numMarks++;
}

void RacingLineManager::UpdateMeshFilter() {
    if (!updateMesh) return;
    updateMesh = false;
    if (!mesh_) return;
    mesh_->Clear();
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    const int32_t ring = static_cast<int32_t>(RacingLineParts.size());
    const float tile = static_cast<float>(Tile());
    for (int32_t i = 0; i < numMarks && i < ring; ++i) {
        const MarkSection& curr = RacingLineParts[static_cast<size_t>(i)];
        // Skips a section without a predecessor, and one whose predecessor may already be
        // overwritten. With a ring of 1024 and 1023 sections the limit is −1, so the quad starting
        // at section 0 is kept; with 1024 sections the limit would be 0 and that quad would be
        // lost.
        if (curr.lastIndex == -1 || curr.lastIndex <= numMarks - ring) continue;
        const MarkSection& last = RacingLineParts[static_cast<size_t>(curr.lastIndex % ring)];
        // Measured along the right edge, in texture repeats: 3 m at a tile of 10 is 0.3.
        const float along = Vector3::Distance(last.posr, curr.posr) / tile;
        const int q = static_cast<int>(vertices_.size());
        // Sections are in world space; positions and normals go into the node's local space
        // because the renderer applies the node's transform again.
        const Node& own = GetNode();
        for (const MarkSection* s : {&last, &last, &curr, &curr}) {
            normals_.push_back(own.InverseTransformDirection(s->normal));
            tangents_.push_back(s->tangent);
            colors_.push_back(Color(0.0f, 0.0f, 0.0f, s->intensity));
        }
        vertices_.push_back(own.InverseTransformPoint(last.posl));
        vertices_.push_back(own.InverseTransformPoint(last.posr));
        vertices_.push_back(own.InverseTransformPoint(curr.posl));
        vertices_.push_back(own.InverseTransformPoint(curr.posr));
        uv_.push_back({0.0f, textureOffset});
        uv_.push_back({1.0f, textureOffset});
        uv_.push_back({0.0f, textureOffset + along});
        uv_.push_back({1.0f, textureOffset + along});
        // Vertices 0 and 1 are the previous section's left and right edge, 2 and 3 the current
        // one's. Both triangles wind the same way, so they face the same side.
        for (const int k : {0, 2, 1, 2, 3, 1}) triangles_.push_back(q + k);
        // Dropping whole repeats keeps the coordinate small without shifting the pattern: after a
        // quad of 1.3 repeats the next starts 0.3 further on.
        textureOffset += along - std::floor(along);
    }
    mesh_->SetVertices(vertices_);
    mesh_->SetNormals(normals_);
    mesh_->SetTangents(tangents_);
    mesh_->SetTriangles(triangles_);
    mesh_->SetColors(colors_);
    mesh_->SetUV(uv_);
    textureOffset = 0.0f;
    // A renderer merged into a static batch takes a changed mesh only when told.
    if (MeshFilter* filter = filter_.Get()) filter->SetMesh(mesh_);
}

void RacingLineManager::CreateRacingLine() {
    lastindex = -1;
    // At least one entry, because the ring size is used as a divisor.
    RacingLineParts.assign(static_cast<size_t>(std::max<int32_t>(MeshResolution, 1)), MarkSection{});
    numMarks = 0;
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    if (!interp_) interp_ = GetComponent<SplineInterpolator>();
    if (!mesh_) {
        MeshFilter* filter = filter_.Get();
        // Reuses the filter's mesh if there is one; otherwise the filter gets an empty mesh, even
        // if the build stops below for lack of nodes.
        mesh_ = filter != nullptr && filter->HasMesh() ? filter->GetMesh() : std::make_shared<Mesh>();
        if (filter != nullptr) filter->SetMesh(mesh_);
    }
    const std::vector<Node*> nodes = GetTransforms();
    if (nodes.size() < 2) return;
    if (MeshResolution < kLeastResolution) {
        // The next command builds.
        MeshResolution = kLeastResolution;
        LineSoftnessFactor = kSoftnessAfterResolutionRaise;
        return;
    }
    SplineInterpolator* interp = interp_.Get();
    if (interp == nullptr) return;
    // Segments run from 0 to this value inclusive, giving MeshResolution − 1 sections. That is one
    // fewer than the ring holds, which UpdateMeshFilter needs to keep the first quad: 1024 gives
    // 1022 segments and 1023 sections.
    LineSoftnessFactor = MeshResolution - 2;
    SetupSplineInterpolator(*interp, nodes);
    interp->StartInterpolation(nullptr, false, eWrapMode::ONCE);
    const float softness = static_cast<float>(Softness());
    for (int32_t i = 0; i <= LineSoftnessFactor; ++i) {
        const Vector3 p = interp->GetHermiteAtTime(static_cast<float>(i) * Duration / softness);
        // Looks at most 1 m straight down. The lift off the ground comes from AddLineNode, as the
        // offset passed here counts only with a positive minimum distance.
        const SurfaceProperties s = CastToCollider(GroundOffset, p, Vector3(0.0f, -1.0f, 0.0f), 0.0f, 1.0f);
        lastindex = AddLineNode(s.Position, s.Normal, 1.0f, lastindex);
    }
    // A running interpolator would move this object along the curve.
    interp->Reset();
    // Must run before numMarks returns to 0, since it bounds the loop over the sections.
    UpdateMeshFilter();
    lastindex = -1;
    numMarks = 0;
}

// Adds to any children already present and leaves the mesh alone; a further build is needed to see
// the result. A second call does nothing, because the first clears the container.
void RacingLineManager::CopyWaypointItemsAsNode() {
    const Object* container = WaypointContainer.Get();
    if (container == nullptr) return;
    for (Node* node : ContainerOrder(container->GetNode())) {
        Object& copy = CreateObject(node->GetObject().Name());
        // Parented before it is placed, so the copy ends at the waypoint's world pose whatever the
        // manager's own transform is.
        copy.GetNode().SetParent(&GetNode());
        copy.GetNode().SetPositionAndRotation(node->Position(), node->Rotation());
        copy.AddComponent<RacingLineItem>();
    }
    enableCopyMode = false;
    WaypointContainer = nullptr;
}

// Acts on the nodes the line currently uses, so with a container set the own children are
// untouched, and nodes without a RacingLineItem are passed over.
void RacingLineManager::ShowHideChildIcons(bool ShowIcons) {
    for (Node* node : GetTransforms()) {
        if (auto* item = node->GetObject().GetComponent<RacingLineItem>()) item->ShowIconGizmo = ShowIcons;
    }
}

}  // namespace vtr

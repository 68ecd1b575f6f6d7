/*
 * Builds a see-through copy of a car and poses it from recorded samples. Build walks the car's
 * descendants once, copies the drawn parts flat under one root and remembers which copies stand
 * for moving parts; Show then places the root and those copies, while the rest keep their place on
 * the root. The order MovingParts returns is shared by parts_ and the poses given to Show, so an
 * index must mean the same part in both. Build comes first, as Show does nothing without a root.
 */
#include "race/ghost_car.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "vehicle/car_wheel.h"

namespace vtr {

namespace {

// The ghost's paint leans a little towards this pale blue, so it reads as a ghost and not as a car.
constexpr Color kGhostTint{0.75f, 0.88f, 1.0f, 1.0f};
constexpr float kTintShare = 0.35f;

// Tints a copy, since the car itself still draws with the source. Pure red (1, 0, 0) becomes about
// (0.91, 0.31, 0.35), and its alpha is replaced by kAlpha whatever it was.
std::shared_ptr<Material> GhostMaterial(const Material& source) {
    auto material = std::make_shared<Material>(source);
    const Color c = source.GetColor();
    const Color tinted = Color::Lerp(c, kGhostTint, kTintShare);
    material->SetColor(tinted.WithAlpha(GhostCar::kAlpha));
    return material;
}

// Judged at the moment of Build: a part hidden then gets no copy and cannot appear later.
bool IsDrawnPart(const Object& object) {
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    return filter != nullptr && filter->HasMesh() && renderer != nullptr && renderer->Enabled() &&
           object.ActiveInHierarchy();
}

// The parts below a wheel that the copy leaves out: all but the wheel's model.
bool IsLeftOut(const Node& node, const std::vector<Node*>& movingParts) {
    if (std::find(movingParts.begin(), movingParts.end(), &node) != movingParts.end()) return false;
    // The walk starts at the parent, so a mesh on the wheel's own object is not left out on its
    // account.
    for (const Node* up = node.Parent(); up != nullptr; up = up->Parent()) {
        if (up->GetObject().GetComponent<VtrCar_Wheel>() != nullptr) return true;
    }
    return false;
}

}  // namespace

std::vector<Node*> GhostCar::MovingParts(const Object& car) {
    std::vector<Node*> parts;
    for (const VtrCar_Wheel* wheel : car.GetComponentsInChildren<VtrCar_Wheel>()) {
        // A wheel without a model takes no slot, so an index here need not be the wheel's index.
        if (Object* model = wheel->WheelModel.Get()) parts.push_back(&model->GetNode());
    }
    if (parts.size() > static_cast<size_t>(GhostLap::kMostParts)) parts.resize(GhostLap::kMostParts);
    return parts;
}

GhostPose GhostCar::PoseInCar(const Node& car, const Node& part) {
    return {car.InverseTransformPoint(part.Position()),
            Quaternion::Inverse(car.Rotation()) * part.Rotation()};
}

void GhostCar::Build(const Object& car, bool drawn, const char* name) {
    if (Object* old = root_.Get()) Destroy(*old);
    parts_.clear();
    Object& root = CreateObject(name);
    root_ = &root;
    // Hide returns at once while shown_ is false, so the flag is raised first to make it switch
    // the new root off.
    shown_ = true;
    Hide();
    if (!drawn) return;

    const Node& carNode = car.GetNode();
    const std::vector<Node*> moving = MovingParts(car);
    // One slot per moving part, even for one that is not drawn; that slot stays empty and Show
    // skips it.
    parts_.resize(moving.size());
    std::vector<Node*> below;
    carNode.Descendants(below, false);
    for (const Node* node : below) {
        const Object& source = node->GetObject();
        if (!IsDrawnPart(source) || IsLeftOut(*node, moving)) continue;
        Object& copy = CreateObject(source.Name());
        copy.AddComponent<MeshFilter>().SetMesh(source.GetComponent<MeshFilter>()->GetMesh());
        MeshRenderer& renderer = copy.AddComponent<MeshRenderer>();
        std::vector<std::shared_ptr<Material>> materials;
        for (const auto& material : source.GetComponent<MeshRenderer>()->DrawnMaterials()) {
            if (material != nullptr) materials.push_back(GhostMaterial(*material));
        }
        renderer.SetMaterials(std::move(materials));
        renderer.SetCastShadows(false);
        Node& copyNode = copy.GetNode();
        copyNode.SetParent(&root.GetNode(), false);
        const GhostPose pose = PoseInCar(carNode, *node);
        copyNode.SetLocalPosition(pose.position);
        copyNode.SetLocalRotation(pose.rotation);
        // The copy hangs directly below the root, so it takes the scale gathered from all the
        // source's parents.
        copyNode.SetLocalScale(node->LossyScale());
        const auto at = std::find(moving.begin(), moving.end(), node);
        if (at != moving.end()) parts_[static_cast<size_t>(at - moving.begin())] = &copyNode;
    }
}

void GhostCar::Show(const GhostPose& body, const GhostPose* parts, int count) {
    Object* root = root_.Get();
    if (root == nullptr) return;
    if (!shown_) {
        root->SetActive(true);
        shown_ = true;
    }
    root->GetNode().SetPositionAndRotation(body.position, body.rotation);
    const int posed = std::min(count, static_cast<int>(parts_.size()));
    for (int i = 0; i < posed; ++i) {
        if (Node* part = parts_[static_cast<size_t>(i)].Get()) {
            part->SetLocalPosition(parts[i].position);
            part->SetLocalRotation(parts[i].rotation);
        }
    }
}

void GhostCar::Hide() {
    Object* root = root_.Get();
    if (root == nullptr || !shown_) return;
    root->SetActive(false);
    shown_ = false;
}

}  // namespace vtr

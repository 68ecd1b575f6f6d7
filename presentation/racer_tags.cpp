#include "presentation/racer_tags.h"

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace vtr {

VTR_COMPONENT(Racer_Tags);

void Racer_Tags::OnStart() {
    _GameCamera = FindObject("_GameCamera");
    const Node* root = &GetObject().GetNode();
    while (root->Parent() != nullptr) root = root->Parent();
    if (root->GetObject().Tag() == "Player") GetObject().SetActive(false);
}

// After the frame: the race camera follows its car in its own after-frame step, which runs
// first (the camera stands before the spawned cars in scene order).
void Racer_Tags::OnLateFrame() {
    if (!_GameCamera) return;
    Node& node = GetObject().GetNode();
    const Node& camera = _GameCamera->GetNode();
    node.LookAt(node.Position() + camera.Rotation() * Vector3::forward, camera.Rotation() * Vector3::up);
}

}  // namespace vtr

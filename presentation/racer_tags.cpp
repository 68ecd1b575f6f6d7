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
// first (the camera stands before the spawned cars in scene order). Looking along the camera's
// forward with the camera's up is the camera's own rotation, so the tag takes it as it is.
void Racer_Tags::OnLateFrame() {
    if (!_GameCamera) return;
    GetObject().GetNode().SetRotation(_GameCamera->GetNode().Rotation());
}

}  // namespace vtr

/*
 * Draws textures placed directly on the screen, without a walk through the scene. Components enter
 * a shared list in OnCreate and leave it in OnDestroy or the destructor; DrawAll filters that
 * list, sorts it by z and draws it through the immediate GUI.
 */
#include "platform/gui/screen_texture.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_coordinates.h"
#include "platform/render/texture.h"

namespace vtr {

VTR_COMPONENT(ScreenTexture);

namespace {

// Every created screen texture, so that the GUI pass finds them without walking the scene.
std::vector<ScreenTexture*>& Listed() {
    static std::vector<ScreenTexture*> listed;
    return listed;
}

}  // namespace

ScreenTexture::~ScreenTexture() {
    // The list holds raw pointers, so an entry must not outlive its object; removing one that is
    // already gone does nothing.
    Unlist();
}

void ScreenTexture::Fields(FieldVisitor& fields) {
    fields("texture", texture);
    fields("pixelInset", pixelInset);
    fields("color", color);
}

void ScreenTexture::OnCreate() {
    // The search keeps a repeated OnCreate from listing, and so drawing, the same texture twice.
    if (std::find(Listed().begin(), Listed().end(), this) == Listed().end()) Listed().push_back(this);
}

void ScreenTexture::OnDestroy() {
    Unlist();
}

void ScreenTexture::Unlist() {
    auto& listed = Listed();
    listed.erase(std::remove(listed.begin(), listed.end(), this), listed.end());
}

Rect ScreenTexture::ScreenRect() const {
    const Vector3 position = GetNode().Position();
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // The node's position is a fraction of the screen, the inset is in pixels. On 800 x 600,
    // position (0.5, 0.5) with inset (-32, -32, 64, 64) gives (368, 268, 64, 64).
    return {position.x * width + pixelInset.x, position.y * height + pixelInset.y, pixelInset.width,
            pixelInset.height};
}

bool ScreenTexture::HitTest(Vector2 screenPixel) const {
    return ScreenRect().Contains(screenPixel);
}

void ScreenTexture::DrawAll() {
    static std::vector<ScreenTexture*> drawn;  // reused every frame
    drawn.clear();
    for (ScreenTexture* item : Listed()) {
        if (item->texture && item->IsActiveAndEnabled()) drawn.push_back(item);
    }
    // Insertion sort: stable (equal z keep creation order), allocation-free, and the lists are short.
    for (size_t i = 1; i < drawn.size(); ++i) {
        ScreenTexture* moving = drawn[i];
        const float z = moving->GetNode().Position().z;
        size_t j = i;
        // Larger z moves towards the end, so it is drawn later and lands on top.
        for (; j > 0 && drawn[j - 1]->GetNode().Position().z > z; --j) drawn[j] = drawn[j - 1];
        drawn[j] = moving;
    }
    const float screenHeight = static_cast<float>(Screen::Height());
    for (ScreenTexture* item : drawn) {
        Gui::SetColor(item->color);
        Gui::DrawTexture(ScreenToGuiRect(item->ScreenRect(), screenHeight), item->texture);
    }
    // Resets the tint so that the last texture's colour does not carry over to later GUI drawing.
    Gui::SetColor(vtr::Color::white);
}

}  // namespace vtr

#pragma once
// Text placed in the world (racer name and position tags), drawn in a small built-in stroke font,
// unlit and depth tested like the scene. The text lies in the node's
// XY plane, read looking along +Z, centred on the node; with faceCamera it turns to face the camera
// every frame whatever the node's rotation. Several lines are separated by '\n'.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace vtr {

class TextMesh3D : public Component {
public:
    TextMesh3D();
    ~TextMesh3D() override;

    std::string text;
    Color color = Color::white;
    float characterSize = 0.25f;  // metres, the height of one line
    bool faceCamera = true;

    void Fields(FieldVisitor& fields) override;

    const std::string& Text() const { return text; }
    void SetText(std::string_view newText) { text.assign(newText); }

    static const std::vector<TextMesh3D*>& All();
};

}  // namespace vtr

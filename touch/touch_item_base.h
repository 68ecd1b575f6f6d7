#pragma once
// The base of every on-screen touch item (buttons, toggle button, wheel) of both item families:
// the published state of iVtrTouchItem in its backing fields, and the dimming of an item while it
// is not pressed. Every item's scene object is a child of its touch manager's scene object.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "touch/ivtr_touch_item.h"

namespace vtr {

class ScreenTexture;

class TouchItemBase : public Component, public iVtrTouchItem {
public:
    enum class ButtonTouchState { Pressed = 1, Released = 2, Disabled = 3 };

    bool _IsPressed = false;
    bool _IsToggled = false;
    float _CurrentAngle = 0.0f;      // degrees, wheel only
    float _CurrentFloat = 0.0f;      // −1 … 1, wheel only
    int32_t _CurrentInt = 0;         // −1, 0 or 1, wheel only
    bool EnableAlphaOnPress = true;  // dim the item while it is not pressed
    float AlphaValue = 0.25f;        // alpha while not pressed

    void Fields(FieldVisitor& f) override;

    bool IsPressed() const override { return _IsPressed; }
    void SetIsPressed(bool value) override { _IsPressed = value; }
    bool IsToggled() const override { return _IsToggled; }
    void SetIsToggled(bool value) override { _IsToggled = value; }
    float CurrentAngle() const override { return _CurrentAngle; }
    void SetCurrentAngle(float value) override { _CurrentAngle = value; }
    float CurrentFloat() const override { return _CurrentFloat; }
    void SetCurrentFloat(float value) override { _CurrentFloat = value; }
    int32_t CurrentInt() const override { return _CurrentInt; }
    void SetCurrentInt(int32_t value) override { _CurrentInt = value; }

    // The alpha an item shows: 1 while pressed or when dimming is off, else AlphaValue.
    float AlphaFor(bool isPressed) const;
    // Keeps the texture's colour and gives it AlphaFor(isPressed).
    void ChangeAlpha(ScreenTexture& texture, bool isPressed) const;

protected:
    // The component of type MANAGER on the parent scene object, or nullptr.
    template <class Manager>
    Manager* ManagerOnParent() const {
        const Node* parent = GetNode().Parent();
        return parent != nullptr ? parent->GetObject().GetComponent<Manager>() : nullptr;
    }
};

}  // namespace vtr

VTR_ENUM(vtr::TouchItemBase::ButtonTouchState, Pressed, Released, Disabled);

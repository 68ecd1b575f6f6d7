#pragma once
// The touch items of the template manager (tapcraft_pro_manager.h), registered for scenes as
// "TouchButton", "TouchToggleButton" and "TouchWheel". Each looks up the template manager on its
// parent object on start; a button also takes the screen texture on its own object.

#include <memory>

#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "touch/tapcraft_pro_manager.h"
#include "touch/touch_button_base.h"
#include "touch/touch_item_data.h"
#include "touch/touch_wheel_base.h"

namespace vtr {
class Texture;
}

namespace vtr::TapcraftPro {

// A held button: pressed while a finger touched down or rests on it, released when that finger
// lifts (touch_button_base.h). A negative AlphaValue is raised to 0 every frame.
class TouchButton : public TouchButtonBase {
public:
    Ref<TapcraftManager> tapcraftManager;  // found on start
    TouchItemData* TouchData = nullptr;    // the bank entry the button follows

    void OnStart() override;
    void OnFrame() override;
};

// A button that flips IsToggled once per touch (OneShot on by default) and shows ToggledTexture
// while toggled, ReleasedTexture while not, when they are set. Unlike the plain button it lets go
// in every frame it is not pressed anew.
class TouchToggleButton : public TouchButtonBase {
public:
    Ref<TapcraftManager> tapcraftManager;      // found on start
    std::shared_ptr<Texture> ReleasedTexture;  // optional
    std::shared_ptr<Texture> ToggledTexture;   // optional
    TouchItemData* TouchData = nullptr;

    TouchToggleButton() { OneShot = true; }

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
};

class TouchWheel : public TouchWheelOf<TapcraftManager> {};

}  // namespace vtr::TapcraftPro

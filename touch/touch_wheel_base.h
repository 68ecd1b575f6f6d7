#pragma once
// The on-screen steering wheel of both item families, turned by one finger and drawn by itself in
// the GUI pass. Its angle points at the finger: the direction of the finger seen from the wheel's
// centre, 0 straight up, +90 level to the right, up to ±MaxAngle below the centre; with no finger on
// it the wheel springs back to the centre at CenterSpeed. It publishes CurrentAngle, CurrentFloat
// (angle / MaxAngle, or through SensitivityCurve) and CurrentInt, and never IsPressed.
//
// Its node position places it in screen fractions from the bottom-left: (0, 0) puts the wheel in
// the bottom-left corner, a 1 pushes it half off the right or top edge.
//
// Touch positions are bottom-left pixels, the wheel's own geometry (AlignLeft, AlignTop,
// rectWheel, mtPos) top-left GUI pixels; gui_coordinates.h converts between them.

#include <memory>
#include <string>

#include "platform/core/ref.h"
#include "platform/math/animation_curve.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "touch/touch_item_base.h"
#include "touch/touch_item_data.h"

namespace vtr {

class TapcraftManagerBase;
class Texture;

class TouchWheelBase : public TouchItemBase {
public:
    float MaxAngle = 105.0f;           // degrees either side; 0 or less gives a dead wheel (CurrentFloat 0)
    bool UseSensitivityCurve = false;  // map the angle through SensitivityCurve
    AnimationCurve SensitivityCurve;   // |angle| / MaxAngle (0 … 1) → output magnitude
    float CenterSpeed = 5.0f;          // return to the centre, fraction of the angle per second; at least 1
    std::shared_ptr<Texture> WheelTexture;  // the built-in wheel when the scene sets none
    Vector2 WheelSize{200.0f, 200.0f};      // pixels
    Color TextureColor = Color::white;
    std::shared_ptr<Texture> DbgTouchMask;       // when set, drawn over the wheel's touch square
    Color TextureColorWithAlpha = Color::white;  // the tint drawn: TextureColor with the pressed alpha
    std::string TurnRotation;  // turn marker; the wheel re-centres while it is empty; cleared every GUI pass

    // Per-frame geometry, GUI pixels (origin top-left).
    Vector2 rotatePivot;                 // the wheel's centre on screen
    Vector2 posWheel;                    // its top-left corner
    Rect rectWheel;                      // where it is drawn
    Rect rectPivot;                      // its touch square
    Vector2 WheelPivot{200.0f, 200.0f};  // its centre relative to its own corner
    float AlignLeft = 0.0f;
    float AlignTop = 0.0f;
    Vector2 mtPos;  // the finger relative to the wheel's corner
    Vector2 ntPos;  // the last bank position examined (bottom-left pixels)
    float sH = 0.0f;
    float sW = 0.0f;
    TouchItemData* TouchData = nullptr;  // the bank entry the wheel follows

    void Fields(FieldVisitor& f) override;
    void OnGui() override;

protected:
    void ReadScreenSize();
    // One frame (see the .cpp for the steps); MANAGER is the family's manager, nullptr when missing.
    void WheelFrame(TapcraftManagerBase* manager);

private:
    // Looks for a finger in the search zone and turns the wheel towards one that is on it; true
    // when a finger is on the wheel.
    bool FollowFinger(TapcraftManagerBase& manager);
    void PublishAngle();
};

// A wheel of the family whose manager is MANAGER: it takes that manager from its parent object.
template <class Manager>
class TouchWheelOf : public TouchWheelBase {
public:
    Ref<Manager> tapcraftManager;  // found on start

    void OnStart() override {
        ReadScreenSize();
        tapcraftManager = ManagerOnParent<Manager>();
    }
    void OnFrame() override { WheelFrame(tapcraftManager.Get()); }
};

}  // namespace vtr

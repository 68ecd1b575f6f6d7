#include "touch/touch_wheel_base.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_coordinates.h"
#include "platform/math/mathf.h"
#include "platform/render/texture.h"
#include "touch/tapcraft_manager_base.h"

namespace vtr {
namespace {

// An angle this close to the centre counts as centred, degrees.
constexpr float kCentredAngle = 0.05f;
// A finger closer than this to the pivot (pixels, squared) shows no direction to turn to.
constexpr float kPivotDeadZoneSqr = 1e-6f;

}  // namespace

void TouchWheelBase::Fields(FieldVisitor& f) {
    TouchItemBase::Fields(f);
    f("MaxAngle", MaxAngle);
    f("UseSensitivityCurve", UseSensitivityCurve);
    f("SensitivityCurve", SensitivityCurve);
    f("CenterSpeed", CenterSpeed);
    f("WheelTexture", WheelTexture);
    f("WheelSize", WheelSize);
    f("TextureColor", TextureColor);
    f("DbgTouchMask", DbgTouchMask);
}

void TouchWheelBase::ReadScreenSize() {
    sH = static_cast<float>(Screen::Height());
    sW = static_cast<float>(Screen::Width());
}

// One frame:
//   1. the screen size;
//   2. the place from the node position p: AlignLeft = clamp(p.x, 0, 1) × (sW − width / 2),
//      AlignTop = (sH − height) − clamp(p.y, −1, 1) × (sH − height / 2);
//   3. without a manager, nothing more;
//   4. CenterSpeed of 1 or less becomes 1, a negative AlphaValue 0;
//   5. while TurnRotation is empty the angle springs back by CenterSpeed × frame time of itself,
//      and snaps to 0 below 0.05°;
//   6. the touch square and the pivot at its centre;
//   7. the finger (FollowFinger);
//   8. the alpha, the angle clamped to ±MaxAngle, CurrentFloat and CurrentInt (PublishAngle).
void TouchWheelBase::WheelFrame(TapcraftManagerBase* manager) {
    ReadScreenSize();
    const Vector3 p = GetNode().Position();
    AlignLeft = Mathf::Clamp(p.x, 0.0f, 1.0f) * (sW - WheelSize.x / 2.0f);
    AlignTop = (sH - WheelSize.y) - Mathf::Clamp(p.y, -1.0f, 1.0f) * (sH - WheelSize.y / 2.0f);
    if (manager == nullptr) return;

    if (!(CenterSpeed > 1.0f)) CenterSpeed = 1.0f;
    if (AlphaValue < 0.0f) AlphaValue = 0.0f;
    if (TurnRotation.empty()) {
        _CurrentAngle = Mathf::Lerp(_CurrentAngle, 0.0f, CenterSpeed * Time::FrameTime());
        if (std::fabs(_CurrentAngle) < kCentredAngle) _CurrentAngle = 0.0f;
    }
    rectPivot = Rect(AlignLeft, rectWheel.y, WheelSize.x, WheelSize.y);
    WheelPivot = Vector2(rectPivot.width / 2.0f, rectPivot.height / 2.0f);

    const bool pressed = FollowFinger(*manager);
    TextureColorWithAlpha = TextureColor.WithAlpha(AlphaFor(pressed));
    PublishAngle();
}

bool TouchWheelBase::FollowFinger(TapcraftManagerBase& manager) {
    // The search zone: left of the wheel's right edge and below a line one wheel height above its
    // top, in bottom-left pixels. The first bank entry inside it is followed; with none, the wheel
    // keeps following the entry it had.
    const float zoneRight = WheelSize.x + AlignLeft;
    const float zoneTop = WheelSize.y + (sH - AlignTop);
    for (TouchItemData& entry : manager.TouchBank) {
        ntPos = entry.Position;
        if (ntPos.x > 0.0f && ntPos.x < zoneRight && ntPos.y > 0.0f && ntPos.y < zoneTop) {
            TouchData = &entry;
            break;
        }
    }
    if (TouchData == nullptr) return false;

    mtPos = ScreenToGuiPoint(TouchData->Position, sH) - Vector2(AlignLeft, AlignTop);
    const bool onWheel = mtPos.x > 0.0f && mtPos.x < WheelSize.x && mtPos.y > 0.0f && mtPos.y < WheelSize.y;
    if (!onWheel) return false;  // the wheel keeps springing back

    // Upright: y up from the wheel's bottom edge, so that (0, 1) points to its top.
    const Vector2 upright(mtPos.x, WheelSize.y - mtPos.y);
    const Vector2 offset = upright - WheelPivot;
    if (offset.SqrMagnitude() > kPivotDeadZoneSqr) {
        const float angle = Vector2::Angle(Vector2::up, offset);  // 0 … 180, cosine clamped
        _CurrentAngle = upright.x <= WheelPivot.x ? -angle : angle;
    }
    return true;
}

void TouchWheelBase::PublishAngle() {
    // A non-finite angle (from any source) would never spring back: it restarts at the centre.
    if (!std::isfinite(_CurrentAngle)) _CurrentAngle = 0.0f;
    // MaxAngle of 0 or less (or not a number) leaves no travel: the wheel reads centred.
    const float limit = MaxAngle > 0.0f ? MaxAngle : 0.0f;
    _CurrentAngle = Mathf::Clamp(_CurrentAngle, -limit, limit);
    if (limit > 0.0f) {
        const float ratio = _CurrentAngle / limit;
        if (UseSensitivityCurve) {
            const float magnitude = SensitivityCurve.Evaluate(std::fabs(ratio));
            _CurrentFloat = _CurrentAngle < 0.0f ? -magnitude : magnitude;
        } else {
            _CurrentFloat = Mathf::Clamp(ratio, -1.0f, 1.0f);
        }
    } else {
        _CurrentFloat = 0.0f;
    }
    _CurrentInt = _CurrentFloat > 0.0f ? 1 : (_CurrentFloat < 0.0f ? -1 : 0);
}

void TouchWheelBase::OnGui() {
    TurnRotation.clear();
    posWheel = Vector2(AlignLeft, AlignTop);
    rectWheel = Rect(posWheel, WheelSize);
    rotatePivot = rectWheel.center();
    if (DbgTouchMask) Gui::DrawTexture(rectPivot, DbgTouchMask);
    const GuiMatrix saved = Gui::Matrix();
    Gui::RotateAroundPivot(_CurrentAngle, rotatePivot);
    Gui::SetColor(TextureColorWithAlpha);
    Gui::DrawTexture(rectWheel, WheelTexture);
    Gui::SetMatrix(saved);
}

}  // namespace vtr

#pragma once
// The template touch manager, on the scene object "_TapcraftProManager": besides the touch bank and
// the item list (tapcraft_manager_base.h) it lays the controls out by a control template — which
// of the seven layout items (throttle, brake, steer left, steer right, wheel, shift up, shift down)
// are shown, on which layout slot, and which driving options are on — and can mirror the layout
// left to right. Camera, reset, pause, mirror and the spare buttons are shown as the scene has
// them; the spare buttons are moved to their slots with the others.
//
// A layout slot is (x, y, width, height): x and y the item's place in screen fractions from the
// bottom-left corner, width and height in pixels. An item's size is its own pixel inset; the
// slot's width only mirrors the place, and lands in the node's depth (the screen textures' z).
//
// Registered for scenes as "TapcraftManager"; its items are TouchButton, TouchToggleButton and
// TouchWheel (tapcraft_pro_touch_items.h).

#include <string_view>

#include "platform/core/fields.h"
#include "platform/math/color.h"
#include "platform/math/vector4.h"
#include "touch/tapcraft_manager_base.h"

namespace vtr::TapcraftPro {

// What each template shows and switches on (the table lives in the .cpp).
enum class eControlTemplate {
    ThrottleTilt_Steer = 0,
    ThrottleButton_Steer = 1,
    ThrottleWheel_Steer = 2,
    BrakeTilt_Steer = 10,
    BrakeButton_Steer = 11,
    BrakeWheel_Steer = 12,
    ThrottleBrake1Tilt_Steer = 20,
    ThrottleBrake2Tilt_Steer = 21,
    ThrottleBrakeButton_Steer = 22,
    ThrottleBrakeWheel_Steer = 23,
    ShifterOnly = 30,
    HideAll = 100,  // hides the seven layout items, moves nothing, leaves the options as they are
};

class TapcraftManager : public TapcraftManagerBase {
public:
    bool EnableTouch = true;  // read the device's touches; while clear the bank keeps its last state
    eControlTemplate ControlTemplate = eControlTemplate::ThrottleBrake1Tilt_Steer;
    bool FlipPositions = false;  // mirror the layout left to right, from the next SwitchTemplate on
    bool EnableEditControlPositions = false;  // draw the layout slots in the GUI pass

    bool showPA = true;
    Vector4 PositionA{0.84f, 0.08f, 100.0f, 200.0f};  // throttle
    bool showPB1 = true;
    Vector4 PositionB1{0.616f, 0.08f, 150.0f, 100.0f};  // brake, beside the throttle
    bool showPB2 = true;
    Vector4 PositionB2{0.15f, 0.08f, 150.0f, 100.0f};  // brake, on the left side
    bool showPC = true;
    Vector4 PositionC{0.75f, 0.05f, 100.0f, 200.0f};  // the one pedal of one-pedal templates
    bool showPD = true;
    Vector4 PositionD{0.07f, 0.08f, 100.0f, 200.0f};  // steer left
    bool showPE = true;
    Vector4 PositionE{0.163f, 0.08f, 100.0f, 200.0f};  // steer right
    bool showPF = true;
    Vector4 PositionF{0.078f, 0.08f, 200.0f, 200.0f};  // wheel
    bool showPG = true;
    Vector4 PositionG{0.09f, 0.68f, 200.0f, 100.0f};  // shift up
    bool showPH = true;
    Vector4 PositionH{0.09f, 0.517f, 200.0f, 100.0f};  // shift down
    bool showPI = true;
    Vector4 PositionI{0.09f, 0.517f, 200.0f, 100.0f};  // spare button 1
    bool showPJ = true;
    Vector4 PositionJ{0.09f, 0.517f, 200.0f, 100.0f};  // spare button 2

    float sH = 0.0f;  // screen height and width in pixels, refreshed every frame
    float sW = 0.0f;

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnGui() override;

    // Stores TEMPLATETO in ControlTemplate and applies it at once: visibility, places, options.
    void SwitchTemplate(eControlTemplate TemplateTo);
    // Switches the scene object of each layout item on or off; items not set are skipped.
    void EnableDisableButtons(bool bThrottle, bool bBreak, bool bSteerLeft, bool bSteerRight,
                              bool bSteerWheel, bool bShiftUp, bool bShiftDown);
    // Moves each item that is set to (x, y, width) of FlipPosition(its slot). Mirrored, steer left
    // and steer right trade slots, and so do shift up and shift down.
    void MoveButtonsToPositions(Vector4 vThrottle, Vector4 vBrake, Vector4 vSteerLeft, Vector4 vSteerRight,
                                Vector4 vSteerWheel, Vector4 vShiftUp, Vector4 vShiftDown, Vector4 vMisc1,
                                Vector4 vMisc2);
    // Sets the six option flags.
    void ControlFeatures(bool bAutoThrottle, bool bAutoBrake, bool bTiltSteer, bool vAutoGear,
                         bool vTouchWheel, bool vButtonSteer);
    // SOURCE, or mirrored about the screen's vertical centre line with FlipPositions:
    // (1 − x − width / sW, y, width, height). Before the screen size is known it is read now; a
    // screen of no width mirrors the place alone (1 − x).
    Vector4 FlipPosition(Vector4 Source);
    // The edit overlay of one slot: a GUI box over it labelled with POSITIONNAME and its place.
    // COLOUR is not used for drawing.
    void DrawRect(Vector4 position, Color colour, std::string_view positionName);

private:
    void ReadScreenSize();
};

}  // namespace vtr::TapcraftPro

VTR_ENUM(vtr::TapcraftPro::eControlTemplate, ThrottleTilt_Steer, ThrottleButton_Steer, ThrottleWheel_Steer,
         BrakeTilt_Steer, BrakeButton_Steer, BrakeWheel_Steer, ThrottleBrake1Tilt_Steer,
         ThrottleBrake2Tilt_Steer, ThrottleBrakeButton_Steer, ThrottleBrakeWheel_Steer, ShifterOnly, HideAll);

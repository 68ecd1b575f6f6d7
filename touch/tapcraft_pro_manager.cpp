/*
 * Turns a control template into a screen layout: which touch items are active, where they sit and
 * which driving options the touch controller reads. SwitchTemplate looks the template up in a
 * constant table, then shows, places and sets the options in turn; the start step calls it once,
 * after the screen size and the player's mirror setting are known. From then on the frame step
 * refreshes the touch bank, and the GUI step can outline the layout slots for editing. Placement
 * and outlines share the screen size kept in sW and sH, and mirroring is worked out on copies, so
 * the slots themselves keep the scene's values.
 */
#include "touch/tapcraft_pro_manager.h"

#include <array>
#include <string>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_coordinates.h"
#include "platform/io/player_settings.h"
#include "platform/math/mathf.h"
#include "platform/math/rect.h"
#include "touch/touch_order.h"

// The order value puts this manager's frame step ahead of the touch items, so that they read a
// bank already holding this frame's touches.
VTR_COMPONENT_ORDERED(vtr::TapcraftPro::TapcraftManager, vtr::TouchOrder::kManager);

namespace vtr::TapcraftPro {
namespace {

using Slot = Vector4 TapcraftManager::*;

// One control template: the layout items it shows (the two steer buttons and the two shift buttons
// go together), the slots of the two pedals, and the driving options it writes.
struct ControlLayout {
    eControlTemplate id;
    bool throttle, brake, steerButtons, wheel, shifters;
    // Pointers to members, not positions: the table stays constant while each switch reads the
    // slots' current values. Both must be filled in even for a pedal the template hides, because
    // SwitchTemplate dereferences both and moves the hidden pedal too.
    Slot throttleAt, brakeAt;
    // Gears come before tilt here, but after it in ControlFeatures. All are plain bools, so a
    // mixed-up order compiles without complaint.
    bool autoThrottle, autoBrake, autoGear, tiltSteer, wheelSteer, buttonSteer;
};

// Short names for the pedal slots, to keep the rows of the table below readable.
constexpr Slot A = &TapcraftManager::PositionA;
constexpr Slot B1 = &TapcraftManager::PositionB1;
constexpr Slot B2 = &TapcraftManager::PositionB2;
constexpr Slot C = &TapcraftManager::PositionC;

// One pedal goes on C at the right; two pedals put the throttle on A and the brake on B1 beside it,
// or on B2 at the left side of the screen.
constexpr std::array<ControlLayout, 11> kLayouts{{
    //                                      thr    brk    steer  wheel  shift  thr@ brk@ aThr   aBrk   aGear
    //                                      tilt   wheel  btn
    {eControlTemplate::ThrottleTilt_Steer, true, false, false, false, false, C, B1, false, true, true, true,
     false, false},
    {eControlTemplate::ThrottleButton_Steer, true, false, true, false, false, C, B1, false, true, true, false,
     false, true},
    {eControlTemplate::ThrottleWheel_Steer, true, false, false, true, false, C, B1, false, true, true, false,
     true, false},
    {eControlTemplate::BrakeTilt_Steer, false, true, false, false, false, C, C, true, false, true, true,
     false, false},
    {eControlTemplate::BrakeButton_Steer, false, true, true, false, false, C, C, true, false, true, false,
     false, true},
    {eControlTemplate::BrakeWheel_Steer, false, true, false, true, false, C, C, true, false, true, false,
     true, false},
    {eControlTemplate::ThrottleBrake1Tilt_Steer, true, true, false, false, false, A, B1, false, false, true,
     true, false, false},
    {eControlTemplate::ThrottleBrake2Tilt_Steer, true, true, false, false, false, C, B2, false, false, true,
     true, false, false},
    {eControlTemplate::ThrottleBrakeButton_Steer, true, true, true, false, false, A, B1, false, false, true,
     false, false, true},
    {eControlTemplate::ThrottleBrakeWheel_Steer, true, true, false, true, false, A, B1, false, false, true,
     false, true, false},
    {eControlTemplate::ShifterOnly, false, false, false, false, true, A, B1, true, false, false, false, false,
     false},
}};

// The result points into the constant table and stays valid for good. HideAll has no row, so it
// gives nullptr like an unknown value; SwitchTemplate deals with it before asking.
const ControlLayout* FindLayout(eControlTemplate id) {
    for (const ControlLayout& layout : kLayouts) {
        if (layout.id == id) return &layout;
    }
    return nullptr;
}

// The slots in the edit overlay's order, with their labels.
struct SlotOverlay {
    // Whether the slot's outline is drawn in the edit overlay; it has no say in whether the item
    // itself is shown.
    bool TapcraftManager::*show;
    Slot slot;
    std::string_view label;
};
constexpr std::array<SlotOverlay, 11> kOverlay{{
    {&TapcraftManager::showPA, &TapcraftManager::PositionA, "Position A\r\nThrottle"},
    {&TapcraftManager::showPB1, &TapcraftManager::PositionB1, "Position B1\r\nBrake"},
    {&TapcraftManager::showPB2, &TapcraftManager::PositionB2, "Position B2\r\nBrake"},
    {&TapcraftManager::showPC, &TapcraftManager::PositionC, "Position C\r\nThrottle or Brake"},
    {&TapcraftManager::showPD, &TapcraftManager::PositionD, "Position D\r\nSteer Left"},
    {&TapcraftManager::showPE, &TapcraftManager::PositionE, "Position E\r\nSteer Right"},
    {&TapcraftManager::showPF, &TapcraftManager::PositionF, "Position F\r\n(Wheel)"},
    {&TapcraftManager::showPG, &TapcraftManager::PositionG, "Position F\r\n(Shift Up)"},
    {&TapcraftManager::showPH, &TapcraftManager::PositionH, "Position F\r\n(Shift Down)"},
    {&TapcraftManager::showPI, &TapcraftManager::PositionI, "Position I\r\n(Misc Button 1)"},
    {&TapcraftManager::showPJ, &TapcraftManager::PositionJ, "Position J\r\n(Misc Button 2)"},
}};

// Switches the item's whole object, not just the component. An item the scene leaves unset is
// skipped.
void Show(const Ref<TouchItemBase>& item, bool on) {
    if (TouchItemBase* target = item.Get()) target->GetObject().SetActive(on);
}

}  // namespace

// The base's shared field lists are woven in between this class's own fields, which gives this
// manager its own field order.
void TapcraftManager::Fields(FieldVisitor& f) {
    ContractFields(f);
    f("EnableTouch", EnableTouch);
    BankFields(f);
    f("ControlTemplate", ControlTemplate);
    f("FlipPositions", FlipPositions);
    ItemFields(f);
    f("EnableEditControlPositions", EnableEditControlPositions);
    f("showPA", showPA);
    f("PositionA", PositionA);
    f("showPB1", showPB1);
    f("PositionB1", PositionB1);
    f("showPB2", showPB2);
    f("PositionB2", PositionB2);
    f("showPC", showPC);
    f("PositionC", PositionC);
    f("showPD", showPD);
    f("PositionD", PositionD);
    f("showPE", showPE);
    f("PositionE", PositionE);
    f("showPF", showPF);
    f("PositionF", PositionF);
    f("showPG", showPG);
    f("PositionG", PositionG);
    f("showPH", showPH);
    f("PositionH", PositionH);
    f("showPI", showPI);
    f("PositionI", PositionI);
    f("showPJ", showPJ);
    f("PositionJ", PositionJ);
}

// Read anew by each step that needs it, because the size can change while running, as when a
// window is resized or a device turned.
void TapcraftManager::ReadScreenSize() {
    sH = static_cast<float>(Screen::Height());
    sW = static_cast<float>(Screen::Width());
}

void TapcraftManager::OnStart() {
    ReadScreenSize();
    // The player's mirror turns the scene's layout round once more.
    if (PlayerSettings::Current().mirrorTouchLayout) FlipPositions = !FlipPositions;
    // Comes after the mirror is settled, since positions are computed here and then stay put: a
    // later change of FlipPositions shows at the next switch. The mirror toggles rather than sets
    // the flag, so a scene already flipped turns back for a player who mirrors.
    SwitchTemplate(ControlTemplate);
}

void TapcraftManager::OnFrame() {
    ReadScreenSize();
    // With touch off the bank is left as it stands: taking in new touches and freeing lifted ones
    // both happen in RefreshBank.
    if (!EnableTouch) return;
    RefreshBank();
}

void TapcraftManager::OnGui() {
    if (!EnableEditControlPositions) return;
    ReadScreenSize();
    for (const SlotOverlay& overlay : kOverlay) {
        // The slot is drawn as stored, without FlipPosition, so under a mirrored layout the
        // outline marks the scene's value and not where the item now sits.
        if (this->*overlay.show) DrawRect(this->*overlay.slot, Color::red, overlay.label);
    }
}

void TapcraftManager::SwitchTemplate(eControlTemplate TemplateTo) {
    ControlTemplate = TemplateTo;
    // Hiding touches neither positions nor driving options; those of the previous template remain.
    // The camera, mirror, reset, pause and spare buttons keep their state as well, as they are not
    // among the seven items switched.
    if (TemplateTo == eControlTemplate::HideAll) {
        EnableDisableButtons(false, false, false, false, false, false, false);
        return;
    }
    const ControlLayout* layout = FindLayout(TemplateTo);
    // ControlTemplate already holds the unknown value at this point, though items and options
    // still belong to the template before it.
    if (layout == nullptr) {
        Log::Warning("TAPCRAFT WARNING : Control template " + std::to_string(static_cast<int>(TemplateTo)) +
                     " is unknown! The touch controls stay as they are.");
        return;
    }
    EnableDisableButtons(layout->throttle, layout->brake, layout->steerButtons, layout->steerButtons,
                         layout->wheel, layout->shifters, layout->shifters);
    // Hidden items are moved along with the visible ones. The two spare buttons get their slots
    // with every known template, while whether they show is not decided here.
    MoveButtonsToPositions(this->*layout->throttleAt, this->*layout->brakeAt, PositionD, PositionE, PositionF,
                           PositionG, PositionH, PositionI, PositionJ);
    ControlFeatures(layout->autoThrottle, layout->autoBrake, layout->tiltSteer, layout->autoGear,
                    layout->wheelSteer, layout->buttonSteer);
}

void TapcraftManager::EnableDisableButtons(bool bThrottle, bool bBreak, bool bSteerLeft, bool bSteerRight,
                                           bool bSteerWheel, bool bShiftUp, bool bShiftDown) {
    Show(Throttle, bThrottle);
    Show(Brake, bBreak);
    Show(SteerLeft, bSteerLeft);
    Show(SteerRight, bSteerRight);
    Show(Wheel, bSteerWheel);
    Show(ShiftUp, bShiftUp);
    Show(ShiftDown, bShiftDown);
}

void TapcraftManager::MoveButtonsToPositions(Vector4 vThrottle, Vector4 vBrake, Vector4 vSteerLeft,
                                             Vector4 vSteerRight, Vector4 vSteerWheel, Vector4 vShiftUp,
                                             Vector4 vShiftDown, Vector4 vMisc1, Vector4 vMisc2) {
    // Mirroring alone would put the left button to the right of the right one. Take slots at x
    // 0.05 and 0.2, each a tenth of the screen wide: they mirror to 0.85 and 0.7. With the slots
    // exchanged first, left lands on 0.7 and right on 0.85. The arguments are copies, so PositionD
    // to PositionH are unchanged.
    if (FlipPositions) {
        std::swap(vSteerLeft, vSteerRight);
        std::swap(vShiftUp, vShiftDown);
    }
    auto place = [this](const Ref<TouchItemBase>& item, Vector4 slot) {
        TouchItemBase* target = item.Get();
        if (target == nullptr) return;
        // Starts from the stored slot each time and not from where the item is now, so repeated
        // switches do not mirror it back and forth.
        const Vector4 to = FlipPosition(slot);
        target->GetNode().SetPosition(Vector3(to.x, to.y, to.z));
    };
    place(Throttle, vThrottle);
    place(Brake, vBrake);
    place(SteerLeft, vSteerLeft);
    place(SteerRight, vSteerRight);
    place(Wheel, vSteerWheel);
    place(ShiftUp, vShiftUp);
    place(ShiftDown, vShiftDown);
    place(Misc1Button, vMisc1);
    place(Misc2Button, vMisc2);
}

// Writes the flags that the iVtrTCM getters return. _EnableDrivingOptions is left alone, so
// whether the controller follows these options is not the template's choice.
void TapcraftManager::ControlFeatures(bool bAutoThrottle, bool bAutoBrake, bool bTiltSteer, bool vAutoGear,
                                      bool vTouchWheel, bool vButtonSteer) {
    _EnableAutoThrottle = bAutoThrottle;
    _EnableAutoBrake = bAutoBrake;
    _EnableTiltSteer = bTiltSteer;
    _EnableAutoGear = vAutoGear;
    _EnableTouchWheelSteer = vTouchWheel;
    _EnableButtonSteer = vButtonSteer;
}

Vector4 TapcraftManager::FlipPosition(Vector4 Source) {
    if (!FlipPositions) return Source;
    // A template may be switched before the start step read the screen size.
    if (!(sW > 0.0f)) ReadScreenSize();
    // x is a share of the screen but z is a width in pixels, hence the division. The width must
    // come off because x marks the slot's left edge: x 0.75 and width 192 on a 960 pixel screen
    // give 1 − 0.75 − 0.2 = 0.05. Should the screen still have no width, the share is 0, which
    // avoids dividing by zero.
    const float widthShare = sW > 0.0f ? Source.z / sW : 0.0f;
    return {1.0f - Source.x - widthShare, Source.y, Source.z, Source.w};
}

void TapcraftManager::DrawRect(Vector4 position, Color colour, std::string_view positionName) {
    (void)colour;
    // Position shares are held within one screen size either way, and the label prints these held
    // values, so a stored 1.4 is drawn and labelled as 1. Width and height are pixels already and
    // are not scaled. sW and sH must be current, which OnGui sees to before calling.
    const float x = Mathf::Clamp(position.x, -1.0f, 1.0f);
    const float y = Mathf::Clamp(position.y, -1.0f, 1.0f);
    const Rect slot = ScreenToGuiRect(Rect(x * sW, y * sH, position.z, position.w), sH);
    Gui::Box(slot, std::string(positionName) + "\r\n" + FloatText(x) + "-" + FloatText(y));
}

}  // namespace vtr::TapcraftPro

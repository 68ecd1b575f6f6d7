/*
 * Draws scene components by calling the immediate GUI from OnGui. BeginDraw comes first: it finds
 * the enclosing panel, applies that panel's skin and matrix and returns the rectangle to draw in.
 * The style is looked up after that, because the lookup goes through the current skin. Input comes
 * back as the return value of the draw call, so a click leads straight to Click or SetIsOn, which
 * run the named UI action, and typed text is stored back into the field.
 */
#include "platform/gui/retained_ui.h"

#include <vector>

#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_skin.h"
#include "platform/gui/ui_actions.h"
#include "platform/render/texture.h"

namespace vtr {

VTR_COMPONENT(UIPanel);
VTR_COMPONENT(UIText);
VTR_COMPONENT(UIButton);
VTR_COMPONENT(UIToggle);
VTR_COMPONENT(UIInputField);

namespace {

void CheckAction(const std::string& action, const Component& control) {
    if (action.empty() || UIActions::IsRegistered(action)) return;
    Log::Warning("UI action \"" + action + "\" of \"" + control.GetObject().Name() +
                 "\" is not registered; the control does nothing");
}

}  // namespace

// ---- UIElement

void UIElement::Fields(FieldVisitor& fields) {
    fields("size", size);
    fields("style", style);
}

UIPanel* UIElement::Panel() const {
    return GetObject().GetComponentInParent<UIPanel>();
}

// Sums local positions with y up, then negates y for the GUI. With size 160 x 30 and an offset of
// (10, 20), the rectangle starts at (-70, -35). The walk stops before the panel's node, whose
// position goes into the matrix instead; for an element on the panel's own node the offset stays
// zero, so its rectangle is centred on the frame's origin.
Rect UIElement::PanelRect(GuiMatrix& toScreen) const {
    const UIPanel* panel = Panel();
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    Vector2 offset;  // y up, pixels
    const Node* stop = panel != nullptr ? &panel->GetNode() : nullptr;
    for (const Node* node = &GetNode(); node != nullptr && node != stop; node = node->Parent()) {
        offset += node->LocalPosition().xy();
    }
    if (panel != nullptr) {
        const Vector2 own = panel->GetNode().LocalPosition().xy();
        const Vector3 scale = panel->GetNode().LocalScale();
        // The anchor counts down from the top while the node's y counts up, hence the minus. On a
        // 1920 x 1080 screen, anchor (0.5, 0.5) and position (100, 50) give the centre (1060,
        // 490).
        const Vector2 centre(panel->anchor.x * screen.x + own.x, panel->anchor.y * screen.y - own.y);
        toScreen = GuiMatrix::Translate(centre) * GuiMatrix::Scale({scale.x, scale.y});
    } else {
        toScreen = GuiMatrix::Translate(screen * 0.5f);
    }
    return Rect(offset.x - size.x * 0.5f, -offset.y - size.y * 0.5f, size.x, size.y);
}

Rect UIElement::ScreenRect() const {
    GuiMatrix toScreen;
    const Rect local = PanelRect(toScreen);
    const Vector2 a = toScreen.TransformPoint(local.position());
    const Vector2 b = toScreen.TransformPoint({local.xMax(), local.yMax()});
    // A negative panel scale swaps the transformed corners, so the smaller and larger coordinates
    // are picked again here.
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

Rect UIElement::BeginDraw() const {
    const UIPanel* panel = Panel();
    if (panel != nullptr && panel->skin) Gui::SetSkin(panel->skin);
    GuiMatrix toScreen;
    const Rect local = PanelRect(toScreen);
    Gui::SetMatrix(toScreen);
    return local;
}

// ---- Elements

UIPanel::UIPanel() : UIElement("") {
    size = {960.0f, 640.0f};
}

void UIPanel::Fields(FieldVisitor& fields) {
    UIElement::Fields(fields);
    fields("anchor", anchor);
    fields("skin", skin);
}

void UIPanel::OnGui() {
    // An unstyled panel draws nothing, yet its skin and matrix still reach its children, since
    // each applies them in its own BeginDraw.
    if (style.empty()) return;
    const Rect rect = BeginDraw();
    Gui::Box(rect, "", Gui::Skin().Style(style));
}

UIText::UIText() : UIElement("label") {}

void UIText::Fields(FieldVisitor& fields) {
    UIElement::Fields(fields);
    fields("text", text);
}

void UIText::OnGui() {
    const Rect rect = BeginDraw();
    Gui::Label(rect, text, Gui::Skin().Style(style));
}

UIButton::UIButton() : UIElement("button") {}

void UIButton::Fields(FieldVisitor& fields) {
    UIElement::Fields(fields);
    fields("text", text);
    fields("image", image);
    fields("onClick", onClick);
}

void UIButton::OnStart() {
    CheckAction(onClick, *this);
}

void UIButton::OnGui() {
    const Rect rect = BeginDraw();
    const GuiStyle& look = Gui::Skin().Style(style);
    const bool clicked = image ? Gui::Button(rect, image, look) : Gui::Button(rect, text, look);
    if (clicked) Click();
}

void UIButton::Click() {
    // Registration is tested again at click time, so an action registered after OnStart still
    // runs, and an unknown one is skipped silently.
    if (!onClick.empty() && UIActions::IsRegistered(onClick)) UIActions::Run(onClick);
}

UIToggle::UIToggle() : UIElement("toggle") {}

void UIToggle::Fields(FieldVisitor& fields) {
    UIElement::Fields(fields);
    fields("text", text);
    fields("isOn", isOn);
    fields("group", group);
    fields("onValueChanged", onValueChanged);
}

void UIToggle::OnStart() {
    CheckAction(onValueChanged, *this);
}

void UIToggle::OnGui() {
    const Rect rect = BeginDraw();
    const bool wanted = Gui::Toggle(rect, isOn, text, Gui::Skin().Style(style));
    if (wanted == isOn) return;
    // Only clicks are held back here; code can still turn the last toggle of a group off through
    // SetIsOn(false).
    if (!wanted && !group.empty()) return;  // the radio button that is on stays on
    SetIsOn(wanted);
}

// The new state is stored before anything else runs, so actions already see it. The others in the
// group are switched off first, each running its own action, and this toggle's action comes last.
// Those nested calls pass false and so never search the group again.
void UIToggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    if (on && !group.empty()) {
        for (UIToggle* other : FindObjectsOfType<UIToggle>()) {
            if (other != this && other->group == group && other->isOn) other->SetIsOn(false);
        }
    }
    if (!onValueChanged.empty() && UIActions::IsRegistered(onValueChanged)) UIActions::Run(onValueChanged);
}

UIInputField::UIInputField() : UIElement("textField") {}

void UIInputField::Fields(FieldVisitor& fields) {
    UIElement::Fields(fields);
    fields("text", text);
}

void UIInputField::OnGui() {
    const Rect rect = BeginDraw();
    text = Gui::TextField(rect, text, Gui::Skin().Style(style));
}

}  // namespace vtr

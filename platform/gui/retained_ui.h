#pragma once
// Retained UI: panels, labels, buttons, toggles and text fields placed in the scene and drawn in
// the GUI pass through the immediate GUI (so the recording backend sees them like any control).
//
// Placement, in GUI pixels (origin top-left, y down):
// - A UIPanel's centre is its anchor (fractions of the screen from the top-left, default the
//   centre) plus its node's local position (x right, y UP, pixels). Its node's local scale x and y
//   scale the panel and everything in it about that centre; switching its object off hides it all.
// - An element inside a panel (a descendant of the panel's object) is centred at the sum of the
//   local positions of the nodes from itself up to the panel (x right, y up, pixels), scaled by the
//   panel. An element outside any panel is placed the same way from the centre of the screen.
// - Each element is SIZE pixels (before the panel's scale), drawn with the style named STYLE of its
//   panel's skin (else of the default skin). A panel draws a background only when it names a style.
//
// Buttons and toggles run UI actions ("ChooseCar.PlayClick", ui_actions.h); a name that is not
// registered gives one warning when the control starts.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/gui/gui_matrix.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace vtr {

class GuiSkin;
class Texture;
class UIPanel;

// What every retained element shares: its size, its style and its placement.
class UIElement : public Component {
public:
    Vector2 size{160.0f, 30.0f};
    std::string style;

    void Fields(FieldVisitor& fields) override;

    // The element's rectangle in its panel's frame, and the matrix from that frame to the screen.
    Rect PanelRect(GuiMatrix& toScreen) const;
    // The element's rectangle on screen (GUI pixels); the box around it when rotated.
    Rect ScreenRect() const;

protected:
    explicit UIElement(std::string defaultStyle) : style(std::move(defaultStyle)) {}
    // Sets the skin and matrix of the panel for drawing and returns the element's local rectangle.
    Rect BeginDraw() const;
    UIPanel* Panel() const;
};

class UIPanel : public UIElement {
public:
    UIPanel();

    Vector2 anchor{0.5f, 0.5f};
    std::shared_ptr<GuiSkin> skin;

    void Fields(FieldVisitor& fields) override;
    void OnGui() override;
};

class UIText : public UIElement {
public:
    UIText();

    std::string text;

    void Fields(FieldVisitor& fields) override;
    void OnGui() override;
    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
};

class UIButton : public UIElement {
public:
    UIButton();

    std::string text;
    std::shared_ptr<Texture> image;  // drawn instead of the text when set
    std::string onClick;             // a UI action; "" does nothing

    void Fields(FieldVisitor& fields) override;
    void OnStart() override;
    void OnGui() override;
    // What a click does: runs onClick.
    void Click();
};

class UIToggle : public UIElement {
public:
    UIToggle();

    std::string text;
    bool isOn = false;
    // Toggles of the scene with the same non-empty group are radio buttons: turning one on turns
    // the others off, and clicking the one that is on keeps it on.
    std::string group;
    std::string onValueChanged;  // a UI action run after every change of isOn

    void Fields(FieldVisitor& fields) override;
    void OnStart() override;
    void OnGui() override;
    bool IsOn() const { return isOn; }
    // Changes the state (and the group), running onValueChanged for each toggle that changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn = on; }
};

class UIInputField : public UIElement {
public:
    UIInputField();

    std::string text;

    void Fields(FieldVisitor& fields) override;
    void OnGui() override;
    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace vtr

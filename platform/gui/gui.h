#pragma once
// The immediate-mode GUI, called from a component's OnGui. Rectangles are GUI pixels with the
// origin at the top-left of the current group or window (of the screen outside them), before the
// GUI matrix. Controls are drawn in call order; what one component draws is ordered against other
// components by its depth (a LOWER depth is drawn ON TOP), and windows are drawn above the plain
// controls of their depth, in id order (a higher id on top) unless brought to the front.
//
// The pass runs once per frame. A button reports its click in that one call.
//
// State reset at the start of EVERY component's OnGui: skin (the default skin), colour, content
// and background colour (white), matrix (identity), depth (0), groups (none). What one component
// sets never leaks into the next.
//
// Input: the pointer (mouse or first touch) and typed text of the GUI module's input source. A
// control is pressed when the pointer goes down over it and clicked when it goes up over it again;
// a window drawn above a control (in the previous frame) keeps the pointer from it.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/gui/gui_matrix.h"
#include "platform/gui/gui_style.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace vtr {

class GuiSkin;
class Texture;

enum class ScaleMode {
    StretchToFill,  // the whole image over the whole rectangle
    ScaleAndCrop,   // keeps the aspect ratio, covers the rectangle, crops the image's overhang evenly
    ScaleToFit,     // keeps the aspect ratio, fits inside the rectangle, centred
};

using GuiWindowFunction = std::function<void(int windowId)>;

class Gui {
public:
    // Text in the style (default: the skin's "label"); the background of the style's normal state.
    static void Label(const Rect& rect, std::string_view text);
    static void Label(const Rect& rect, std::string_view text, const GuiStyle& style);
    // An image at its own size, shrunk to fit inside the padded rectangle when larger, placed by
    // the style's alignment; a null texture draws nothing.
    static void Label(const Rect& rect, const std::shared_ptr<Texture>& image);
    static void Label(const Rect& rect, const std::shared_ptr<Texture>& image, const GuiStyle& style);
    // A background with text; default style "box".
    static void Box(const Rect& rect, std::string_view text);
    static void Box(const Rect& rect, std::string_view text, const GuiStyle& style);

    // True in the frame the pointer goes up over the button after going down over it.
    static bool Button(const Rect& rect, std::string_view text);
    static bool Button(const Rect& rect, std::string_view text, const GuiStyle& style);
    static bool Button(const Rect& rect, const std::shared_ptr<Texture>& image);
    static bool Button(const Rect& rect, const std::shared_ptr<Texture>& image, const GuiStyle& style);
    // True in every frame the button is held down with the pointer over it.
    static bool RepeatButton(const Rect& rect, std::string_view text);
    static bool RepeatButton(const Rect& rect, std::string_view text, const GuiStyle& style);
    // VALUE flipped when clicked; drawn with the "active" state while on. Default style "toggle".
    static bool Toggle(const Rect& rect, bool value, std::string_view text);
    static bool Toggle(const Rect& rect, bool value, std::string_view text, const GuiStyle& style);

    // Editable text. A press on the field gives it keyboard focus; a press elsewhere, escape, or
    // return in a text field takes it away. While focused, typed text is appended and backspace
    // removes the last character; in a text area return adds a line break.
    static std::string TextField(const Rect& rect, std::string_view text);
    static std::string TextField(const Rect& rect, std::string_view text, const GuiStyle& style);
    // The same, editing TEXT in place (nothing allocated while it has room); true when it changed.
    static bool EditTextField(const Rect& rect, std::string& text, const GuiStyle& style);
    static std::string TextArea(const Rect& rect, std::string_view text);
    static std::string TextArea(const Rect& rect, std::string_view text, const GuiStyle& style);

    // A row of buttons of equal width; returns the index clicked, else SELECTED. The selected cell
    // draws with the "active" state. Default style "toolbar".
    static int Toolbar(const Rect& rect, int selected, std::span<const std::string> texts);
    static int Toolbar(const Rect& rect, int selected, std::span<const std::string> texts,
                       const GuiStyle& style);

    // A track and a thumb; pressing or dragging on it sets the value from the pointer's x. MIN may
    // exceed MAX (the slider then runs backwards). Default styles "horizontalSlider" and
    // "horizontalSliderThumb".
    static float HorizontalSlider(const Rect& rect, float value, float min, float max);
    static float HorizontalSlider(const Rect& rect, float value, float min, float max, const GuiStyle& slider,
                                  const GuiStyle& thumb);

    // The image tinted by Color() (not by the content or background colour). ALPHABLEND false
    // draws it opaque.
    static void DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& image,
                            ScaleMode scaleMode = ScaleMode::StretchToFill, bool alphaBlend = true);

    // A window: the style's background with TITLE in the top padding band, then CONTENT called with
    // the origin at the window's top-left corner and everything clipped to the window. Returns the
    // rectangle to pass next frame (moved while DragWindow drags it).
    // The same id may appear several times in one pass: each call draws its own window, all of them
    // share the id's place in the window order (the later call on top) and its drag.
    static Rect Window(int id, const Rect& rect, const GuiWindowFunction& content, std::string_view title);
    static Rect Window(int id, const Rect& rect, const GuiWindowFunction& content, std::string_view title,
                       const GuiStyle& style);
    // Inside a window's content: a press within DRAGAREA (window-local; default the whole window)
    // drags the window.
    static void DragWindow();
    static void DragWindow(const Rect& dragArea);
    // Draws window ID above every other window of its depth from now on (also in later frames).
    static void BringWindowToFront(int id);

    // Moves the origin to RECT's corner and clips to RECT until EndGroup; with a style, draws its
    // background first.
    static void BeginGroup(const Rect& rect);
    static void BeginGroup(const Rect& rect, const GuiStyle& style);
    static void EndGroup();

    // The GUI matrix maps GUI coordinates to the screen (gui_matrix.h); save it before changing it
    // and set it back after.
    static GuiMatrix Matrix();
    static void SetMatrix(const GuiMatrix& matrix);
    // Turns what follows by DEGREES (positive: clockwise on screen) about PIVOT, a point in the
    // current group's or window's coordinates; PIVOT stays where it was on screen.
    static void RotateAroundPivot(float degrees, Vector2 pivot);
    // Scales what follows about PIVOT (current group or window coordinates).
    static void ScaleAroundPivot(Vector2 scale, Vector2 pivot);

    // Multiplies everything drawn (text, backgrounds, images), alpha included.
    // (The type is spelt vtr::Color in this class because a member is named Color.)
    static vtr::Color Color();
    static void SetColor(const vtr::Color& color);
    // Multiplies text and content images only.
    static vtr::Color ContentColor();
    static void SetContentColor(const vtr::Color& color);
    // Multiplies backgrounds only.
    static vtr::Color BackgroundColor();
    static void SetBackgroundColor(const vtr::Color& color);

    // This component's drawing order against other components: lower draws on top. Takes effect
    // for what is drawn after the call.
    static int Depth();
    static void SetDepth(int depth);

    // The skin whose styles the default-style overloads use; nullptr sets the default skin.
    static GuiSkin& Skin();
    static void SetSkin(const std::shared_ptr<GuiSkin>& skin);

    // True while the GUI pass runs (calls outside it draw nothing and return their defaults).
    static bool InPass();
};

}  // namespace vtr

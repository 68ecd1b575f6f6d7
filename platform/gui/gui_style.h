#pragma once
// How a GUI control looks: font, text placement and the background and text colour of each
// interaction state. Styles are plain values: copy one from a skin and change the copy, or build
// one in code (an empty style draws black text in the default font and no background).

#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/math/vector2.h"

namespace vtr {

class Texture;

// Where text and images sit inside a control's rectangle (after padding).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold };

// Overflow draws text past the control's rectangle; Clip cuts it at the rectangle.
enum class TextClipping { Overflow, Clip };

// Edge widths in pixels.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// One interaction state. A background texture is stretched over the control and tinted by the
// background colour; without a texture the background colour fills the control, and a clear
// (alpha 0) background draws nothing.
struct GuiStyleState {
    std::shared_ptr<Texture> background;
    Color backgroundColor = Color::clear;
    Color textColor = Color::black;

    bool HasBackground() const { return background != nullptr || backgroundColor.a > 0.0f; }
};

struct GuiStyle {
    // The style's name in its skin; "" for a style built in code.
    std::string name;

    // A DejaVu family ("DejaVuSans", "DejaVuSansMono", "DejaVuSerif", "DejaVuSansCondensed");
    // "" is DejaVuSans. Bold picks the family's bold face.
    std::string font;
    int fontSize = 0;  // pixels; 0 takes kDefaultFontSize
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    TextClipping clipping = TextClipping::Overflow;

    RectOffset padding;          // between the rectangle's edge and its text or image
    RectOffset margin;           // between neighbours placed by GuiLayout
    Vector2 contentOffset;       // moves the text or image, pixels
    float fixedWidth = 0.0f;     // > 0: GuiLayout gives the control this width
    float fixedHeight = 0.0f;    // > 0: GuiLayout gives the control this height
    bool stretchWidth = false;   // GuiLayout widens the control to its column
    bool stretchHeight = false;  // reserved for layouts that share height; GuiLayout keeps content height

    GuiStyleState normal;   // idle
    GuiStyleState hover;    // the pointer is over it
    GuiStyleState active;   // pressed, or the selected cell of a toolbar, or a toggle that is on
    GuiStyleState focused;  // holds keyboard focus (text fields)

    static constexpr int kDefaultFontSize = 16;
    int EffectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
    bool Bold() const { return fontStyle == FontStyle::Bold; }
};

}  // namespace vtr

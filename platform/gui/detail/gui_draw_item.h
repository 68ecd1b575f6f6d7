#pragma once
// One thing the GUI pass drew, as the backends see it: the control's rectangle before the GUI
// matrix, the matrix, the clip rectangles and the look resolved from its style at call time (so a
// style built in code may die before the frame is rendered).

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/gui/detail/gui_fonts.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_matrix.h"
#include "platform/gui/gui_style.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"

namespace vtr {

enum class GuiItemKind {
    Label,
    Box,
    Button,
    RepeatButton,
    Toggle,
    ToolbarCell,
    TextField,
    TextArea,
    Slider,
    SliderThumb,
    Texture,  // DrawTexture, screen textures
    Window,
    Group,  // a group's style background
};

namespace detail {

// A piece of the frame's text arena.
struct TextSpan {
    uint32_t offset = 0;
    uint32_t length = 0;
};

struct GuiDrawItem {
    GuiItemKind kind = GuiItemKind::Label;
    Rect rect;  // GUI coordinates of the whole screen, before the matrix
    GuiMatrix matrix;
    Rect clip;         // screen pixels; backgrounds and images are cut here
    Rect contentClip;  // screen pixels; text is cut here (the rect itself for clipping styles)

    // Ordering: layer (0 screen textures, 1 the components' GUI), then depth (higher first), then
    // windows above plain controls by window rank, then call order.
    int layer = 1;
    int depth = 0;
    int windowSlot = -1;  // index into the frame's windows, -1 outside windows
    uint32_t sequence = 0;
    int componentKey = 0;

    TextSpan text;
    TextSpan styleName;

    // Background: a texture drawn as is, else a fill colour; both tinted by BACKGROUNDTINT.
    std::shared_ptr<Texture> background;
    Color backgroundFill = Color::clear;
    Color backgroundTint = Color::white;

    // Content image.
    std::shared_ptr<Texture> image;
    Color imageColor = Color::white;
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    bool alphaBlend = true;
    bool imageFitsContent = false;  // Label/Button images: own size, shrunk to fit, aligned

    // Text.
    Color textColor = Color::black;
    FontHandle font = -1;         // baked at the style's size × the matrix scale
    float fontUnitsPerPixel = 1;  // GUI units per baked pixel (1 / matrix scale)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    RectOffset padding;
    Vector2 contentOffset;

    // Control state as drawn.
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
    bool on = false;
    float value = 0.0f;  // slider value
    int selected = -1;   // toolbar selection
    int windowId = -1;   // the window the item belongs to or is (-1: none)
};

// Where an item of a pass comes in the drawing order (bottom first), worked out at the end of the
// pass; the sort itself waits until someone draws or reads the pass.
struct GuiDrawKey {
    std::tuple<int, int, int, int, uint32_t> key;  // layer, −depth, in a window, window rank, sequence
    uint32_t index;                                // the item's index in the pass
};

// Sorts KEYS into drawing order and writes their item indices to ORDER.
void SortIntoDrawOrder(std::vector<GuiDrawKey>& keys, std::vector<uint32_t>& order);

}  // namespace detail
}  // namespace vtr

#pragma once
// Controls that place themselves, one after another, in rows and columns (one pass per frame).
//
// Rules:
// - The controls of a component (or of a window's content) fill a column spanning its screen (or
//   the window inside its style's padding) unless placed in BeginArea, which starts a column in
//   RECT (clipped and with its own origin, like a group).
// - BeginHorizontal starts a row, BeginVertical a column, inside the current row or column.
// - Each control's size: a Width/Height option, else the style's fixedWidth/fixedHeight, else its
//   content (text measured in the style's font, plus padding). In a column, a control whose style
//   stretches (labels, buttons, fields, sliders of the built-in skin) takes the column's width, and
//   word-wrapping text wraps at that width. A row nested in a column takes the column's width.
// - Neighbours are separated by the larger of their facing margins; the first control of a row or
//   column sits its own margin from the start. Across the axis a control starts at its margin.
// - Space(px) adds PX along the axis. FlexibleSpace() takes an equal share of the room the row or
//   column had left over in the previous frame, so a layout settles in its second frame and the
//   first frame draws as if the flexible spaces were empty.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/gui/gui_style.h"
#include "platform/math/rect.h"

namespace vtr {

struct GuiLayoutOption {
    enum class Kind { Width, Height };
    Kind kind;
    float value;
};

// Options of one control; unset sizes are negative.
struct GuiLayoutOptions {
    float width = -1.0f;
    float height = -1.0f;
    GuiLayoutOptions() = default;
    GuiLayoutOptions(std::initializer_list<GuiLayoutOption> options);
};

class GuiLayout {
public:
    static GuiLayoutOption Width(float pixels) { return {GuiLayoutOption::Kind::Width, pixels}; }
    static GuiLayoutOption Height(float pixels) { return {GuiLayoutOption::Kind::Height, pixels}; }

    static void BeginArea(const Rect& rect);
    static void BeginArea(const Rect& rect, const GuiStyle& style);
    static void EndArea();
    template <class... Options>
    static void BeginHorizontal(Options... options) {
        BeginGroup(true, GuiLayoutOptions{options...});
    }
    static void EndHorizontal() { EndGroup(true); }
    template <class... Options>
    static void BeginVertical(Options... options) {
        BeginGroup(false, GuiLayoutOptions{options...});
    }
    static void EndVertical() { EndGroup(false); }
    static void Space(float pixels);
    static void FlexibleSpace();

    template <class... Options>
    static void Label(std::string_view text, Options... options) {
        LabelImpl(text, nullptr, GuiLayoutOptions{options...});
    }
    template <class... Options>
    static void Label(std::string_view text, const GuiStyle& style, Options... options) {
        LabelImpl(text, &style, GuiLayoutOptions{options...});
    }
    template <class... Options>
    static bool Button(std::string_view text, Options... options) {
        return ButtonImpl(text, nullptr, GuiLayoutOptions{options...});
    }
    template <class... Options>
    static bool Button(std::string_view text, const GuiStyle& style, Options... options) {
        return ButtonImpl(text, &style, GuiLayoutOptions{options...});
    }
    template <class... Options>
    static int Toolbar(int selected, std::span<const std::string> texts, Options... options) {
        return ToolbarImpl(selected, texts, nullptr, GuiLayoutOptions{options...});
    }
    template <class... Options>
    static int Toolbar(int selected, std::span<const std::string> texts, const GuiStyle& style,
                       Options... options) {
        return ToolbarImpl(selected, texts, &style, GuiLayoutOptions{options...});
    }
    template <class... Options>
    static float HorizontalSlider(float value, float min, float max, Options... options) {
        return SliderImpl(value, min, max, GuiLayoutOptions{options...});
    }

    // The rectangle the next control with STYLE and CONTENT (pixels, padding excluded) would get;
    // it is taken, as if a control were drawn there.
    static Rect GetRect(Vector2 content, const GuiStyle& style, const GuiLayoutOptions& options = {});

private:
    static void BeginGroup(bool horizontal, const GuiLayoutOptions& options);
    static void EndGroup(bool horizontal);
    static void LabelImpl(std::string_view text, const GuiStyle* style, const GuiLayoutOptions& options);
    static bool ButtonImpl(std::string_view text, const GuiStyle* style, const GuiLayoutOptions& options);
    static int ToolbarImpl(int selected, std::span<const std::string> texts, const GuiStyle* style,
                           const GuiLayoutOptions& options);
    static float SliderImpl(float value, float min, float max, const GuiLayoutOptions& options);
};

}  // namespace vtr

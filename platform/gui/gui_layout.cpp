/*
 * Places controls by moving a cursor along the innermost open row or column, kept on a stack in
 * the current GuiContext. A control measures its content, GetRect turns that into a padded,
 * stretched or fixed size, and Place assigns the rectangle and advances the cursor before the
 * matching Gui call draws there. Sizes that depend on content still to come are read from last
 * frame's memo, looked up by the group's key. Begin and End calls must nest, because an End looks
 * only at the top of the stack. With no current context, calls place nothing and return a neutral
 * value.
 */
#include "platform/gui/gui_layout.h"

#include <algorithm>

#include "platform/gui/detail/gui_context.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_skin.h"

namespace vtr {

using detail::GuiContext;
using detail::LayoutGroup;

// When a kind is given twice the last one wins; a kind not given keeps its negative "unset" value.
GuiLayoutOptions::GuiLayoutOptions(std::initializer_list<GuiLayoutOption> options) {
    for (const GuiLayoutOption& option : options) {
        (option.kind == GuiLayoutOption::Kind::Width ? width : height) = option.value;
    }
}

namespace {

// The innermost row or column, starting the implicit root column when there is none.
LayoutGroup& Top(GuiContext& pass) {
    std::vector<LayoutGroup>& layout = pass.Layout();
    // Entries below layoutFloor belong to an enclosing layout and must not be used here. The push
    // below can reallocate the vector, so a reference from an earlier Top call does not outlive a
    // new root.
    if (layout.size() <= pass.layoutFloor) {
        const Vector2 size = pass.CurrentAreaSize();
        const RectOffset& pad = pass.layoutRootPadding;
        LayoutGroup root;
        root.area = Rect(pad.left, pad.top, std::max(0.0f, size.x - pad.Horizontal()),
                         std::max(0.0f, size.y - pad.Vertical()));
        root.implicitRoot = true;
        root.key = pass.NextLayoutKey();
        if (const detail::LayoutMemo* memo = pass.FindMemo(root.key)) root.flexibleUnit = memo->flexibleUnit;
        layout.push_back(root);
    }
    return layout.back();
}

// Where the next element of SIZE with MARGIN goes in GROUP; moves the group's cursor past it.
Rect Place(LayoutGroup& group, Vector2 size, const RectOffset& margin) {
    // Facing margins overlap instead of adding up: after a control with margin.bottom 4, one with
    // margin.top 6 starts 6 further down, not 10. The trailing margin stays out of the cursor and
    // waits in lastMargin for the next neighbour.
    Rect placed;
    if (group.horizontal) {
        const float lead = std::max(group.lastMargin, margin.left);
        placed = Rect(group.area.x + group.cursor + lead, group.area.y + margin.top, size.x, size.y);
        group.cursor += lead + size.x;
        group.lastMargin = margin.right;
        group.extent = std::max(group.extent, margin.top + size.y + margin.bottom);
    } else {
        const float lead = std::max(group.lastMargin, margin.top);
        placed = Rect(group.area.x + margin.left, group.area.y + group.cursor + lead, size.x, size.y);
        group.cursor += lead + size.y;
        group.lastMargin = margin.bottom;
        group.extent = std::max(group.extent, margin.left + size.x + margin.right);
    }
    return placed;
}

// The width a column offers an element with MARGIN.
float ColumnWidth(const LayoutGroup& group, const RectOffset& margin) {
    return std::max(0.0f, group.area.width - margin.Horizontal());
}

Rect LayoutRect(GuiContext& pass, std::string_view text, const GuiStyle& style,
                const GuiLayoutOptions& options) {
    const LayoutGroup& group = Top(pass);
    float wrapWidth = 0.0f;
    if (style.wordWrap) {
        // The wrap width has to match the width GetRect will assign, less the padding. In a column
        // 200 wide, a stretching style with side margins of 4 and side paddings of 6 gets 192 and
        // wraps at 180. In a row without a set width, wrapWidth stays 0 and the text is measured
        // unwrapped.
        float width = options.width >= 0.0f ? options.width : style.fixedWidth;
        if (width <= 0.0f && !group.horizontal && style.stretchWidth)
            width = ColumnWidth(group, style.margin);
        // At least 1, because 0 would turn wrapping off when the padding is wider than the
        // control.
        if (width > 0.0f) wrapWidth = std::max(1.0f, width - style.padding.Horizontal());
    }
    // Empty text is measured as a space for its height only, so an empty label still takes up a
    // line.
    const Vector2 content = text.empty() ? Vector2(0.0f, pass.MeasureText(style, " ", 0.0f).y)
                                         : pass.MeasureText(style, text, wrapWidth);
    return GuiLayout::GetRect(content, style, options);
}

}  // namespace

// Option and fixed sizes replace the padded size, so they include the padding. An option of 0
// counts as set, while a fixed size of 0 in the style means none. Only width can stretch, and only
// in a column, since a row does not know how many controls will share it.
Rect GuiLayout::GetRect(Vector2 content, const GuiStyle& style, const GuiLayoutOptions& options) {
    GuiContext* pass = GuiContext::Current();
    if (pass == nullptr) return {};
    LayoutGroup& group = Top(*pass);
    Vector2 size(content.x + style.padding.Horizontal(), content.y + style.padding.Vertical());
    if (options.width >= 0.0f) {
        size.x = options.width;
    } else if (style.fixedWidth > 0.0f) {
        size.x = style.fixedWidth;
    } else if (!group.horizontal && style.stretchWidth) {
        size.x = ColumnWidth(group, style.margin);
    }
    if (options.height >= 0.0f) {
        size.y = options.height;
    } else if (style.fixedHeight > 0.0f) {
        size.y = style.fixedHeight;
    }
    return Place(group, size, style.margin);
}

// The area is positioned by RECT alone: neither this nor EndArea moves the enclosing group's
// cursor, so it takes no room there. Its own coordinates start at 0, 0 because the Gui group
// shifts the origin.
void GuiLayout::BeginArea(const Rect& rect) {
    GuiContext* pass = GuiContext::Current();
    if (pass == nullptr) return;
    Top(*pass);  // an area inside the implicit column keeps that column's place in the stack
    Gui::BeginGroup(rect);
    LayoutGroup area;
    area.area = Rect(0.0f, 0.0f, rect.width, rect.height);
    area.isArea = true;
    area.key = pass->NextLayoutKey();
    if (const detail::LayoutMemo* memo = pass->FindMemo(area.key)) area.flexibleUnit = memo->flexibleUnit;
    pass->Layout().push_back(area);
}

void GuiLayout::BeginArea(const Rect& rect, const GuiStyle& style) {
    GuiContext* pass = GuiContext::Current();
    if (pass == nullptr) return;
    Top(*pass);
    Gui::BeginGroup(rect, style);
    LayoutGroup area;
    // The group covers all of RECT, but the column is inset by the padding: a 300 by 200 rectangle
    // with padding 10 on each side gives a column at 10, 10 of 280 by 180.
    area.area =
        Rect(style.padding.left, style.padding.top, std::max(0.0f, rect.width - style.padding.Horizontal()),
             std::max(0.0f, rect.height - style.padding.Vertical()));
    area.isArea = true;
    area.key = pass->NextLayoutKey();
    if (const detail::LayoutMemo* memo = pass->FindMemo(area.key)) area.flexibleUnit = memo->flexibleUnit;
    pass->Layout().push_back(area);
}

void GuiLayout::EndArea() {
    GuiContext* pass = GuiContext::Current();
    if (pass == nullptr) return;
    std::vector<LayoutGroup>& layout = pass->Layout();
    // A row or column left open inside the area also ends up here; the stack and the Gui group
    // then stay as they are.
    if (layout.size() <= pass->layoutFloor || !layout.back().isArea) {
        pass->WarnOnce("GuiLayout::EndArea without a matching BeginArea");
        return;
    }
    // Finish before the pop, which would leave the reference dangling.
    pass->FinishLayoutGroup(layout.back());
    layout.pop_back();
    Gui::EndGroup();
}

void GuiLayout::BeginGroup(bool horizontal, const GuiLayoutOptions& options) {
    GuiContext* pass = GuiContext::Current();
    if (pass == nullptr) return;
    LayoutGroup& parent = Top(*pass);
    LayoutGroup group;
    group.horizontal = horizontal;
    group.key = pass->NextLayoutKey();
    const detail::LayoutMemo* memo = pass->FindMemo(group.key);
    if (memo != nullptr) group.flexibleUnit = memo->flexibleUnit;

    // The group's own size: options first; along the parent's cross axis it spans the parent;
    // otherwise last frame's measure (0 the first time).
    float width = options.width;
    float height = options.height;
    // For example, a row in a column 300 wide is 300 wide at once, but its height is 0 in the
    // first frame and the remembered extent afterwards. A column in a row is the mirror case.
    if (horizontal) {
        if (width < 0.0f)
            width = !parent.horizontal ? parent.area.width : (memo != nullptr ? memo->length : 0.0f);
        if (height < 0.0f)
            height = parent.horizontal ? parent.area.height : (memo != nullptr ? memo->extent : 0.0f);
    } else {
        if (width < 0.0f)
            width = !parent.horizontal ? parent.area.width : (memo != nullptr ? memo->extent : 0.0f);
        if (height < 0.0f)
            height = parent.horizontal ? parent.area.height : (memo != nullptr ? memo->length : 0.0f);
    }
    group.fixedCross = horizontal ? options.height >= 0.0f : options.width >= 0.0f;
    // A group has no margin of its own, so only the previous neighbour's margin separates them.
    // The parent's cursor stays put until EndGroup, where Place with an empty margin arrives at
    // the same start.
    const float lead = std::max(parent.lastMargin, 0.0f);
    group.area = parent.horizontal ? Rect(parent.area.x + parent.cursor + lead, parent.area.y, width, height)
                                   : Rect(parent.area.x, parent.area.y + parent.cursor + lead, width, height);
    pass->Layout().push_back(group);
}

void GuiLayout::EndGroup(bool horizontal) {
    GuiContext* pass = GuiContext::Current();
    if (pass == nullptr) return;
    std::vector<LayoutGroup>& layout = pass->Layout();
    // The extra 1 demands a parent above the floor, which is advanced below. A mismatched call
    // leaves the stack untouched.
    if (layout.size() <= pass->layoutFloor + 1 || layout.back().isArea || layout.back().implicitRoot ||
        layout.back().horizontal != horizontal) {
        pass->WarnOnce(horizontal ? "GuiLayout::EndHorizontal without a matching BeginHorizontal"
                                  : "GuiLayout::EndVertical without a matching BeginVertical");
        return;
    }
    // A copy, because the values are needed after the pop destroys the entry.
    const LayoutGroup group = layout.back();
    pass->FinishLayoutGroup(group);
    layout.pop_back();

    // The parent advances by the group's measured size.
    LayoutGroup& parent = layout.back();
    const float along = group.Used();
    const float across =
        group.fixedCross ? (horizontal ? group.area.height : group.area.width) : group.extent;
    // A row in a column reports its full width, even if its controls used less, and moves the
    // column down by its height across.
    const Vector2 size = horizontal ? Vector2(parent.horizontal ? along : group.area.width, across)
                                    : Vector2(across, parent.horizontal ? group.area.height : along);
    Place(parent, size, RectOffset{});
}

// Ends the pending margin, so margins on both sides count in full: a bottom margin of 4, Space(10)
// and a top margin of 4 leave a gap of 18.
void GuiLayout::Space(float pixels) {
    GuiContext* pass = GuiContext::Current();
    if (pass == nullptr) return;
    LayoutGroup& group = Top(*pass);
    group.cursor += group.lastMargin + pixels;
    group.lastMargin = 0.0f;
}

void GuiLayout::FlexibleSpace() {
    GuiContext* pass = GuiContext::Current();
    if (pass == nullptr) return;
    LayoutGroup& group = Top(*pass);
    // The unit comes from last frame's memo. With 100 pixels left over and two flexible spaces,
    // each adds 50 in the next frame.
    group.cursor += group.lastMargin + group.flexibleUnit;
    group.lastMargin = 0.0f;
    ++group.flexibleSpaces;
}

void GuiLayout::LabelImpl(std::string_view text, const GuiStyle* style, const GuiLayoutOptions& options) {
    if (GuiContext::Current() == nullptr) return;
    const GuiStyle& used = style != nullptr ? *style : Gui::Skin().Label();
    Gui::Label(LayoutRect(*GuiContext::Current(), text, used, options), text, used);
}

// Takes the rectangle first, then lets Gui::Button draw and report the click; a null style means
// the skin's own.
bool GuiLayout::ButtonImpl(std::string_view text, const GuiStyle* style, const GuiLayoutOptions& options) {
    if (GuiContext::Current() == nullptr) return false;
    const GuiStyle& used = style != nullptr ? *style : Gui::Skin().Button();
    return Gui::Button(LayoutRect(*GuiContext::Current(), text, used, options), text, used);
}

int GuiLayout::ToolbarImpl(int selected, std::span<const std::string> texts, const GuiStyle* style,
                           const GuiLayoutOptions& options) {
    GuiContext* pass = GuiContext::Current();
    if (pass == nullptr) return selected;
    const GuiStyle& used = style != nullptr ? *style : Gui::Skin().Toolbar();
    // Content: the widest text times the cell count, so that every cell fits its text.
    Vector2 cell;
    for (const std::string& text : texts) {
        const Vector2 measured = pass->MeasureText(used, text, 0.0f);
        cell = Vector2::Max(cell, Vector2(measured.x + used.padding.Horizontal(), measured.y));
    }
    // One padding is taken off because GetRect adds it back. Three cells with a widest text of 50
    // and side paddings of 5 are 60 each: the content is 170 and the control 180.
    const Vector2 content(cell.x * static_cast<float>(texts.size()) - used.padding.Horizontal(), cell.y);
    return Gui::Toolbar(GetRect(content, used, options), selected, texts, used);
}

// The 100 pixel content width matters only where neither an option, a fixed width nor stretching
// sets the width.
float GuiLayout::SliderImpl(float value, float min, float max, const GuiLayoutOptions& options) {
    if (GuiContext::Current() == nullptr) return value;
    GuiSkin& skin = Gui::Skin();
    const GuiStyle& slider = skin.HorizontalSlider();
    // Without a fixed height a slider is as tall as a line of its font.
    const Rect rect =
        GetRect(Vector2(100.0f, static_cast<float>(slider.EffectiveFontSize())), slider, options);
    return Gui::HorizontalSlider(rect, value, min, max, slider, skin.HorizontalSliderThumb());
}

}  // namespace vtr

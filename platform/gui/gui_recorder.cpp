/*
 * Keeps the draw lists of the last finished GUI pass and turns them into readable items on demand.
 * Capture swaps the lists in and marks the items stale; the next reader runs Materialize, which
 * sorts, resolves texts and transforms rectangles once, and later readers share that result. Item
 * pointers handed out point into a reused vector, so they hold only until a later pass is read.
 * Taps go the other way, as a single pending point that PressButton or TapAt sets and
 * TakeScheduledTap gives out once.
 */
#include "platform/gui/gui_recorder.h"

#include <algorithm>
#include <sstream>

#include "platform/gui/detail/gui_context.h"
#include "platform/render/texture.h"

namespace vtr {

namespace {

const char* KindName(GuiItemKind kind) {
    switch (kind) {
        case GuiItemKind::Label:
            return "Label";
        case GuiItemKind::Box:
            return "Box";
        case GuiItemKind::Button:
            return "Button";
        case GuiItemKind::RepeatButton:
            return "RepeatButton";
        case GuiItemKind::Toggle:
            return "Toggle";
        case GuiItemKind::ToolbarCell:
            return "ToolbarCell";
        case GuiItemKind::TextField:
            return "TextField";
        case GuiItemKind::TextArea:
            return "TextArea";
        case GuiItemKind::Slider:
            return "Slider";
        case GuiItemKind::SliderThumb:
            return "SliderThumb";
        case GuiItemKind::Texture:
            return "Texture";
        case GuiItemKind::Window:
            return "Window";
        case GuiItemKind::Group:
            return "Group";
    }
    // The switch has no default, so a value outside the enum ends up here.
    return "?";
}

// PressButton takes only these kinds, so a label with the same text as a button is passed over.
bool IsPressable(GuiItemKind kind) {
    return kind == GuiItemKind::Button || kind == GuiItemKind::RepeatButton || kind == GuiItemKind::Toggle ||
           kind == GuiItemKind::ToolbarCell;
}

// Decides whether an item's reported colour may be its text colour.
bool HasText(GuiItemKind kind) {
    return kind != GuiItemKind::Texture && kind != GuiItemKind::Slider && kind != GuiItemKind::SliderThumb &&
           kind != GuiItemKind::Group;
}

}  // namespace

void GuiRecorder::Capture(detail::GuiContext& context) {
    // The three change hands together: the texts are offsets into the arena, and the order sorted
    // from the keys indexes the drawn items.
    context.SwapResults(drawn_, drawKeys_, arena_);
    itemsStale_ = true;
    ++frames_;
}

const std::vector<GuiRecordedItem>& GuiRecorder::Items() const {
    Materialize();
    return items_;
}

void GuiRecorder::Materialize() const {
    if (!itemsStale_) return;
    itemsStale_ = false;
    // A span of offset 6 and length 3 gives characters 6 to 8 of the arena. The view is good only
    // while the arena is unchanged, so the items copy it.
    auto text = [this](detail::TextSpan span) {
        return std::string_view(arena_).substr(span.offset, span.length);
    };
    detail::SortIntoDrawOrder(drawKeys_, drawOrder_);
    // Surviving elements still hold the previous pass, which lets their strings reuse memory.
    // Every field must therefore be set below, or an old value would show through.
    items_.resize(drawOrder_.size());
    for (size_t i = 0; i < drawOrder_.size(); ++i) {
        const detail::GuiDrawItem& from = drawn_[drawOrder_[i]];
        GuiRecordedItem& to = items_[i];
        to.kind = from.kind;
        to.text.assign(text(from.text));
        to.style.assign(text(from.styleName));
        // The image wins over the background here and in the colour choice below, so name and tint
        // describe the same texture.
        const std::shared_ptr<Texture>& shown = from.image ? from.image : from.background;
        if (shown) {
            to.texture.assign(shown->Name());
        } else {
            to.texture.clear();
        }
        const Rect& r = from.rect;
        to.corners[0] = from.matrix.TransformPoint({r.xMin(), r.yMin()});
        to.corners[1] = from.matrix.TransformPoint({r.xMax(), r.yMin()});
        to.corners[2] = from.matrix.TransformPoint({r.xMax(), r.yMax()});
        to.corners[3] = from.matrix.TransformPoint({r.xMin(), r.yMax()});
        // Under a rotation the corners are not axis-aligned, so the box is grown over all four. A
        // 100 × 20 item turned by 90° gets a box 20 wide and 100 high.
        Vector2 lo = to.corners[0];
        Vector2 hi = to.corners[0];
        for (const Vector2& c : to.corners) {
            lo = Vector2::Min(lo, c);
            hi = Vector2::Max(hi, c);
        }
        to.rect = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
        to.clip = from.clip;
        to.scale = from.matrix.AreaScale();
        if (from.image) {
            to.color = from.imageColor;
        } else if (HasText(from.kind) && !to.text.empty()) {
            to.color = from.textColor;
        } else {
            to.color = from.backgroundFill * from.backgroundTint;
        }
        to.depth = from.depth;
        to.windowId = from.windowId;
        to.layer = from.layer;
        to.hovered = from.hovered;
        to.pressed = from.pressed;
        to.focused = from.focused;
        to.on = from.on;
        to.value = from.value;
        to.selected = from.selected;
        to.alphaBlend = from.alphaBlend;
        to.scaleMode = from.scaleMode;
    }
}

const GuiRecordedItem* GuiRecorder::Find(std::string_view text) const {
    Materialize();
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const GuiRecordedItem& item) { return item.text == text; });
    return it != items_.end() ? &*it : nullptr;
}

const GuiRecordedItem* GuiRecorder::Find(std::string_view text, GuiItemKind kind) const {
    Materialize();
    auto it = std::find_if(items_.begin(), items_.end(), [&](const GuiRecordedItem& item) {
        return item.kind == kind && item.text == text;
    });
    return it != items_.end() ? &*it : nullptr;
}

std::vector<const GuiRecordedItem*> GuiRecorder::FindAll(std::string_view text) const {
    std::vector<const GuiRecordedItem*> found;
    for (const GuiRecordedItem& item : Items()) {
        if (item.text == text) found.push_back(&item);
    }
    return found;
}

std::vector<const GuiRecordedItem*> GuiRecorder::WithStyle(std::string_view name) const {
    std::vector<const GuiRecordedItem*> found;
    for (const GuiRecordedItem& item : Items()) {
        if (item.style == name) found.push_back(&item);
    }
    return found;
}

int GuiRecorder::DrawIndex(std::string_view text) const {
    Materialize();
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].text == text) return static_cast<int>(i);
    }
    return -1;
}

bool GuiRecorder::PressButton(std::string_view text) {
    Materialize();
    // Searched from the end because later items lie on top: with "OK" buttons at 3 and 9, the one
    // at 9 is tapped.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (IsPressable(it->kind) && it->text == text) {
            TapAt(it->Center());
            return true;
        }
    }
    return false;
}

void GuiRecorder::TapAt(Vector2 guiPoint) {
    // There is one slot, so a second tap before the first is taken replaces it.
    tapScheduled_ = true;
    tapPoint_ = guiPoint;
}

bool GuiRecorder::TakeScheduledTap(Vector2& guiPoint) {
    // With nothing scheduled, guiPoint keeps the caller's value.
    if (!tapScheduled_) return false;
    tapScheduled_ = false;
    guiPoint = tapPoint_;
    return true;
}

std::string GuiRecorder::Describe() const {
    std::ostringstream out;
    for (const GuiRecordedItem& item : Items()) {
        out << KindName(item.kind) << " \"" << item.text << "\" style \"" << item.style << "\" at ("
            << item.rect.x << ", " << item.rect.y << ", " << item.rect.width << ", " << item.rect.height
            << ") depth " << item.depth;
        if (item.windowId >= 0) out << " window " << item.windowId;
        if (!item.texture.empty()) out << " texture \"" << item.texture << "\"";
        out << '\n';
    }
    return out.str();
}

}  // namespace vtr

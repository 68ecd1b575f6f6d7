/*
 * Turns one GUI pass into a flat list of draw items with texts in a shared arena, while tracking
 * pointer, focus, windows and layout memory across passes. BeginFrame must come first; each
 * BeginComponent then resets the drawing state, and controls take an id, test the pointer with
 * Interact and record themselves through Emit. EndFrame closes open scopes, ranks the windows,
 * builds the sort keys and settles press and focus. Occlusion and flexible spaces rely on what the
 * previous frame recorded, because the current one is still being built while controls ask.
 */
#include "platform/gui/detail/gui_context.h"

#include <algorithm>
#include <tuple>

#include "platform/base/log.h"
#include "platform/gui/gui_skin.h"

namespace vtr::detail {

namespace {

GuiContext* g_current = nullptr;

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

Rect Offset(const Rect& r, Vector2 by) {
    return {r.x + by.x, r.y + by.y, r.width, r.height};
}

}  // namespace

// Longer family names are looked up every time rather than kept.
constexpr size_t kMemoFamilyRoom = 48;

GuiContext::GuiContext() {
    for (FontMemo& memo : recentFonts_) memo.family.reserve(kMemoFamilyRoom);
}

// Covers a context destroyed between BeginFrame and EndFrame, so that Current() does not return a
// dangling pointer.
GuiContext::~GuiContext() {
    if (g_current == this) g_current = nullptr;
}

GuiContext* GuiContext::Current() {
    return g_current;
}

void GuiContext::BeginFrame(Vector2 screenSize, const GuiInputFrame& input,
                            std::shared_ptr<GuiSkin> defaultSkin) {
    g_current = this;
    screen_ = screenSize;
    input_.pointer = input.pointer;
    input_.typedText.assign(input.typedText);
    input_.backspace = input.backspace;
    input_.returnKey = input.returnKey;
    input_.escape = input.escape;
    defaultSkin_ = defaultSkin ? std::move(defaultSkin) : GuiSkin::BuiltIn();
    items_.clear();
    order_.clear();
    drawKeys_.clear();
    orderStale_ = false;
    arena_.clear();
    sequence_ = 0;
    // Last frame's windows, with the ranks EndFrame gave them, become the ones Occluded tests
    // against. The swap must come before the clear or they would be lost.
    previousWindows_.swap(windows_);
    windows_.clear();
    pressOwner_ = 0;
    activeSeen_ = false;
    focusSeen_ = false;
    // Opens a base state at once, so that groups_ holds the screen group and groups_.back() is
    // valid even before the first real component.
    BeginComponent(0);
}

// The scopes of the previous component are closed first, while its groups and floors are still in
// place. Restarting both counters at zero is what makes ids and layout keys repeat from frame to
// frame.
void GuiContext::BeginComponent(int key, int layer) {
    CloseOpenScopes();
    componentKey_ = key;
    layer_ = layer;
    controlCounter_ = 0;
    layoutCounter_ = 0;
    skin_ = defaultSkin_;
    color = contentColor = backgroundColor = Color::white;
    matrix = GuiMatrix::Identity();
    depth = 0;
    groups_.clear();
    groups_.push_back({Vector2::zero, screen_, Rect(0.0f, 0.0f, screen_.x, screen_.y)});
    groupFloor = 1;
    layoutFloor = 0;
    layoutRootPadding = {};
    windowSlot_ = -1;
}

void GuiContext::CloseOpenScopes() {
    CloseLayout(0, "a component's pass");
    TruncateGroups(1);
}

// The flexible part used this frame is subtracted to find the fixed content, and what remains of
// the length is shared out for the next frame. A 300 wide row that used 180 with two spaces of 20
// has 140 fixed, so each space becomes (300 - 140) / 2 = 80. Content longer than the area gives 0,
// not a negative space.
void GuiContext::FinishLayoutGroup(const LayoutGroup& group) {
    const float length = group.horizontal ? group.area.width : group.area.height;
    LayoutMemo memo;
    const float fixedContent = group.Used() - group.flexibleUnit * static_cast<float>(group.flexibleSpaces);
    if (group.flexibleSpaces > 0) {
        memo.flexibleUnit =
            std::max(0.0f, (length - fixedContent) / static_cast<float>(group.flexibleSpaces));
    }
    memo.extent = group.extent;
    memo.length = group.Used();
    memos_[group.key] = memo;
}

void GuiContext::CloseLayout(size_t count, const char* where) {
    while (layout_.size() > count) {
        const LayoutGroup& top = layout_.back();
        if (!top.implicitRoot) {
            WarnOnce(std::string("GuiLayout: ") + where +
                     " ended inside BeginArea, BeginHorizontal or BeginVertical; they were closed");
        }
        // Must run before pop_back, which ends the life of the group TOP refers to.
        FinishLayoutGroup(top);
        if (top.isArea) PopGroup();
        layout_.pop_back();
    }
}

void GuiContext::EndFrame() {
    CloseOpenScopes();

    // Window ranks: never brought to the front in id order, then by when they were brought; two
    // calls with one id stay next to each other in call order.
    order_.resize(windows_.size());
    for (uint32_t i = 0; i < windows_.size(); ++i) order_[i] = i;
    // Ids never brought to the front get 0; BringToFront counts from 1, so its windows sort after
    // them. With windows 5, 2 and 9 and only 2 brought forward, the order from the bottom is 5, 9,
    // 2.
    auto stamp = [this](int id) {
        auto it = frontStamps_.find(id);
        return it != frontStamps_.end() ? it->second : 0u;
    };
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        return std::make_tuple(stamp(windows_[a].id), windows_[a].id, a) <
               std::make_tuple(stamp(windows_[b].id), windows_[b].id, b);
    });
    for (uint32_t rank = 0; rank < order_.size(); ++rank)
        windows_[order_[rank]].rank = static_cast<int>(rank);

    // Each item's place, worked out once here rather than in every comparison of the sort.
    drawKeys_.resize(items_.size());
    for (uint32_t i = 0; i < items_.size(); ++i) {
        const GuiDrawItem& item = items_[i];
        const int inWindow = item.windowSlot >= 0 ? 1 : 0;
        const int rank = item.windowSlot >= 0 ? windows_[static_cast<size_t>(item.windowSlot)].rank : 0;
        // Compared left to right: layer, then larger depth first (drawn underneath), then items
        // outside windows before those inside, then window rank, then call order. The sequence
        // differs for each item, so no two keys tie and the unstable std::sort still gives one
        // fixed order. Window ranks must be final by now.
        drawKeys_[i] = {std::make_tuple(item.layer, -item.depth, inWindow, rank, item.sequence), i};
    }
    // order_ served as scratch space for the window ranking above and does not hold item indices
    // yet; DrawOrder refills it.
    orderStale_ = true;

    const GuiPointer& pointer = input_.pointer;
    // The press is dropped only here, after the controls have run, so that Interact can still see
    // active_ and report the click in the frame of the release. A control that was not drawn this
    // frame loses its press too.
    if (pointer.wentUp || !activeSeen_) active_ = 0;
    // Focus ends on a press that lands anywhere but on the focused control, empty space included,
    // on escape, or when no NoteFocusedSeen call named the focused id this frame.
    if ((pointer.wentDown && pressOwner_ != focus_) || !focusSeen_ || input_.escape) focus_ = 0;
    if (pointer.wentUp || !pointer.held) draggedWindow_ = -1;
    previousPointer_ = pointer.position;
    g_current = nullptr;
}

const std::vector<uint32_t>& GuiContext::DrawOrder() const {
    if (orderStale_) {
        SortIntoDrawOrder(drawKeys_, order_);
        orderStale_ = false;
    }
    return order_;
}

void SortIntoDrawOrder(std::vector<GuiDrawKey>& keys, std::vector<uint32_t>& order) {
    std::sort(keys.begin(), keys.end(),
              [](const GuiDrawKey& a, const GuiDrawKey& b) { return a.key < b.key; });
    order.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].index;
}

void GuiContext::SetSkin(std::shared_ptr<GuiSkin> skin) {
    skin_ = skin ? std::move(skin) : defaultSkin_;
}

// The matrix is undone first and the group origin subtracted second, since origins are kept in
// coordinates before the matrix. With a plain scale of 2 and an origin of (100, 50), the screen
// point (240, 140) becomes (120, 70) and then (20, 20). The matrix must be invertible; Interact
// checks that before calling.
Vector2 GuiContext::ScreenToLocal(Vector2 screen) const {
    return matrix.Inverse().TransformPoint(screen) - Origin();
}

// All four corners are needed because a rotation can make any of them the extreme one. The box may
// be larger than the shape: a 10 × 10 square turned by 45 degrees gets a box about 14.1 wide.
Rect GuiContext::ScreenAabb(const Rect& absolute) const {
    const Vector2 corners[4] = {matrix.TransformPoint({absolute.xMin(), absolute.yMin()}),
                                matrix.TransformPoint({absolute.xMax(), absolute.yMin()}),
                                matrix.TransformPoint({absolute.xMax(), absolute.yMax()}),
                                matrix.TransformPoint({absolute.xMin(), absolute.yMax()})};
    Vector2 lo = corners[0];
    Vector2 hi = corners[0];
    for (const Vector2& c : corners) {
        lo = Vector2::Min(lo, c);
        hi = Vector2::Max(hi, c);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// The origin is stored before the matrix, the clip after it in screen pixels. Intersecting with
// the parent's clip means a nested group can only narrow the visible area; changing the matrix
// later leaves this clip as it was.
void GuiContext::PushGroup(const Rect& local) {
    const Rect absolute = Offset(local, Origin());
    groups_.push_back(
        {absolute.position(), local.size(), Intersect(groups_.back().clip, ScreenAabb(absolute))});
}

bool GuiContext::PopGroup() {
    if (groups_.size() <= groupFloor) return false;
    groups_.pop_back();
    return true;
}

void GuiContext::TruncateGroups(size_t count) {
    if (groups_.size() <= count) return;
    WarnOnce("GUI: BeginGroup without EndGroup; the group was closed");
    groups_.resize(count);
}

// Counting from 1 keeps 0 free to mean "no control" in active_, focus_ and pressOwner_. The second
// control of component 3 gets 0x0000000300000002. A control skipped in one frame shifts the ids of
// those after it in the same component.
uint64_t GuiContext::NextControlId() {
    // Unique per component and call position: the same control gets the same id every frame.
    return (static_cast<uint64_t>(static_cast<uint32_t>(componentKey_)) << 32) | ++controlCounter_;
}

uint64_t GuiContext::NextLayoutKey() {
    return (static_cast<uint64_t>(static_cast<uint32_t>(componentKey_)) << 32) | ++layoutCounter_;
}

const LayoutMemo* GuiContext::FindMemo(uint64_t key) const {
    auto it = memos_.find(key);
    return it != memos_.end() ? &it->second : nullptr;
}

// Uses last frame's windows, since windows called later in this frame are not known yet. A smaller
// depth is on top; at equal depth a window covers everything outside windows, and among windows
// the higher rank wins. A window that is new this frame has rank -1, so older windows at its depth
// cover it.
bool GuiContext::Occluded(Vector2 pointer) const {
    const int ownId = windowSlot_ >= 0 ? windows_[static_cast<size_t>(windowSlot_)].id : -1;
    int ownRank = -1;
    for (const WindowRecord& w : previousWindows_) {
        if (w.id == ownId) ownRank = std::max(ownRank, w.rank);
    }
    for (const WindowRecord& w : previousWindows_) {
        if (w.id == ownId || !w.screenBox.Contains(pointer)) continue;
        const bool above = w.depth < depth || (w.depth == depth && (ownId < 0 || w.rank > ownRank));
        if (above) return true;
    }
    return false;
}

Interaction GuiContext::Interact(uint64_t id, const Rect& local) {
    Interaction result;
    const GuiPointer& pointer = input_.pointer;
    if (id == active_) activeSeen_ = true;
    result.hovered = pointer.present && groups_.back().clip.Contains(pointer.position) &&
                     matrix.IsInvertible() && local.Contains(ScreenToLocal(pointer.position)) &&
                     !Occluded(pointer.position);
    // The first hovered control to call takes the press, and pressOwner_ keeps later overlapping
    // ones from taking it as well.
    if (pointer.wentDown && result.hovered && pressOwner_ == 0) {
        pressOwner_ = id;
        active_ = id;
        activeSeen_ = true;
        result.pressedNow = true;
    }
    // A press and release within one frame still count: pressedNow makes it pressed although the
    // button is no longer held, and the next line can report the click.
    result.pressed = active_ == id && (pointer.held || result.pressedNow);
    result.clicked = active_ == id && pointer.wentUp && result.hovered;
    return result;
}

int GuiContext::BeginWindow(int id, const Rect& local) {
    const int previous = windowSlot_;
    windowSlot_ = static_cast<int>(windows_.size());
    // The rank stays 0 until EndFrame has seen all windows. The box is cut to the enclosing clip,
    // so hidden parts of a window do not block the pointer.
    windows_.push_back({id, depth, Intersect(groups_.back().clip, ScreenAabb(Offset(local, Origin()))), 0});
    windowRect_ = local;
    return previous;
}

void GuiContext::EndWindow(int previousSlot) {
    windowSlot_ = previousSlot;
}

// Both points go through the inverse matrix and are subtracted, so translation cancels and the
// group origin is not needed. At scale 2 a movement of 10 pixels gives 5 local units. DELTA is
// left untouched when false is returned.
bool GuiContext::WindowDragDelta(int id, Vector2& delta) const {
    if (draggedWindow_ != id || !input_.pointer.present || !matrix.IsInvertible()) return false;
    const GuiMatrix inverse = matrix.Inverse();
    delta = inverse.TransformPoint(input_.pointer.position) - inverse.TransformPoint(previousPointer_);
    return true;
}

// Spans hold offsets, not pointers, because appending may move the arena's buffer.
TextSpan GuiContext::Store(std::string_view text) {
    if (text.empty()) return {};  // textures, and styles built in code, have none
    const TextSpan span{static_cast<uint32_t>(arena_.size()), static_cast<uint32_t>(text.size())};
    arena_.append(text);
    return span;
}

// Asks for the font at its size on screen, so scaled text is not a stretched small font: size 14
// at scale 2 requests 28 pixels, and if the font reports 28, unitsPerPixel is 0.5. A scale near
// zero counts as 1 to avoid a request for a vanishing size. The memo entries are replaced in turn.
FontHandle GuiContext::FontFor(const GuiStyle& style, float& unitsPerPixel) const {
    float scale = matrix.AreaScale();
    if (scale < 1e-3f) scale = 1.0f;
    const int size = style.EffectiveFontSize();
    const bool bold = style.Bold();
    for (const FontMemo& memo : recentFonts_) {
        if (memo.font >= 0 && memo.size == size && memo.scale == scale && memo.bold == bold &&
            memo.family == style.font) {
            unitsPerPixel = memo.unitsPerPixel;
            return memo.font;
        }
    }
    GuiFonts& fonts = GuiFonts::Instance();
    const FontHandle font = fonts.Get(style.font, bold, static_cast<float>(size) * scale);
    unitsPerPixel = static_cast<float>(size) / fonts.PixelSize(font);
    if (style.font.size() <= kMemoFamilyRoom) {
        FontMemo& memo = recentFonts_[nextFont_];
        nextFont_ = (nextFont_ + 1) % kRecentFonts;
        memo.family.assign(style.font);
        memo.bold = bold;
        memo.size = size;
        memo.scale = scale;
        memo.font = font;
        memo.unitsPerPixel = unitsPerPixel;
    }
    return font;
}

Vector2 GuiContext::MeasureText(const GuiStyle& style, std::string_view text, float wrapWidth) const {
    float unitsPerPixel = 1.0f;
    const FontHandle font = FontFor(style, unitsPerPixel);
    return GuiFonts::Instance().Measure(font, text, wrapWidth > 0.0f ? wrapWidth / unitsPerPixel : 0.0f) *
           unitsPerPixel;
}

// The returned reference lasts only until the next Emit, which may reallocate items_. Without a
// style, the item keeps just its geometry, text, flags and image colour.
GuiDrawItem& GuiContext::Emit(GuiItemKind kind, const Rect& local, const GuiStyle* style,
                              std::string_view text, const Interaction& interaction, bool focused, bool on) {
    GuiDrawItem& item = items_.emplace_back();
    item.kind = kind;
    item.rect = Offset(local, Origin());
    item.matrix = matrix;
    item.clip = groups_.back().clip;
    item.contentClip = style != nullptr && style->clipping == TextClipping::Clip
                           ? Intersect(item.clip, ScreenAabb(item.rect))
                           : item.clip;
    item.layer = layer_;
    item.depth = depth;
    item.windowSlot = windowSlot_;
    item.windowId = windowSlot_ >= 0 ? windows_[static_cast<size_t>(windowSlot_)].id : -1;
    item.sequence = sequence_++;
    item.componentKey = componentKey_;
    item.text = Store(text);
    item.styleName = Store(style != nullptr ? std::string_view(style->name) : std::string_view());
    item.hovered = interaction.hovered;
    item.pressed = interaction.pressed;
    item.focused = focused;
    item.on = on;
    item.imageColor = contentColor * color;
    if (style == nullptr) return item;

    // One state is chosen, in the order pressed, focused, on, hovered; a control that is on shares
    // the active look. A pressed control that also has focus is therefore drawn as active.
    const GuiStyleState* state = &style->normal;
    if (interaction.pressed) {
        state = &style->active;
    } else if (focused) {
        state = &style->focused;
    } else if (on) {
        state = &style->active;
    } else if (interaction.hovered) {
        state = &style->hover;
    }
    // A state without a background of its own keeps the normal one, so that a style that only
    // styles "normal" does not vanish under the pointer.
    const GuiStyleState& backgroundState = state->HasBackground() ? *state : style->normal;
    item.background = backgroundState.background;
    item.backgroundFill = backgroundState.background ? Color::white : backgroundState.backgroundColor;
    item.backgroundTint = backgroundColor * color;
    // The text colour comes from the chosen state even when its background fell back to normal.
    item.textColor = state->textColor * contentColor * color;
    if (!text.empty()) item.font = FontFor(*style, item.fontUnitsPerPixel);
    item.alignment = style->alignment;
    item.wordWrap = style->wordWrap;
    item.padding = style->padding;
    item.contentOffset = style->contentOffset;
    return item;
}

// The list is kept across frames, so a mistake repeated every frame is logged once and not at
// frame rate.
void GuiContext::WarnOnce(const std::string& text) {
    if (std::find(warned_.begin(), warned_.end(), text) != warned_.end()) return;
    warned_.push_back(text);
    Log::Warning(text);
}

}  // namespace vtr::detail

#pragma once
// The state behind Gui and GuiLayout during one GUI pass: the per-component drawing state, the
// groups, the windows, the pointer and keyboard focus, and the frame's list of drawn items. The
// GUI module owns one context and makes it current for the pass.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/gui/detail/gui_draw_item.h"
#include "platform/gui/gui_input.h"
#include "platform/gui/gui_matrix.h"

namespace vtr {
class GuiSkin;
struct GuiStyle;
}  // namespace vtr

namespace vtr::detail {

// What a control learnt from the pointer in this call.
struct Interaction {
    bool hovered = false;     // the pointer is over it and nothing above keeps it away
    bool pressed = false;     // it holds the press (down over it, not yet released)
    bool clicked = false;     // released over it after a press on it, this frame
    bool pressedNow = false;  // the press started on it this frame
};

// One level of GuiLayout: a row or a column being filled.
struct LayoutGroup {
    Rect area;  // local coordinates of the enclosing group or window
    bool horizontal = false;
    float cursor = 0.0f;  // next free position along the axis, relative to the area's start
    float extent = 0.0f;  // largest size across the axis so far
    float lastMargin = 0.0f;
    bool fixedCross = false;  // the cross size came from an option, not from the content
    int flexibleSpaces = 0;
    float flexibleUnit = 0.0f;  // pixels per flexible space, from the previous frame
    uint64_t key = 0;
    bool isArea = false;        // BeginArea: also a GUI group to pop
    bool implicitRoot = false;  // the column a component or window content starts in
    float Used() const { return cursor + lastMargin; }
};

struct LayoutMemo {
    float flexibleUnit = 0.0f;  // pixels per flexible space
    float extent = 0.0f;        // size across the axis
    float length = 0.0f;        // size along the axis
};

class GuiContext {
public:
    GuiContext();
    ~GuiContext();
    GuiContext(const GuiContext&) = delete;
    GuiContext& operator=(const GuiContext&) = delete;

    // The context of the running pass, nullptr outside it.
    static GuiContext* Current();

    void BeginFrame(Vector2 screenSize, const GuiInputFrame& input, std::shared_ptr<GuiSkin> defaultSkin);
    // Resets the drawing state for the next component (KEY tells components apart for control ids
    // and layout memory). LAYER 0 is the screen-texture layer under every component's GUI.
    void BeginComponent(int key, int layer = 1);
    // Closes what the last component left open and gives each of the frame's items its place in
    // the drawing order (sorted when first asked for).
    void EndFrame();

    // ---- Frame results (valid from EndFrame to the next BeginFrame).
    const std::vector<GuiDrawItem>& Items() const { return items_; }
    const std::vector<uint32_t>& DrawOrder() const;
    std::string_view Text(TextSpan span) const {
        return std::string_view(arena_).substr(span.offset, span.length);
    }
    // Swaps the frame's results with ITEMS, KEYS (their places in the drawing order, maybe not yet
    // sorted: SortIntoDrawOrder) and ARENA (the texts the spans point into): the caller keeps this
    // pass, and the lists it hands back are cleared and refilled next frame.
    void SwapResults(std::vector<GuiDrawItem>& items, std::vector<GuiDrawKey>& keys, std::string& arena) {
        items_.swap(items);
        drawKeys_.swap(keys);
        arena_.swap(arena);
        order_.clear();
        orderStale_ = true;
    }
    Vector2 ScreenSize() const { return screen_; }
    const GuiInputFrame& Input() const { return input_; }

    // ---- Drawing state of the current component.
    GuiSkin& Skin() { return *skin_; }
    void SetSkin(std::shared_ptr<GuiSkin> skin);
    Color color = Color::white;
    Color contentColor = Color::white;
    Color backgroundColor = Color::white;
    GuiMatrix matrix;
    int depth = 0;

    // Local coordinates of the current group or window → whole-screen GUI coordinates (before the
    // matrix), and back from a screen point.
    Vector2 Origin() const { return groups_.back().origin; }
    Vector2 ScreenToLocal(Vector2 screen) const;
    Rect ScreenAabb(const Rect& absolute) const;  // RECT through the matrix, as an axis-aligned box
    Vector2 CurrentAreaSize() const { return groups_.back().size; }  // of the group, window or screen

    void PushGroup(const Rect& local);
    bool PopGroup();  // false when no group is open above the floor (a stray EndGroup)
    // Groups and layout levels below these counts belong to an enclosing window or component:
    // EndGroup and End… never close them. A window raises both floors for its content.
    size_t GroupCount() const { return groups_.size(); }
    size_t groupFloor = 1;
    size_t layoutFloor = 0;
    RectOffset layoutRootPadding;  // padding of the implicit layout column (a window's padding)
    // Closes groups down to COUNT, with one warning when any were left open.
    void TruncateGroups(size_t count);

    // ---- Controls.
    uint64_t NextControlId();
    Interaction Interact(uint64_t id, const Rect& local);
    // Keyboard focus for text fields.
    bool HasFocus(uint64_t id) const { return focus_ != 0 && focus_ == id; }
    bool AnyFocus() const { return focus_ != 0; }
    void SetFocus(uint64_t id) { focus_ = id; }
    void NoteFocusedSeen(uint64_t id) {
        if (id == focus_) focusSeen_ = true;
    }
    uint64_t ActiveId() const { return active_; }

    // A new item at LOCAL drawn with STYLE in the given state (hover/pressed/focused/on pick the
    // style state); its text is copied into the frame.
    GuiDrawItem& Emit(GuiItemKind kind, const Rect& local, const GuiStyle* style, std::string_view text,
                      const Interaction& interaction = {}, bool focused = false, bool on = false);
    // The font for STYLE at the current matrix scale, and text size in local units.
    FontHandle FontFor(const GuiStyle& style, float& unitsPerPixel) const;
    Vector2 MeasureText(const GuiStyle& style, std::string_view text, float wrapWidth) const;

    // ---- Windows.
    struct WindowRecord {
        int id = 0;
        int depth = 0;
        Rect screenBox;  // the window's screen rectangle (axis-aligned)
        int rank = 0;    // order among the frame's windows, 0 at the bottom
    };
    // The window's slot becomes current; returns the previous one for EndWindow.
    int BeginWindow(int id, const Rect& local);
    void EndWindow(int previousSlot);
    int CurrentWindowSlot() const { return windowSlot_; }
    int CurrentWindowId() const {
        return windowSlot_ >= 0 ? windows_[static_cast<size_t>(windowSlot_)].id : -1;
    }
    Rect CurrentWindowRect() const { return windowRect_; }
    void SetCurrentWindowRect(const Rect& rect) { windowRect_ = rect; }
    void BringToFront(int id) { frontStamps_[id] = ++frontCounter_; }
    // Drag of the current window; returns the pointer movement in local units since the last frame
    // when the window ID is being dragged.
    bool WindowDragDelta(int id, Vector2& delta) const;
    void StartWindowDrag(int id) { draggedWindow_ = id; }

    // ---- GuiLayout.
    std::vector<LayoutGroup>& Layout() { return layout_; }
    uint64_t NextLayoutKey();
    const LayoutMemo* FindMemo(uint64_t key) const;
    // Remembers what the group measured, for its flexible spaces and size in the next frame.
    void FinishLayoutGroup(const LayoutGroup& group);
    // Closes the layout levels above COUNT: the implicit root silently, anything else with a warning.
    void CloseLayout(size_t count, const char* where);

    // One warning per distinct text per context.
    void WarnOnce(const std::string& text);

private:
    struct GroupFrame {
        Vector2 origin;  // whole-screen GUI coordinates of the local (0, 0)
        Vector2 size;
        Rect clip;  // screen pixels
    };

    // A font FontFor found, by what picks it. The family keeps the room reserved at construction,
    // so that taking a new one allocates nothing.
    struct FontMemo {
        std::string family;
        bool bold = false;
        int size = 0;
        float scale = 0.0f;
        FontHandle font = -1;  // -1: unused
        float unitsPerPixel = 1.0f;
    };
    // A HUD cycles through a few styles, row after row: the last few fonts are found again
    // without a lookup.
    static constexpr size_t kRecentFonts = 8;

    bool Occluded(Vector2 pointer) const;
    TextSpan Store(std::string_view text);
    void CloseOpenScopes();

    Vector2 screen_;
    GuiInputFrame input_;
    Vector2 previousPointer_;
    std::shared_ptr<GuiSkin> defaultSkin_;
    std::shared_ptr<GuiSkin> skin_;
    int componentKey_ = 0;
    int layer_ = 1;
    uint32_t controlCounter_ = 0;
    uint32_t layoutCounter_ = 0;
    uint32_t sequence_ = 0;
    std::vector<GroupFrame> groups_;

    std::vector<GuiDrawItem> items_;
    // The drawing order, sorted from the keys when first asked for after the pass: a headless
    // pass that nobody reads is never sorted.
    mutable std::vector<uint32_t> order_;
    mutable std::vector<GuiDrawKey> drawKeys_;
    mutable bool orderStale_ = false;
    std::string arena_;
    mutable std::array<FontMemo, kRecentFonts> recentFonts_;
    mutable size_t nextFont_ = 0;  // the entry replaced next

    uint64_t active_ = 0;      // the control holding the press
    bool activeSeen_ = false;  // it was drawn this frame
    uint64_t pressOwner_ = 0;  // the control that took this frame's press
    uint64_t focus_ = 0;       // the text field with keyboard focus
    bool focusSeen_ = false;

    std::vector<WindowRecord> windows_;          // this frame's, by slot
    std::vector<WindowRecord> previousWindows_;  // last frame's, for occlusion
    std::map<int, uint64_t> frontStamps_;
    uint64_t frontCounter_ = 0;
    int windowSlot_ = -1;
    Rect windowRect_;
    int draggedWindow_ = -1;
    bool dragging_ = false;

    std::vector<LayoutGroup> layout_;
    std::unordered_map<uint64_t, LayoutMemo> memos_;

    std::vector<std::string> warned_;
};

}  // namespace vtr::detail

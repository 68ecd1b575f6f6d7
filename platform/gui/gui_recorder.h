#pragma once
// The recording GUI backend: keeps what the last GUI pass drew, in drawing order (bottom first),
// so that tests and the headless runner can see the HUD and press its buttons.
//
//   GuiRecorder& recorder = engine.FindModule<GuiModule>()->Recorder();
//   engine.RunFrame();
//   const GuiRecordedItem* lap = recorder.Find("3/5");          // by exact text
//   ASSERT_TRUE(recorder.PressButton("Retry"));                 // pressed and released next frame
//   engine.RunFrame();

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/detail/gui_draw_item.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace vtr {

namespace detail {
class GuiContext;
}

struct GuiRecordedItem {
    GuiItemKind kind = GuiItemKind::Label;
    std::string text;     // the text, a field's contents, a window's title
    std::string style;    // the style's name ("" for styles built in code and for textures)
    std::string texture;  // the content image's name, else the background texture's name
    Rect rect;            // screen GUI pixels (origin top-left), the box around the drawn corners
    Vector2 corners[4];   // top-left, top-right, bottom-right, bottom-left of the rectangle on screen
    Rect clip;            // screen GUI pixels
    Color color;          // text colour for text items, else the image or background tint, as drawn
    // How much the GUI matrix magnifies the item (√|det|): a text shows at its font size × this.
    float scale = 1.0f;
    int depth = 0;
    int windowId = -1;  // the window the item belongs to or is
    int layer = 1;      // 0 screen textures, 1 the components' GUI
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
    bool on = false;
    float value = 0.0f;  // sliders
    int selected = -1;   // toolbar cells: the selected index
    bool alphaBlend = true;
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    Vector2 Center() const { return (corners[0] + corners[2]) * 0.5f; }
};

class GuiRecorder {
public:
    // The items of the last finished pass, bottom first.
    const std::vector<GuiRecordedItem>& Items() const;
    int64_t FramesRecorded() const { return frames_; }
    // The first item (bottom first) whose text is exactly TEXT, or nullptr.
    const GuiRecordedItem* Find(std::string_view text) const;
    const GuiRecordedItem* Find(std::string_view text, GuiItemKind kind) const;
    std::vector<const GuiRecordedItem*> FindAll(std::string_view text) const;
    // Items drawn with the style NAME, bottom first.
    std::vector<const GuiRecordedItem*> WithStyle(std::string_view name) const;
    // Index in drawing order of the item with TEXT (-1 when none): compare to test what is on top.
    int DrawIndex(std::string_view text) const;

    // Taps the topmost button, repeat button, toggle or toolbar cell with TEXT from the last pass:
    // the pointer goes down and up at its centre during the next frame. False (nothing scheduled)
    // when the last pass drew no such control.
    bool PressButton(std::string_view text);
    // Taps a screen point (GUI pixels) during the next frame.
    void TapAt(Vector2 guiPoint);

    // A readable list of the last pass: one line per item (for failing tests).
    std::string Describe() const;

    // ---- Used by the GUI module.
    // Takes the finished pass's draw lists from CONTEXT, handing it the previous ones to refill.
    // They become items only when something reads them, so a headless race that nobody reads
    // pays for no copies.
    void Capture(detail::GuiContext& context);
    // A tap scheduled by PressButton/TapAt, taken by the module when it reads the next frame's input.
    bool TakeScheduledTap(Vector2& guiPoint);

private:
    // Works the items out of the kept draw lists when they are newer than the items.
    void Materialize() const;

    mutable std::vector<GuiRecordedItem> items_;
    mutable bool itemsStale_ = false;
    std::vector<detail::GuiDrawItem> drawn_;  // the last pass's, with its drawing order and texts
    // Sorted when the items are worked out.
    mutable std::vector<detail::GuiDrawKey> drawKeys_;
    mutable std::vector<uint32_t> drawOrder_;
    std::string arena_;
    int64_t frames_ = 0;
    bool tapScheduled_ = false;
    Vector2 tapPoint_;
};

}  // namespace vtr

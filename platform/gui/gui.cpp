/*
 * Turns immediate-mode GUI calls into draw items on the running pass and answers each call with
 * the new value or click state. An interactive control takes a control id, asks the pass how the
 * pointer stands to its rectangle, updates its value and emits an item that shows the result;
 * nothing is rendered here. The pass, found through GuiContext::Current(), holds the shared state:
 * matrix, colours, depth, skin, focus, groups, layout and windows. Windows and groups nest, so
 * what they open must be closed in reverse order. Without a pass, controls draw nothing and hand
 * back a default, usually the value passed in.
 */
#include "platform/gui/gui.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/gui/detail/gui_context.h"
#include "platform/gui/gui_skin.h"
#include "platform/render/texture.h"

namespace vtr {

using detail::GuiContext;
using detail::GuiDrawItem;
using detail::Interaction;

namespace {

// The running pass, or nullptr with one warning per process: calls outside the pass draw nothing.
GuiContext* Pass() {
    GuiContext* context = GuiContext::Current();
    if (context == nullptr) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("GUI calls outside the GUI pass (OnGui) draw nothing");
        }
    }
    return context;
}

// Removes the last UTF-8 character of TEXT.
void PopCharacter(std::string& text) {
    while (!text.empty()) {
        // Works from the end: for "é" (C3 A9), A9 is a continuation byte and the loop goes on,
        // then C3 is the lead byte and stops it. Stopping after one byte would leave broken UTF-8
        // behind.
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) break;  // stop after the lead byte
    }
}

// Edits RESULT in place, allocating nothing while it has room for what is typed; true when the
// text changed.
bool EditText(GuiItemKind kind, const Rect& rect, std::string& result, const GuiStyle& style) {
    GuiContext* pass = Pass();
    if (pass == nullptr) return false;
    bool changed = false;
    const uint64_t id = pass->NextControlId();
    const Interaction interaction = pass->Interact(id, rect);
    // Focus is set before it is tested below, so text typed in the same frame as the press already
    // reaches this field.
    if (interaction.pressedNow) pass->SetFocus(id);
    if (pass->HasFocus(id)) {
        pass->NoteFocusedSeen(id);
        const GuiInputFrame& input = pass->Input();
        // Typed text goes in before backspace is applied: "ab" typed together with a backspace
        // adds just "a".
        result += input.typedText;
        changed = !input.typedText.empty();
        // The emptiness test keeps a backspace in an empty field from being reported as a change.
        if (input.backspace && !result.empty()) {
            PopCharacter(result);
            changed = true;
        }
        if (input.returnKey) {
            if (kind == GuiItemKind::TextArea) {
                result += '\n';
                changed = true;
            } else {
                pass->SetFocus(0);
            }
        }
        if (input.escape) pass->SetFocus(0);
    }
    // Emitted after the edit so the item shows this frame's text. Focus is asked again because
    // return or escape may just have released it.
    pass->Emit(kind, rect, &style, result, interaction, pass->HasFocus(id));
    return changed;
}

// Works on a copy and leaves the caller's text alone. The inner call passes a std::string lvalue,
// which selects the in-place overload above; a string_view argument selects this one. Outside the
// pass the copy comes back unedited.
std::string EditText(GuiItemKind kind, const Rect& rect, std::string_view text, const GuiStyle& style) {
    std::string result(text);
    EditText(kind, rect, result, style);
    return result;
}

// IMAGE is a pointer to a shared_ptr: nullptr means a text button, while an image button passes an
// address even if the shared_ptr there is empty.
bool ButtonImpl(GuiItemKind kind, const Rect& rect, std::string_view text,
                const std::shared_ptr<Texture>* image, const GuiStyle& style) {
    GuiContext* pass = Pass();
    if (pass == nullptr) return false;
    const Interaction interaction = pass->Interact(pass->NextControlId(), rect);
    GuiDrawItem& item = pass->Emit(kind, rect, &style, text, interaction);
    if (image != nullptr) {
        item.image = *image;
        item.imageFitsContent = true;
    }
    // A repeat button needs both pressed and hovered, so sliding the pointer off while holding
    // stops it reporting true.
    return kind == GuiItemKind::RepeatButton ? interaction.pressed && interaction.hovered
                                             : interaction.clicked;
}

// Asks for no control id and no interaction, unlike the button path, so labels and boxes do not
// react to the pointer. IMAGE follows the same rule as in ButtonImpl.
void LabelImpl(GuiItemKind kind, const Rect& rect, std::string_view text,
               const std::shared_ptr<Texture>* image, const GuiStyle& style) {
    GuiContext* pass = Pass();
    if (pass == nullptr) return;
    GuiDrawItem& item = pass->Emit(kind, rect, &style, text);
    if (image != nullptr) {
        item.image = *image;
        item.imageFitsContent = true;
    }
}

// Reads the context directly instead of through Pass(), so looking up a style does not itself
// warn. The built-in skin stands in outside the pass, which lets the default-style overloads form
// their style reference before the control itself finds that there is no pass.
GuiSkin& CurrentSkin() {
    GuiContext* context = GuiContext::Current();
    return context != nullptr ? context->Skin() : *GuiSkin::BuiltIn();
}

}  // namespace

void Gui::Label(const Rect& rect, std::string_view text) {
    Label(rect, text, CurrentSkin().Label());
}
void Gui::Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    LabelImpl(GuiItemKind::Label, rect, text, nullptr, style);
}
void Gui::Label(const Rect& rect, const std::shared_ptr<Texture>& image) {
    Label(rect, image, CurrentSkin().Label());
}
void Gui::Label(const Rect& rect, const std::shared_ptr<Texture>& image, const GuiStyle& style) {
    LabelImpl(GuiItemKind::Label, rect, "", &image, style);
}
void Gui::Box(const Rect& rect, std::string_view text) {
    Box(rect, text, CurrentSkin().Box());
}
void Gui::Box(const Rect& rect, std::string_view text, const GuiStyle& style) {
    LabelImpl(GuiItemKind::Box, rect, text, nullptr, style);
}

bool Gui::Button(const Rect& rect, std::string_view text) {
    return Button(rect, text, CurrentSkin().Button());
}
bool Gui::Button(const Rect& rect, std::string_view text, const GuiStyle& style) {
    return ButtonImpl(GuiItemKind::Button, rect, text, nullptr, style);
}
bool Gui::Button(const Rect& rect, const std::shared_ptr<Texture>& image) {
    return Button(rect, image, CurrentSkin().Button());
}
bool Gui::Button(const Rect& rect, const std::shared_ptr<Texture>& image, const GuiStyle& style) {
    return ButtonImpl(GuiItemKind::Button, rect, "", &image, style);
}
bool Gui::RepeatButton(const Rect& rect, std::string_view text) {
    return RepeatButton(rect, text, CurrentSkin().Button());
}
bool Gui::RepeatButton(const Rect& rect, std::string_view text, const GuiStyle& style) {
    return ButtonImpl(GuiItemKind::RepeatButton, rect, text, nullptr, style);
}

bool Gui::Toggle(const Rect& rect, bool value, std::string_view text) {
    return Toggle(rect, value, text, CurrentSkin().Toggle());
}
bool Gui::Toggle(const Rect& rect, bool value, std::string_view text, const GuiStyle& style) {
    GuiContext* pass = Pass();
    if (pass == nullptr) return value;
    const Interaction interaction = pass->Interact(pass->NextControlId(), rect);
    // Flipped before Emit, so the item already shows the new state in the frame of the click.
    if (interaction.clicked) value = !value;
    pass->Emit(GuiItemKind::Toggle, rect, &style, text, interaction, false, value);
    return value;
}

std::string Gui::TextField(const Rect& rect, std::string_view text) {
    return TextField(rect, text, CurrentSkin().TextField());
}
std::string Gui::TextField(const Rect& rect, std::string_view text, const GuiStyle& style) {
    return EditText(GuiItemKind::TextField, rect, text, style);
}
bool Gui::EditTextField(const Rect& rect, std::string& text, const GuiStyle& style) {
    return EditText(GuiItemKind::TextField, rect, text, style);
}
std::string Gui::TextArea(const Rect& rect, std::string_view text) {
    return TextArea(rect, text, CurrentSkin().TextArea());
}
std::string Gui::TextArea(const Rect& rect, std::string_view text, const GuiStyle& style) {
    return EditText(GuiItemKind::TextArea, rect, text, style);
}

int Gui::Toolbar(const Rect& rect, int selected, std::span<const std::string> texts) {
    return Toolbar(rect, selected, texts, CurrentSkin().Toolbar());
}
int Gui::Toolbar(const Rect& rect, int selected, std::span<const std::string> texts, const GuiStyle& style) {
    GuiContext* pass = Pass();
    // Returning on an empty list also keeps the cell width below from dividing by zero.
    if (pass == nullptr || texts.empty()) return selected;
    // A 300-wide toolbar with three texts gets cells of 100, starting at x, x + 100 and x + 200.
    const float cellWidth = rect.width / static_cast<float>(texts.size());
    int result = selected;
    for (size_t i = 0; i < texts.size(); ++i) {
        const Rect cell(rect.x + cellWidth * static_cast<float>(i), rect.y, cellWidth, rect.height);
        const Interaction interaction = pass->Interact(pass->NextControlId(), cell);
        // Compared with the incoming selection, not RESULT: after a click the highlight moves once
        // the caller passes the returned index back. An index outside the list, such as -1,
        // highlights no cell.
        const bool isSelected = static_cast<int>(i) == selected;
        GuiDrawItem& item =
            pass->Emit(GuiItemKind::ToolbarCell, cell, &style, texts[i], interaction, false, isSelected);
        item.selected = selected;
        // The loop goes on after a click, so the remaining cells still take their ids and are
        // drawn.
        if (interaction.clicked) result = static_cast<int>(i);
    }
    return result;
}

float Gui::HorizontalSlider(const Rect& rect, float value, float min, float max) {
    GuiSkin& skin = CurrentSkin();
    return HorizontalSlider(rect, value, min, max, skin.HorizontalSlider(), skin.HorizontalSliderThumb());
}
float Gui::HorizontalSlider(const Rect& rect, float value, float min, float max, const GuiStyle& slider,
                            const GuiStyle& thumb) {
    // std::clamp needs its bounds in order, but MIN may exceed MAX. The original pair is kept for
    // the mapping below, which gives the slider its direction.
    const float low = std::min(min, max);
    const float high = std::max(min, max);
    value = std::clamp(value, low, high);
    GuiContext* pass = Pass();
    if (pass == nullptr) return value;
    const Interaction interaction = pass->Interact(pass->NextControlId(), rect);
    // A style without a fixed width gets a thumb as wide as the track is high. Capping it at the
    // track's width keeps TRAVEL from going negative.
    const float thumbWidth = std::min(thumb.fixedWidth > 0.0f ? thumb.fixedWidth : rect.height, rect.width);
    const float travel = rect.width - thumbWidth;
    // With no travel the thumb fills the track and the division below would be by zero, so the
    // value stays as it is.
    if (interaction.pressed && travel > 0.0f && pass->Input().pointer.present) {
        const Vector2 local = pass->ScreenToLocal(pass->Input().pointer.position);
        // Half the thumb is subtracted so that its centre follows the pointer. With x 10, width
        // 220 and thumb 20, travel is 200; a pointer at local x 70 gives (70 - 10 - 10) / 200 =
        // 0.25. A range of 0 to 100 then yields 25, and 100 to 0 yields 75.
        const float t = Mathf::Clamp01((local.x - rect.x - thumbWidth * 0.5f) / travel);
        value = min + (max - min) * t;
    }
    // Worked out again from the value, so the thumb is placed the same way whether or not it is
    // being dragged. Both differences are negative in a backwards range, which still gives 0 to 1;
    // an empty range puts the thumb at the start.
    const float t = max != min ? Mathf::Clamp01((value - min) / (max - min)) : 0.0f;
    // The track is emitted before the thumb, so call order puts the thumb on top.
    pass->Emit(GuiItemKind::Slider, rect, &slider, "", interaction).value = value;
    const Rect thumbRect(rect.x + travel * t, rect.y, thumbWidth, rect.height);
    pass->Emit(GuiItemKind::SliderThumb, thumbRect, &thumb, "", interaction).value = value;
    return value;
}

void Gui::DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& image, ScaleMode scaleMode,
                      bool alphaBlend) {
    GuiContext* pass = Pass();
    if (pass == nullptr || image == nullptr) return;
    GuiDrawItem& item = pass->Emit(GuiItemKind::Texture, rect, nullptr, "");
    item.image = image;
    // The colour is copied into the item, so a later SetColor does not alter an image already
    // emitted.
    item.imageColor = pass->color;
    item.scaleMode = scaleMode;
    item.alphaBlend = alphaBlend;
}

Rect Gui::Window(int id, const Rect& rect, const GuiWindowFunction& content, std::string_view title) {
    return Window(id, rect, content, title, CurrentSkin().Window());
}
Rect Gui::Window(int id, const Rect& rect, const GuiWindowFunction& content, std::string_view title,
                 const GuiStyle& style) {
    GuiContext* pass = Pass();
    if (pass == nullptr) return rect;
    Rect result = rect;
    // The drag is added to the caller's rectangle and reaches the caller only through the return
    // value. A caller that keeps passing the old rectangle loses the movement.
    if (Vector2 delta; pass->WindowDragDelta(id, delta)) {
        result.x += delta.x;
        result.y += delta.y;
    }
    // The previous slot and rectangle are kept so that a window opened inside another window's
    // content can hand back to the outer one.
    const int previousSlot = pass->BeginWindow(id, result);
    const Rect previousRect = pass->CurrentWindowRect();
    // Emitted before PushGroup, because RESULT is given in the surrounding coordinates and the
    // push moves the origin to the window's corner.
    pass->Emit(GuiItemKind::Window, result, &style, title);
    pass->PushGroup(result);
    pass->SetCurrentWindowRect(result);

    const size_t groupFloor = pass->groupFloor;
    const size_t layoutFloor = pass->layoutFloor;
    const RectOffset layoutPadding = pass->layoutRootPadding;
    // This count includes the window's own group, so groups above it are those the content opened.
    const size_t windowGroups = pass->GroupCount();
    pass->groupFloor = windowGroups;
    pass->layoutFloor = pass->Layout().size();
    pass->layoutRootPadding = style.padding;
    // An empty std::function would throw when called; a window without content is just its
    // background and title.
    if (content) content(id);
    // Layouts and groups the content left open are closed here, down to the window's own group.
    // The outer floors come back before PopGroup, since the content's floor equals a count that
    // still includes that group.
    pass->CloseLayout(pass->layoutFloor, "a window's content");
    pass->TruncateGroups(windowGroups);
    pass->groupFloor = groupFloor;
    pass->layoutFloor = layoutFloor;
    pass->layoutRootPadding = layoutPadding;
    pass->PopGroup();
    pass->SetCurrentWindowRect(previousRect);
    pass->EndWindow(previousSlot);
    return result;
}

void Gui::DragWindow() {
    GuiContext* pass = Pass();
    if (pass == nullptr) return;
    const Rect window = pass->CurrentWindowRect();
    // Starts at zero because a window's content has its origin at the window's corner.
    DragWindow(Rect(0.0f, 0.0f, window.width, window.height));
}

void Gui::DragWindow(const Rect& dragArea) {
    GuiContext* pass = Pass();
    if (pass == nullptr) return;
    if (pass->CurrentWindowSlot() < 0) {
        pass->WarnOnce("Gui::DragWindow works only inside a window's content");
        return;
    }
    // Only starts the drag. Window has placed itself before its content runs, so movement is
    // picked up by later Window calls with this id.
    if (pass->Interact(pass->NextControlId(), dragArea).pressedNow)
        pass->StartWindowDrag(pass->CurrentWindowId());
}

void Gui::BringWindowToFront(int id) {
    if (GuiContext* pass = Pass()) pass->BringToFront(id);
}

void Gui::BeginGroup(const Rect& rect) {
    if (GuiContext* pass = Pass()) pass->PushGroup(rect);
}
void Gui::BeginGroup(const Rect& rect, const GuiStyle& style) {
    GuiContext* pass = Pass();
    if (pass == nullptr) return;
    // Emitted before the push for the same reason as a window's background: RECT is in the outer
    // coordinates.
    pass->Emit(GuiItemKind::Group, rect, &style, "");
    pass->PushGroup(rect);
}
void Gui::EndGroup() {
    GuiContext* pass = Pass();
    if (pass != nullptr && !pass->PopGroup()) pass->WarnOnce("Gui::EndGroup without a matching BeginGroup");
}

// The getters read the context directly and return a neutral value outside the pass without
// warning; the setters go through Pass() and do warn.
GuiMatrix Gui::Matrix() {
    GuiContext* context = GuiContext::Current();
    return context != nullptr ? context->matrix : GuiMatrix::Identity();
}
void Gui::SetMatrix(const GuiMatrix& matrix) {
    if (GuiContext* pass = Pass()) pass->matrix = matrix;
}
void Gui::RotateAroundPivot(float degrees, Vector2 pivot) {
    GuiContext* pass = Pass();
    if (pass == nullptr) return;
    // The matrix works on whole-screen GUI coordinates, while PIVOT is relative to the group or
    // window. With the origin at (100, 50), a pivot of (20, 10) becomes (120, 60).
    const Vector2 at = pass->Origin() + pivot;
    // Read from the right: the pivot moves to zero, the turn happens there, the pivot moves back,
    // and the matrix already set applies last. Repeated calls therefore add up until the matrix is
    // set back.
    pass->matrix =
        pass->matrix * GuiMatrix::Translate(at) * GuiMatrix::Rotate(degrees) * GuiMatrix::Translate(-at);
}
void Gui::ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
    GuiContext* pass = Pass();
    if (pass == nullptr) return;
    const Vector2 at = pass->Origin() + pivot;
    // Same order as in RotateAroundPivot. Scaling by 2 about (120, 60) takes (130, 60) to an
    // offset of 10, then 20, and so to (140, 60), before the earlier matrix applies.
    pass->matrix =
        pass->matrix * GuiMatrix::Translate(at) * GuiMatrix::Scale(scale) * GuiMatrix::Translate(-at);
}

vtr::Color Gui::Color() {
    GuiContext* context = GuiContext::Current();
    return context != nullptr ? context->color : vtr::Color::white;
}
void Gui::SetColor(const vtr::Color& color) {
    if (GuiContext* pass = Pass()) pass->color = color;
}
vtr::Color Gui::ContentColor() {
    GuiContext* context = GuiContext::Current();
    return context != nullptr ? context->contentColor : vtr::Color::white;
}
void Gui::SetContentColor(const vtr::Color& color) {
    if (GuiContext* pass = Pass()) pass->contentColor = color;
}
vtr::Color Gui::BackgroundColor() {
    GuiContext* context = GuiContext::Current();
    return context != nullptr ? context->backgroundColor : vtr::Color::white;
}
void Gui::SetBackgroundColor(const vtr::Color& color) {
    if (GuiContext* pass = Pass()) pass->backgroundColor = color;
}

int Gui::Depth() {
    GuiContext* context = GuiContext::Current();
    return context != nullptr ? context->depth : 0;
}
void Gui::SetDepth(int depth) {
    if (GuiContext* pass = Pass()) pass->depth = depth;
}

GuiSkin& Gui::Skin() {
    return CurrentSkin();
}
void Gui::SetSkin(const std::shared_ptr<GuiSkin>& skin) {
    if (GuiContext* pass = Pass()) pass->SetSkin(skin);
}

// Does not go through Pass(), so testing for a pass does not use up the single warning.
bool Gui::InPass() {
    return GuiContext::Current() != nullptr;
}

}  // namespace vtr

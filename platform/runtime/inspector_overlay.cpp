/*
 * Draws a window over the scene's GUI that lists objects with their fields and applies edits to
 * them at once. RefreshInput toggles shown_; EndGui opens a drawer of its own and DrawWindow
 * rebuilds lines_ when the tree version moved or linesStale_ is set, then draws rows from
 * firstRow_ down. Clicks do not alter lines_ while it is walked: they change open_ or
 * instancesOnly_ and set linesStale_, so the new list appears on the next frame. A save spans
 * frames through saving_, saveName_ and confirming_, and reports through message_.
 */
#include "platform/runtime/inspector_overlay.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/lifecycle.h"
#include "platform/core/object.h"
#include "platform/core/saved_templates.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/template.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_skin.h"
#include "platform/input/input.h"
#include "platform/input/key_code.h"

namespace vtr {

namespace {

constexpr int kDrawerKey = -2;            // the GUI pass's id for this drawer (components use theirs)
constexpr int kDepth = -1000000;          // above the game's GUI (a lower depth draws on top)
constexpr float kRowHeight = 22.0f;       // GUI pixels
constexpr float kWindowWidth = 560.0f;    // GUI pixels
constexpr float kIndent = 14.0f;          // per tree level, GUI pixels
constexpr float kLabelWidth = 260.0f;     // a field's name column, GUI pixels
constexpr float kSaveButtonWidth = 130.0f;  // GUI pixels
constexpr int kValueFontSize = 14;        // pixels
// DejaVu Sans Mono advances 1233/2048 em per character; a little more, so that a line never
// overflows its cell.
constexpr float kValueAdvance = kValueFontSize * 0.61f;  // GUI pixels

// The length of TEXT's first part that fits in COUNT bytes without cutting a UTF-8 character.
size_t CutAt(std::string_view text, size_t count) {
    // Besides the plain case, this return keeps text[count] in range below. A byte of the form
    // 10xxxxxx continues a character, so the cut moves back to that character's start: a count of
    // 1 in a two-byte "é" gives 0, which callers must expect.
    if (count >= text.size()) return text.size();
    while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) --count;
    return count;
}

// Characters of a value that fit in WIDTH pixels of the value style; none in a cell squeezed
// away by a deep tree.
size_t CharactersFitting(float width, const GuiStyle& style) {
    // Clamped before the cast, because converting a negative float to size_t is undefined.
    // DrawLine's value cell is 256 - 14 * depth pixels wide, so at depth 19 it is -10 and nothing
    // fits.
    return static_cast<size_t>(std::max(0.0f, (width - style.padding.Horizontal()) / kValueAdvance));
}

}  // namespace

InspectorOverlay::InspectorOverlay(Engine& engine, GuiModule& gui, bool shown)
    : engine_(engine), gui_(gui), shown_(shown) {}

void InspectorOverlay::RefreshInput() {
    if (Input::GetKeyDown(KeyCode::F1)) shown_ = !shown_;
}

void InspectorOverlay::OnSceneDestroyed(Scene& scene) {
    (void)scene;
    // open_ and the rows hold plain pointers to objects and components, which must not be compared
    // or followed once their scene is gone. Text still being typed goes with the rows.
    open_.clear();
    lines_.clear();
    linesStale_ = true;
    firstRow_ = 0;
    saving_ = {};
    confirming_ = false;
}

void InspectorOverlay::EndGui() {
    if (!shown_) return;
    gui_.BeginDrawer(kDrawerKey);
    // The built-in look, whatever skin the scene's GUI uses.
    Gui::SetSkin(GuiSkin::BuiltIn());
    Gui::SetDepth(kDepth);
    // Built on the first frame shown and kept. This has to follow SetSkin, so that the styles
    // derive from the built-in skin and not from the scene's.
    if (!stylesReady_) {
        lineStyle_ = Gui::Skin().Style("button");
        lineStyle_.alignment = TextAnchor::MiddleLeft;
        labelStyle_ = Gui::Skin().Style("label");
        labelStyle_.alignment = TextAnchor::MiddleLeft;
        labelStyle_.clipping = TextClipping::Clip;
        labelStyle_.wordWrap = false;
        valueStyle_ = labelStyle_;
        valueStyle_.font = "DejaVuSansMono";
        valueStyle_.fontSize = kValueFontSize;
        fieldStyle_ = Gui::Skin().Style("textField");
        stylesReady_ = true;
    }
    DrawWindow();
}

void InspectorOverlay::RebuildLines() {
    // Text being typed into a field stays with the field.
    std::vector<Line> typed;
    // Moved out before lines_ is cleared; the loop below hands each text back to its field.
    for (Line& line : lines_) {
        if (line.typed) typed.push_back(std::move(line));
    }
    lines_.clear();
    const Component* lastComponent = nullptr;
    int instanceDepth = -1;  // of the template instance the rows are inside, while instancesOnly_
    bool inside = !instancesOnly_;
    const auto isOpen = [this](const Object& object) { return open_.contains(&object); };
    for (FieldInspector::Row& row : FieldInspector::List(engine_.CurrentScene(), isOpen)) {
        if (instancesOnly_ && row.component == nullptr) {
            // The end of an instance is tested before the start of one, so a single row can do
            // both. With an instance at depth 1, a row at depth 2 stays inside; the next row at
            // depth 1 resets instanceDepth to -1 and is listed only if it has a source template
            // itself. Field rows skip this block and share the answer of the object row before
            // them.
            if (instanceDepth >= 0 && row.depth <= instanceDepth) instanceDepth = -1;
            if (instanceDepth < 0 && row.object->SourceTemplate() != nullptr) instanceDepth = row.depth;
            inside = instanceDepth >= 0;
        }
        if (!inside) continue;
        Line& line = lines_.emplace_back();
        line.row = std::move(row);
        const FieldInspector::Row& built = line.row;
        if (built.component == nullptr) {
            line.label = (open_.contains(built.object) ? "- " : "+ ") + built.object->Name();
            lastComponent = nullptr;
            continue;
        }
        line.label = built.component != lastComponent
                         ? std::string(built.component->Type().name) + "." + built.fieldPath
                         : "  ." + built.fieldPath;
        lastComponent = built.component;
        for (Line& kept : typed) {
            // The rows are new after every listing, so a field is recognised by its component and
            // path. Typed text whose field is no longer listed is dropped.
            if (kept.row.component == built.component && kept.row.fieldPath == built.fieldPath) {
                line.value = std::move(kept.value);
                line.typed = true;
            }
        }
    }
    linesVersion_ = engine_.GetLifecycle().TreeVersion();
    linesStale_ = false;
}

float InspectorOverlay::DrawWrapped(float x, float y, float width, float bottom, std::string_view text) {
    const size_t perLine = std::max<size_t>(1, CharactersFitting(width, valueStyle_));
    float used = 0.0f;
    while (!text.empty() && y + used + kRowHeight <= bottom) {
        size_t cut = CutAt(text, perLine);
        // A cut of 0 means that the first character has more bytes than the line allows. A UTF-8
        // character takes at most four, so four more bytes reach past it; otherwise blank lines
        // would be drawn down to BOTTOM.
        if (cut == 0) cut = CutAt(text, perLine + 4);  // a line holds at least one whole character
        // Words stay whole where a line has room to break between them.
        if (const size_t space = text.substr(0, cut).rfind(' ');
            cut < text.size() && space != std::string_view::npos && space > cut / 2) {
            // The space stays at the end of this line, so the next one starts with a word. With a
            // cut of 20, a space at 15 makes it 16; a space at 8 is not past the half, so the line
            // is cut at 20 instead of being left mostly empty.
            cut = space + 1;
        }
        Gui::Label(Rect(x, y + used, width, kRowHeight), text.substr(0, cut), valueStyle_);
        text.remove_prefix(std::min(cut, text.size()));
        used += kRowHeight;
    }
    return used;
}

void InspectorOverlay::DrawWindow() {
    if (linesStale_ || linesVersion_ != engine_.GetLifecycle().TreeVersion()) RebuildLines();
    const float height = std::max(200.0f, static_cast<float>(Screen::Height()) - 20.0f);
    // Only THIS is captured, so that the window's content function needs no storage of its own.
    Gui::Window(kDrawerKey, Rect(10.0f, 10.0f, kWindowWidth, height), [this](int) {
        const float width = kWindowWidth - 20.0f;
        // The window's height worked out again, less a margin of 10, since the local outside is
        // not captured.
        const float bottom = std::max(200.0f, static_cast<float>(Screen::Height()) - 20.0f) - 10.0f;
        float y = 24.0f;
        if (Gui::Button(Rect(10.0f, y, 120.0f, kRowHeight), "Print --set")) inspector_.LogChanges();
        if (Gui::Button(Rect(140.0f, y, 60.0f, kRowHeight), "Up")) firstRow_ = std::max(0, firstRow_ - 10);
        if (Gui::Button(Rect(210.0f, y, 60.0f, kRowHeight), "Down")) firstRow_ += 10;
        if (Gui::Toggle(Rect(280.0f, y, 200.0f, kRowHeight), instancesOnly_, "Template instances only") !=
            instancesOnly_) {
            instancesOnly_ = !instancesOnly_;
            linesStale_ = true;
            firstRow_ = 0;
        }
        y += kRowHeight + 6.0f;
        if (!message_.empty()) y += DrawWrapped(10.0f, y, width, bottom, message_) + 4.0f;
        DrawSaveStrip(y, width);

        // On a screen 720 pixels high, bottom is 690 and y is 52 without a message or save strip,
        // so 29 rows fit and 100 lines let firstRow_ reach 71. The clamp also takes back what
        // "Down" added past the end and follows a list that became shorter.
        const int visible = static_cast<int>((bottom - y) / kRowHeight);
        firstRow_ = std::clamp(firstRow_, 0, std::max(0, static_cast<int>(lines_.size()) - visible));
        const bool typing = gui_.TextFieldFocused();
        for (size_t i = static_cast<size_t>(firstRow_); i < lines_.size() && y + kRowHeight <= bottom; ++i) {
            DrawLine(lines_[i], y, width, bottom, typing);
        }
    }, "Inspector (F1)");
}

void InspectorOverlay::DrawSaveStrip(float& y, float width) {
    // The instance can be destroyed while its name is being typed; the strip then disappears.
    if (!saving_.Alive()) return;
    Gui::Label(Rect(10.0f, y, 130.0f, kRowHeight), "Save as template:", labelStyle_);
    const float buttons = 180.0f;
    if (Gui::EditTextField(Rect(140.0f, y, width - 140.0f - buttons, kRowHeight), saveName_, fieldStyle_)) {
        confirming_ = false;  // a new name needs its own check
    }
    const float x = width - buttons + 10.0f;
    // confirming_ picks both the caption and the argument: the first click passes false, and if
    // Save finds that the name needs confirming, the next click passes true.
    if (Gui::Button(Rect(x, y, 90.0f, kRowHeight), confirming_ ? "Overwrite" : "Save")) Save(confirming_);
    if (Gui::Button(Rect(x + 95.0f, y, 75.0f, kRowHeight), "Cancel")) {
        // Cancel goes back one step at a time: first from the overwrite question to the name, then
        // out of the strip.
        if (confirming_) {
            confirming_ = false;
            message_ = "Not saved";
        } else {
            saving_ = {};
            message_.clear();
        }
    }
    y += kRowHeight + 6.0f;
}

void InspectorOverlay::DrawLine(Line& line, float& y, float width, float bottom, bool typing) {
    const FieldInspector::Row& row = line.row;
    const float x = 10.0f + kIndent * static_cast<float>(row.depth);
    if (row.component == nullptr) {
        const bool open = open_.contains(row.object);
        const bool savable = open && row.object->SourceTemplate() != nullptr;
        const float buttonWidth = savable ? kSaveButtonWidth : 0.0f;
        if (Gui::Button(Rect(x, y, width - x - buttonWidth, kRowHeight), line.label, lineStyle_)) {
            if (open) open_.erase(row.object);
            else open_.insert(row.object);
            // LINE refers into lines_, so rebuilding here would leave it dangling; the next
            // DrawWindow does it.
            linesStale_ = true;
        }
        if (savable && Gui::Button(Rect(width - buttonWidth + 4.0f, y, buttonWidth - 4.0f, kRowHeight),
                                   "Save as template")) {
            // Kept as a handle because the save may come many frames later. Save relies on the
            // savable test above: it reads the instance's source template without checking for
            // null.
            saving_ = row.object->GetHandle();
            saveName_ = SuggestedTemplateName(*row.object);
            confirming_ = false;
            message_.clear();
        }
        y += kRowHeight;
        return;
    }
    const float labelX = x + kIndent;
    const float valueX = labelX + kLabelWidth;
    Gui::Label(Rect(labelX, y, valueX - labelX, kRowHeight), line.label, labelStyle_);
    const Rect cell(valueX, y, width - valueX, kRowHeight);
    // Once no text field has the focus, typed text is let go and the cell shows the field's real
    // value again, so text that never read as a value vanishes here.
    if (!typing) line.typed = false;
    if (!line.typed) FieldInspector::ShownInto(row, line.value);
    std::string error;
    if (!row.editable) {
        // The start in the cell, the rest on the lines below, across the name column too.
        const size_t fits = CharactersFitting(cell.width, valueStyle_);
        const std::string_view value = line.value;
        const size_t cut = CutAt(value, fits);
        Gui::Label(cell, value.substr(0, cut), valueStyle_);
        y += kRowHeight;
        if (cut < value.size()) y += DrawWrapped(labelX, y, width - labelX, bottom, value.substr(cut));
        return;
    }
    if (row.field.Kind() == FieldKind::Bool) {
        const bool on = row.field.As<bool>();
        // The toggle returns the state after this frame's input, so a difference from ON means a
        // click, and the && keeps Edit from running without one.
        if (Gui::Toggle(cell, on, on ? "true" : "false") != on && !inspector_.Edit(row, on ? "false" : "true", error)) {
            message_ = error;
        }
    } else if (Gui::EditTextField(cell, line.value, fieldStyle_)) {
        // Applied as soon as it reads; kept as typed until it does ("0." on the way to "0.5").
        if (inspector_.Edit(row, line.value, error)) message_.clear();
        else message_ = error;
        // Set after an accepted edit too: otherwise ShownInto would replace the text on the next
        // frame, while the player is still typing it.
        line.typed = true;
    }
    y += kRowHeight;
}

void InspectorOverlay::Save(bool overwriteConfirmed) {
    auto* instance = static_cast<Object*>(saving_.Target());
    if (instance == nullptr) return;
    const TemplateSaveResult result =
        SaveAsTemplate(*instance, saveName_, engine_.Config().savedTemplatesDir, overwriteConfirmed);
    message_ = result.message;
    confirming_ = result.outcome == TemplateSaveResult::Outcome::NeedsOverwriteConfirmed;
    // Any other outcome leaves the strip open with its name, to be confirmed or changed.
    if (result.outcome != TemplateSaveResult::Outcome::Saved) return;
    saving_ = {};
    const std::vector<std::string> lines = FieldInspector::TemplateSwapAsSetLines(
        engine_.CurrentScene(), instance->SourceTemplate()->Name(), result.name);
    if (lines.empty()) return;
    Log::Info("A new run races \"" + result.name + "\" in the place of \"" + instance->SourceTemplate()->Name() +
              "\" with:");
    for (const std::string& line : lines) Log::Info("--set '" + line + "'");
    message_ += "; the log has the --set switches that race it";
}

}  // namespace vtr

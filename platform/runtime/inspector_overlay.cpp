#include "platform/runtime/inspector_overlay.h"

#include <algorithm>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_skin.h"
#include "platform/input/input.h"
#include "platform/input/key_code.h"

namespace vtr {

namespace {

constexpr int kDrawerKey = -2;          // the GUI pass's id for this drawer (components use theirs)
constexpr int kDepth = -1000000;        // above the game's GUI (a lower depth draws on top)
constexpr float kRowHeight = 22.0f;     // GUI pixels
constexpr float kWindowWidth = 560.0f;  // GUI pixels
constexpr float kIndent = 14.0f;        // per tree level, GUI pixels

std::string DraftKey(const FieldInspector::Row& row) {
    return std::to_string(row.component->InstanceId()) + "/" + row.fieldPath;
}

}  // namespace

InspectorOverlay::InspectorOverlay(Engine& engine, GuiModule& gui, bool shown)
    : engine_(engine), gui_(gui), shown_(shown) {}

void InspectorOverlay::RefreshInput() {
    if (Input::GetKeyDown(KeyCode::F1)) shown_ = !shown_;
}

void InspectorOverlay::OnSceneDestroyed(Scene& scene) {
    (void)scene;
    open_.clear();
    drafts_.clear();
    firstRow_ = 0;
}

void InspectorOverlay::EndGui() {
    if (!shown_) return;
    gui_.BeginDrawer(kDrawerKey);
    // The built-in look, whatever skin the scene's GUI uses.
    Gui::SetSkin(GuiSkin::BuiltIn());
    Gui::SetDepth(kDepth);
    DrawWindow();
}

void InspectorOverlay::DrawWindow() {
    const float height = std::max(200.0f, static_cast<float>(Screen::Height()) - 20.0f);
    const Rect frame(10.0f, 10.0f, kWindowWidth, height);
    GuiStyle line = Gui::Skin().Style("button");
    line.alignment = TextAnchor::MiddleLeft;
    GuiStyle label = Gui::Skin().Style("label");
    label.alignment = TextAnchor::MiddleLeft;
    label.clipping = TextClipping::Clip;
    Gui::Window(kDrawerKey, frame, [&](int) {
        const float width = kWindowWidth - 20.0f;
        float y = 24.0f;
        if (Gui::Button(Rect(10.0f, y, 120.0f, kRowHeight), "Print --set")) inspector_.LogChanges();
        if (Gui::Button(Rect(140.0f, y, 60.0f, kRowHeight), "Up")) firstRow_ = std::max(0, firstRow_ - 10);
        if (Gui::Button(Rect(210.0f, y, 60.0f, kRowHeight), "Down")) firstRow_ += 10;
        Gui::Label(Rect(280.0f, y, width - 270.0f, kRowHeight), message_, label);
        y += kRowHeight + 6.0f;

        // Object lines always; field lines only under open objects.
        std::vector<FieldInspector::Row> rows;
        for (FieldInspector::Row& row : FieldInspector::List(engine_.CurrentScene())) {
            if (row.component == nullptr || open_.contains(row.object)) rows.push_back(std::move(row));
        }
        const int visible = static_cast<int>((height - y - 10.0f) / kRowHeight);
        firstRow_ = std::clamp(firstRow_, 0, std::max(0, static_cast<int>(rows.size()) - visible));
        const bool typing = gui_.TextFieldFocused();
        if (!typing) drafts_.clear();
        const Component* lastComponent = nullptr;
        for (int i = firstRow_; i < static_cast<int>(rows.size()) && i < firstRow_ + visible; ++i) {
            const FieldInspector::Row& row = rows[static_cast<size_t>(i)];
            const float x = 10.0f + kIndent * static_cast<float>(row.depth);
            if (row.component == nullptr) {
                const bool open = open_.contains(row.object);
                if (Gui::Button(Rect(x, y, width - x, kRowHeight), (open ? "- " : "+ ") + row.object->Name(), line)) {
                    if (open) open_.erase(row.object);
                    else open_.insert(row.object);
                }
                lastComponent = nullptr;
                y += kRowHeight;
                continue;
            }
            const float labelX = x + kIndent;
            const std::string name = row.component != lastComponent
                                         ? std::string(row.component->Type().name) + "." + row.fieldPath
                                         : "  ." + row.fieldPath;
            lastComponent = row.component;
            const float valueX = labelX + 260.0f;
            Gui::Label(Rect(labelX, y, valueX - labelX, kRowHeight), name, label);
            const Rect value(valueX, y, width - valueX, kRowHeight);
            const std::string current = FieldInspector::Shown(row);
            std::string error;
            if (!row.editable) {
                Gui::Label(value, current, label);
            } else if (row.field.Kind() == FieldKind::Bool) {
                const bool on = row.field.As<bool>();
                if (Gui::Toggle(value, on, on ? "true" : "false") != on &&
                    !inspector_.Edit(row, on ? "false" : "true", error)) {
                    message_ = error;
                }
            } else {
                const std::string key = DraftKey(row);
                const auto draft = drafts_.find(key);
                const std::string& shownText = draft != drafts_.end() ? draft->second : current;
                const std::string typed = Gui::TextField(value, shownText);
                if (typed != shownText) {
                    // Applied as soon as it reads; kept as typed until it does ("0." on the way to "0.5").
                    if (inspector_.Edit(row, typed, error)) message_.clear();
                    else message_ = error;
                    drafts_[key] = typed;
                }
            }
            y += kRowHeight;
        }
    }, "Inspector (F1)");
}

}  // namespace vtr

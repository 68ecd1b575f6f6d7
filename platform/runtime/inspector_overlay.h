#pragma once
// The inspector window of the debug overlay: F1 shows and hides it (--debug-overlay starts with it
// shown). It lists the current scene's tree; a click on an object opens its components' fields,
// and numbers, booleans, texts and enum members can be changed while the race runs. "Print --set"
// writes the changed fields to the log as the switches that reproduce them in a new run. An open
// template instance (a spawned car) has "Save as template", which writes it with its current
// values as a template of a name the player types (saved_templates.h); "Template instances only"
// lists just those instances and their objects.
//
// The rows are built when the scene's tree or the set of open objects changes, and keep their
// texts between frames, so a frame with the window shown allocates nothing while nothing changes.
// A read-only value too long for its cell goes on over the lines below it, so it is seen whole.
//
// Added before the GUI module, so that it draws in the same GUI pass, above the game's own GUI.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/field_inspector.h"
#include "platform/core/handle.h"
#include "platform/gui/gui_style.h"

namespace vtr {

class Engine;
class GuiModule;

class InspectorOverlay : public EngineModule {
public:
    InspectorOverlay(Engine& engine, GuiModule& gui, bool shown);

    bool Shown() const { return shown_; }
    void RefreshInput() override;
    void EndGui() override;
    void OnSceneDestroyed(Scene& scene) override;

private:
    // One row of the window with the texts it keeps between frames.
    struct Line {
        FieldInspector::Row row;
        std::string label;   // "+ Car" on object lines, "VtrCar_Setup.CarMass" (or "  .CarMass") on fields
        std::string value;   // the value as shown, or as typed while it does not read yet
        bool typed = false;  // VALUE holds typed text
    };

    void RebuildLines();
    void DrawWindow();
    // Draws TEXT from (X, Y) in lines of at most WIDTH pixels, at most up to BOTTOM; the height used.
    float DrawWrapped(float x, float y, float width, float bottom, std::string_view text);
    void DrawSaveStrip(float& y, float width);
    void DrawLine(Line& line, float& y, float width, float bottom, bool typing);
    void Save(bool overwriteConfirmed);

    Engine& engine_;
    GuiModule& gui_;
    bool shown_;
    FieldInspector inspector_;
    std::unordered_set<const Object*> open_;  // objects whose fields are listed
    bool instancesOnly_ = false;              // only template instances (spawned cars) and what they hold
    std::vector<Line> lines_;
    uint64_t linesVersion_ = 0;  // the tree version (Lifecycle) the lines were built at
    bool linesStale_ = true;
    std::string message_;  // the last refused edit or the outcome of a save
    int firstRow_ = 0;     // scrolled by the arrows, in rows
    bool stylesReady_ = false;
    GuiStyle lineStyle_;
    GuiStyle labelStyle_;
    GuiStyle valueStyle_;  // monospaced, so that a long value is cut into lines that fit
    GuiStyle fieldStyle_;

    // "Save as template": the instance being saved, the name typed, and whether the name is taken
    // and waits for Overwrite.
    Handle saving_;
    std::string saveName_;
    bool confirming_ = false;
};

}  // namespace vtr

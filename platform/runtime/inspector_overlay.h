#pragma once
// The inspector window of the debug overlay: F1 shows and hides it (--debug-overlay starts with it
// shown). It lists the current scene's tree; a click on an object opens its components' fields,
// and numbers, booleans, texts and enum members can be changed while the race runs. "Print --set"
// writes the changed fields to the log as the switches that reproduce them in a new run.
//
// Added before the GUI module, so that it draws in the same GUI pass, above the game's own GUI.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/engine_module.h"
#include "platform/core/field_inspector.h"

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
    void DrawWindow();

    Engine& engine_;
    GuiModule& gui_;
    bool shown_;
    FieldInspector inspector_;
    std::unordered_set<const Object*> open_;              // objects whose fields are listed
    std::unordered_map<std::string, std::string> drafts_;  // text typed into a field that does not read yet
    std::string message_;                                   // the last refused edit
    int firstRow_ = 0;                                      // scrolled by the arrows, in rows
};

}  // namespace vtr

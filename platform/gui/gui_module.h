#pragma once
// The GUI as an engine module: it runs the GUI pass around every component's OnGui and hands the
// finished pass to its backend.
//   Recording — no window: the pass is kept in Recorder() (tests, the headless runner).
//   Window    — also recorded, and drawn onto the window's back buffer with the GUI library's
//               OpenGL renderer (the renderer's EndFrame presents it).
//
// One pass per frame, in this order: the screen textures (ScreenTexture components) sorted by their
// node's z, under everything else; then each component's OnGui, the drawing state reset before each
// (BeginComponentGui); at EndGui the items are sorted by depth and window order and drawn.
//
// Input comes from the input source (SetInputSource; none by default, which means no pointer), plus
// taps scheduled through Recorder().PressButton.

#include <memory>

#include "platform/core/engine_module.h"
#include "platform/gui/gui_input.h"
#include "platform/gui/gui_recorder.h"

namespace vtr {

class GuiSkin;
namespace detail {
class GuiContext;
class ImGuiRenderer;
}  // namespace detail

enum class GuiBackend { Recording, Window };

class GuiModule : public EngineModule {
public:
    explicit GuiModule(GuiBackend backend);
    ~GuiModule() override;

    GuiBackend Backend() const { return backend_; }
    void SetInputSource(std::unique_ptr<GuiInputSource> source);
    // Installs a ScriptedGuiInput as the source (once) and returns it.
    ScriptedGuiInput& UseScriptedInput();
    GuiRecorder& Recorder() { return recorder_; }

    // The skin every component's pass starts with: the resource "skins/default" when it exists,
    // else the built-in styles. Setting nullptr goes back to that.
    const std::shared_ptr<GuiSkin>& DefaultSkin();
    void SetDefaultSkin(std::shared_ptr<GuiSkin> skin);

    // A text field held keyboard focus at the end of the last GUI pass (typed keys go to it, so
    // key shortcuts should ignore them).
    bool TextFieldFocused() const;

    void BeginGui() override;
    void BeginComponentGui(Component& component) override;
    void EndGui() override;
    // The per-component reset for code that draws without a component (tools, tests): KEY tells
    // drawers apart for control ids.
    void BeginDrawer(int key);

private:
    GuiBackend backend_;
    std::unique_ptr<GuiInputSource> source_;
    ScriptedGuiInput* scripted_ = nullptr;
    GuiInputFrame input_;
    GuiRecorder recorder_;
    std::shared_ptr<GuiSkin> defaultSkin_;
    bool defaultSkinLoaded_ = false;
    std::unique_ptr<detail::GuiContext> context_;
    std::unique_ptr<detail::ImGuiRenderer> renderer_;
    bool inPass_ = false;
};

}  // namespace vtr

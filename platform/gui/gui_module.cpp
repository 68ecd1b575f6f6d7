/*
 * Runs one GUI pass per frame: BeginGui gathers input and opens the context, drawers then select
 * their key through BeginDrawer, and EndGui closes the frame before it is rendered and captured.
 * Without the Window backend there is no renderer, yet the pass and the capture still run.
 */
#include "platform/gui/gui_module.h"

#include "platform/core/component.h"
#include "platform/core/screen.h"
#include "platform/gui/detail/gui_context.h"
#include "platform/gui/detail/imgui_renderer.h"
#include "platform/gui/gui_skin.h"
#include "platform/gui/screen_texture.h"
#include "platform/io/resources.h"

namespace vtr {

namespace {
// Screen textures draw under the components' GUI with a key of their own.
constexpr int kScreenTextureKey = -1;
constexpr const char* kDefaultSkinName = "skins/default";
}  // namespace

GuiModule::GuiModule(GuiBackend backend)
    : backend_(backend),
      context_(std::make_unique<detail::GuiContext>()),
      renderer_(backend == GuiBackend::Window ? std::make_unique<detail::ImGuiRenderer>() : nullptr) {}

GuiModule::~GuiModule() = default;

bool GuiModule::TextFieldFocused() const {
    return context_ && context_->AnyFocus();
}

void GuiModule::SetInputSource(std::unique_ptr<GuiInputSource> source) {
    // Replacing the source destroys the old one, so the raw scripted_ pointer into it must be
    // cleared too.
    source_ = std::move(source);
    scripted_ = nullptr;
}

// Replaces any other source; repeated calls return the same object, valid until SetInputSource is
// called.
ScriptedGuiInput& GuiModule::UseScriptedInput() {
    if (scripted_ == nullptr) {
        auto scripted = std::make_unique<ScriptedGuiInput>();
        scripted_ = scripted.get();
        source_ = std::move(scripted);
    }
    return *scripted_;
}

const std::shared_ptr<GuiSkin>& GuiModule::DefaultSkin() {
    if (!defaultSkinLoaded_) {
        // Set before loading, so the lookup is done once.
        defaultSkinLoaded_ = true;
        defaultSkin_ = Resources::ResolvePath(kDefaultSkinName, {".json"})
                           ? GuiSkin::LoadOrStandIn(kDefaultSkinName)
                           : GuiSkin::BuiltIn();
    }
    return defaultSkin_;
}

void GuiModule::SetDefaultSkin(std::shared_ptr<GuiSkin> skin) {
    defaultSkin_ = std::move(skin);
    // A null skin resets the flag, and the next DefaultSkin call loads again.
    defaultSkinLoaded_ = defaultSkin_ != nullptr;
}

void GuiModule::BeginGui() {
    input_.pointer = {};
    input_.typedText.clear();
    input_.backspace = input_.returnKey = input_.escape = false;
    if (source_) source_->Read(input_);
    // A scheduled tap overrides the source's pointer but keeps its text and keys.
    if (Vector2 tap; recorder_.TakeScheduledTap(tap)) {
        input_.pointer.present = true;
        input_.pointer.position = tap;
        input_.pointer.wentDown = true;
        input_.pointer.wentUp = true;
        input_.pointer.held = false;
    }
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    context_->BeginFrame(screen, input_, DefaultSkin());
    inPass_ = true;
    context_->BeginComponent(kScreenTextureKey, 0);
    ScreenTexture::DrawAll();
    // Leaves the screen textures' key, so later drawing is not counted under it.
    context_->BeginComponent(0);
}

void GuiModule::BeginComponentGui(Component& component) {
    BeginDrawer(component.InstanceId());
}

void GuiModule::BeginDrawer(int key) {
    if (inPass_) context_->BeginComponent(key);
}

void GuiModule::EndGui() {
    if (!inPass_) return;
    // Cleared first, so a second EndGui or a late BeginDrawer does nothing.
    inPass_ = false;
    context_->EndFrame();
    if (renderer_) renderer_->Render(*context_);
    recorder_.Capture(*context_);
}

}  // namespace vtr

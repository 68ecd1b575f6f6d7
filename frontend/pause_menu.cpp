#include "frontend/pause_menu.h"

#include <algorithm>
#include <cmath>

#include "frontend/scene_reload.h"

#include "platform/audio/audio_listener.h"
#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/geometry/mesh.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_layout.h"
#include "platform/gui/gui_skin.h"
#include "platform/input/input.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"
#include "platform/render/immediate_lines.h"
#include "platform/render/material.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "touch/ivtr_tcm.h"
#include "touch/phone_layout_scale.h"
#include "touch/tapcraft_manager_base.h"

namespace vtr {

VTR_COMPONENT(PauseMenu);

namespace {

constexpr int kPauseWindowId = 999;
constexpr float kMaxFpsReading = 1000.0f;
constexpr std::string_view kPauseButton = "Pause";  // the pad's Start button in the input map

const GuiStyle& StyleOr(std::string_view name, const GuiStyle& fallback) {
    const GuiStyle* style = Gui::Skin().FindStyle(name);
    return style != nullptr ? *style : fallback;
}

}  // namespace

void PauseMenu::Fields(FieldVisitor& f) {
    f("tapcraftManager", tapcraftManager);
    f("skin", skin);
    f("gldepth", gldepth);
    f("startTime", startTime);
    f("mat", mat);
    f("showfps", showfps);
    f("showtris", showtris);
    f("showvtx", showvtx);
    f("showfpsgraph", showfpsgraph);
    f("lowFPSColor", lowFPSColor);
    f("highFPSColor", highFPSColor);
    f("lowFPS", lowFPS);
    f("highFPS", highFPS);
    f("start", start);
    f("statColor", statColor);
    f("crediticons", crediticons);
    f("currentPage", currentPage);
    f("toolbarInt", toolbarInt);
    f("toolbarstrings", toolbarstrings);
}

void PauseMenu::OnStart() {
    iScreenWidth = static_cast<float>(Screen::Width());
    iScreenHeigt = static_cast<float>(Screen::Height());
    scale = PhoneLayoutScale(iScreenWidth, iScreenHeigt);
    if (Object* manager = tapcraftManager.Get()) tapcraftManagerComponent = manager->GetComponent<iVtrTCM>();
    fpsarray.assign(static_cast<size_t>(std::max(0.0f, iScreenWidth)), 0.0f);
    padDisconnectionsSeen_ = InputState::Current().PadDisconnections();
    Time::SetScale(1.0f);
    // A scene loaded from a paused one (Home, Restart, the crash menu) must not stay silent.
    AudioListener::SetPause(false);
}

bool PauseMenu::PausePressed() const {
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetButtonDown(kPauseButton)) return true;
    const iVtrTCM* manager = tapcraftManagerComponent.Get();
    if (manager == nullptr) return false;
    const auto& items = manager->TouchItems();
    constexpr size_t kPauseItem = static_cast<size_t>(TapcraftManagerBase::TouchItemName::PauseMenu);
    if (items.size() <= kPauseItem) return false;
    const iVtrTouchItem* item = items[kPauseItem].Get();
    return item != nullptr && item->IsPressed();
}

void PauseMenu::OnLateFrame() {
    // The screen as it is now: a window resized or made full screen from the options must not
    // clip the menu to the size it had when the race started.
    windowPause = Rect{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (showfps || showfpsgraph) {
        const float smoothed = Time::SmoothedFrameTime();
        if (smoothed != 0.0f && Time::Scale() != 0.0f) fps = 1.0f / smoothed;
    }
    // While a binding is awaited, Escape and the pad's Start belong to it.
    const bool capturing = settings_.Capturing();
    settings_.Advance(Time::UnscaledFrameTime());
    if (!capturing && PausePressed()) Press();
    // A pad pulled out mid-race leaves its player without controls: the race waits for them.
    const uint64_t unplugged = InputState::Current().PadDisconnections();
    if (unplugged != padDisconnectionsSeen_) {
        padDisconnectionsSeen_ = unplugged;
        if (currentPage == Page::None && !IsGamePaused()) PauseGame();
    }
}

void PauseMenu::Press() {
    switch (currentPage) {
        case Page::Main:
            if (!IsBeginning()) UnPauseGame();
            break;
        case Page::Options:
        case Page::Credits:
            ShowPage(Page::Main);
            break;
        case Page::None:
            PauseGame();
            break;
    }
}

void PauseMenu::PauseGame() {
    savedTimeScale = Time::Scale();
    Time::SetScale(0.0f);
    AudioListener::SetPause(true);
    currentPage = Page::Main;
}

void PauseMenu::UnPauseGame() {
    Time::SetScale(savedTimeScale);
    AudioListener::SetPause(false);
    currentPage = Page::None;
    if (IsBeginning()) {
        if (Object* startObject = start.Get()) startObject->SetActive(true);
    }
}

bool PauseMenu::IsGamePaused() const {
    return Time::Scale() == 0.0f;
}

bool PauseMenu::IsBeginning() const {
    return Time::SinceSceneLoad() < startTime;
}

void PauseMenu::Home() {
    UnPauseGame();
    SceneManager::LoadScene(0);
}

void PauseMenu::Restart() {
    // Un-paused first, as Home does: the reloaded race would otherwise start with its audio paused.
    UnPauseGame();
    ReloadCurrentScene();
}

void PauseMenu::OnGui() {
    if (skin) Gui::SetSkin(skin);
    DrawReadouts();
    if (!IsGamePaused() || currentPage == Page::None) return;
    const GuiStyle& window = StyleOr("PauseMenuWindow", Gui::Skin().Window());
    // To the front before its content runs: a window the content brings to the front (the
    // settings' keep-or-revert question) then stays above the menu and takes the clicks.
    Gui::BringWindowToFront(kPauseWindowId);
    Gui::Window(
        kPauseWindowId, windowPause, [this](int) { DrawPage(); }, "", window);
}

void PauseMenu::DrawReadouts() {
    if (!showfps && !showtris && !showvtx) return;
    const float W = static_cast<float>(Screen::Width());
    const Color saved = Gui::Color();
    GuiLayout::BeginArea(Rect{W - 100.0f, 10.0f, 100.0f, 200.0f});
    if (showfps) {
        const float t = highFPS != lowFPS
                            ? (fps - static_cast<float>(lowFPS)) / static_cast<float>(highFPS - lowFPS)
                            : 1.0f;
        Gui::SetColor(Color::Lerp(lowFPSColor, highFPSColor, t));
        GuiLayout::Label(FormatThousands(static_cast<int64_t>(std::lround(fps))) + " fps");
    }
    if (showtris || showvtx) {
        tris = 0;
        verts = 0;
        for (const MeshFilter* filter : FindObjectsOfType<MeshFilter>()) {
            if (!filter->mesh) continue;
            tris += filter->mesh->IndexCount() / 3;
            verts += filter->mesh->VertexCount();
        }
        Gui::SetColor(statColor);
    }
    if (showtris) GuiLayout::Label(std::to_string(tris) + "tri");
    if (showvtx) GuiLayout::Label(std::to_string(verts) + "vtx");
    GuiLayout::EndArea();
    Gui::SetColor(saved);
}

void PauseMenu::DrawPage() {
    Gui::SetColor(statColor);
    const GuiStyle& bigButton = StyleOr("BigButton", Gui::Skin().Button());
    if (currentPage == Page::Main) {
        DrawMainPage(bigButton);
        return;
    }
    if (currentPage == Page::Options) settings_.Draw(scale, bigButton);
    GuiStyle back;
    back.fontSize = static_cast<int>(std::floor(24.0f * scale));
    back.alignment = TextAnchor::MiddleCenter;
    const GuiStyle& button = Gui::Skin().Button();
    back.normal = button.normal;
    back.active = button.active;
    back.hover = back.focused = button.hover;
    const float H = static_cast<float>(Screen::Height());
    if (Gui::Button(Rect{20.0f, H - 55.0f * scale, 100.0f * scale, 50.0f * scale}, "Back", back))
        ShowPage(Page::Main);
}

void PauseMenu::DrawMainPage(const GuiStyle& bigButton) {
    const float W = static_cast<float>(Screen::Width());
    const float H = static_cast<float>(Screen::Height());
    const float width = std::floor(260.0f * scale);
    const float row = std::floor(50.0f * scale);
    const float height = 5.0f * row;
    GuiLayout::BeginArea(
        Rect{std::floor((W - width) / 2.0f), std::floor((H - height) / 2.0f), width, height});
    const auto size = [&] { return std::make_pair(GuiLayout::Width(width), GuiLayout::Height(row)); };
    const auto [w, h] = size();
    if (GuiLayout::Button(IsBeginning() ? "Play" : "Continue", bigButton, w, h)) UnPauseGame();
    if (GuiLayout::Button("Home", bigButton, w, h)) Home();
    if (GuiLayout::Button("Restart", bigButton, w, h)) Restart();
    if (GuiLayout::Button("Options", bigButton, w, h)) ShowPage(Page::Options);
    GuiLayout::Button("More Games", bigButton, w, h);
    GuiLayout::EndArea();
}

// The settings pages save what changed when the player leaves them.
void PauseMenu::ShowPage(Page page) {
    if (page == Page::Options) settings_.Open();
    if (currentPage == Page::Options && page != Page::Options) settings_.Close();
    currentPage = page;
}

void PauseMenu::OnPostRender() {
    if (!showfpsgraph || !mat || fpsarray.empty()) return;
    ImmediateLines::PushMatrix();
    ImmediateLines::LoadPixelMatrix();
    for (int pass = 0; pass < mat->PassCount(); ++pass) {
        mat->SetPass(pass);
        ImmediateLines::Begin(ImmediateLines::Mode::LineStrip);
        for (size_t i = 0; i < fpsarray.size(); ++i)
            ImmediateLines::Vertex(static_cast<float>(i), fpsarray[i], gldepth);
        ImmediateLines::End();
    }
    ImmediateLines::PopMatrix();
    PushFps(fps);
}

void PauseMenu::PushFps(float reading) {
    if (fpsarray.empty()) return;
    std::rotate(fpsarray.begin(), fpsarray.begin() + 1, fpsarray.end());
    // The last entry keeps its old value (now rotated away) for readings of 1000 or more.
    if (reading < kMaxFpsReading) {
        fpsarray.back() = reading;
    } else {
        fpsarray.back() = fpsarray[fpsarray.size() >= 2 ? fpsarray.size() - 2 : 0];
    }
}

// The application going to the background (a phone's home button, the desktop window losing the
// focus or being minimised) pauses the race; coming back keeps exactly that pause, for the player
// to continue from.
void PauseMenu::OnApplicationPause(bool paused) {
    if (paused && currentPage == Page::None && !IsGamePaused()) PauseGame();
    if (IsGamePaused()) AudioListener::SetPause(true);
}

}  // namespace vtr

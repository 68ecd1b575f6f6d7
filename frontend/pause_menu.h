#pragma once
// The pause menu on the race camera: Escape, the pad's Start button (the input map's "Pause") or
// the on-screen pause item stops the game (time scale 0, audio paused) and shows a full-screen
// window with Continue, Home, Restart, Options (the settings pages) and More Games. Losing the
// window's focus, being minimised or a pad pulled out pauses it too.
// It can also show the frame rate, triangle and vertex counts and a scrolling frame-rate graph.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/settings_screen.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"

namespace vtr {

class GuiSkin;
struct GuiStyle;
class Material;
class Object;
class Texture;
class iVtrTCM;

class PauseMenu : public Component {
public:
    enum class Page { None = 0, Main = 1, Options = 2, Credits = 3 };

    Ref<Object> tapcraftManager;
    Ref<iVtrTCM> tapcraftManagerComponent;  // found on start
    std::shared_ptr<GuiSkin> skin;
    float gldepth = -0.5f;
    float startTime = 0.1f;  // seconds after the scene start during which the menu is a start menu
    std::shared_ptr<Material> mat;
    int64_t tris = 0;
    int64_t verts = 0;
    float savedTimeScale = 1.0f;
    bool showfps = false, showtris = false, showvtx = false, showfpsgraph = false;
    Color lowFPSColor = Color::red;
    Color highFPSColor = Color::green;
    int lowFPS = 20;
    int highFPS = 30;
    Ref<Object> start;
    Color statColor = Color::yellow;
    std::vector<std::shared_ptr<Texture>> crediticons;
    Page currentPage = Page::None;
    std::vector<float> fpsarray;
    float fps = 0.0f;
    int toolbarInt = 0;
    std::vector<std::string> toolbarstrings{"Audio", "Graphics"};
    float scale = 1.0f;
    Rect windowPause;
    float iScreenWidth = 0.0f;
    float iScreenHeigt = 0.0f;

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnGui() override;
    void OnPostRender() override;
    void OnApplicationPause(bool paused) override;

    void PauseGame();
    void UnPauseGame();
    bool IsGamePaused() const;
    bool IsBeginning() const;
    void ShowAdsFirst() {}

    // What a press of Escape, Start or the pause item does on the current page.
    void Press();
    // The main page's buttons.
    void Home();
    void Restart();
    // Stores the frame rate FPS at the end of the history (readings of 1000 or more are ignored)
    // after scrolling it one entry to the left.
    void PushFps(float reading);

private:
    bool PausePressed() const;
    void DrawReadouts();
    void DrawPage();
    void DrawMainPage(const GuiStyle& bigButton);

    void ShowPage(Page page);

    uint64_t padDisconnectionsSeen_ = 0;
    SettingsScreen settings_;
};

}  // namespace vtr

VTR_ENUM(vtr::PauseMenu::Page, None, Main, Options, Credits);

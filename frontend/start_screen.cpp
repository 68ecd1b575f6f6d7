/*
 * Gates the menu behind a stored player name and handles the keys that work beside it. OnStart
 * reads the saved name and sets isRegistered, and OnGui then either keeps the menu object active
 * or draws the name entry, whose OK button goes through SubmitName to flip that flag. OnFrame only
 * toggles confirmingQuit; OnGui turns it into a window. The name entry uses the size and scale
 * stored by OnStart, so OnStart has to run before the first drawing.
 */
#include "frontend/start_screen.h"

#include <cmath>

#include "frontend/choose_car.h"
#include "frontend/player_name.h"
#include "frontend/settings_screen.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_skin.h"
#include "platform/input/input.h"
#include "platform/io/settings.h"
#include "platform/render/texture.h"

#include "touch/phone_layout_scale.h"

namespace vtr {

VTR_COMPONENT(StartScreen);

namespace {

// A key typed into a text field is text, not a shortcut.
bool TextFieldFocused() {
    // Without an engine or a GUI module the answer is false, so the shortcuts still work.
    const Engine* engine = Engine::CurrentOrNull();
    const GuiModule* gui = engine != nullptr ? engine->FindModule<GuiModule>() : nullptr;
    return gui != nullptr && gui->TextFieldFocused();
}

constexpr int kQuitWindowId = 9001;

}  // namespace

// confirmingQuit is not passed to the visitor; it starts from the false in its declaration.
void StartScreen::Fields(FieldVisitor& f) {
    f("SprintRace", SprintRace);
    f("CircuitRace", CircuitRace);
    f("TimeTrialRace", TimeTrialRace);
    f("KnockOutRace", KnockOutRace);
    f("SpeedTrapRace", SpeedTrapRace);
    f("LoadingScreen", LoadingScreen);
    f("VtrLogo", VtrLogo);
    f("iScreenWidth", iScreenWidth);
    f("iScreenHeigt", iScreenHeigt);
    f("scale", scale);
    f("isRegistered", isRegistered);
    f("userName", userName);
    f("UIObject", UIObject);
    f("isLoading", isLoading);
}

void StartScreen::OnStart() {
    iScreenWidth = static_cast<float>(Screen::Width());
    iScreenHeigt = static_cast<float>(Screen::Height());
    scale = PhoneLayoutScale(iScreenWidth, iScreenHeigt);
    userName = Settings::GetString(kPlayerNameKey);
    isRegistered = IsNameAcceptable(userName);
    // Only hiding happens here. For a registered player, OnGui activates the menu if it is
    // inactive.
    if (!isRegistered) {
        if (Object* menu = UIObject.Get()) menu->SetActive(false);
    }
}

void StartScreen::OnFrame() {
    if (SettingsScreen::AnyOpen()) return;
    // Erases the stored settings, but isRegistered and userName keep their values, so the menu
    // stays up until OnStart reads the settings again.
    if (Input::GetKeyDown(KeyCode::D) && !TextFieldFocused()) {
        Settings::DeleteAll();
        Log::Info("Every setting was deleted");
    }
    // On the menu's settings Escape goes back a page instead (ChooseCar).
    const Object* menuObject = UIObject.Get();
    // With no menu object or no ChooseCar on it, menu is null and Escape goes on to the quit
    // question.
    const ChooseCar* menu = menuObject != nullptr ? menuObject->GetComponent<ChooseCar>() : nullptr;
    if (menu != nullptr && menu->InSettings()) return;
    if (!Application::IsPhone() && Input::GetKeyDown(KeyCode::Escape) && !TextFieldFocused()) {
        // A second Escape takes the question away again, like Cancel.
        confirmingQuit = !confirmingQuit;
    }
}

bool StartScreen::SubmitName() {
    // The cleaned name replaces the typed one even when it is then refused, so the field shows the
    // cleaned text.
    userName = OneLineName(userName);
    if (!IsNameAcceptable(userName)) return false;
    Settings::SetString(kPlayerNameKey, userName);
    Settings::Save();
    isRegistered = true;
    return true;
}

void StartScreen::OnGui() {
    // Comes before the early return below, so the question appears over the menu and the name
    // entry alike.
    if (confirmingQuit) DrawQuitQuestion();
    if (isRegistered) {
        // Checked on every call: while registered, a menu deactivated elsewhere is switched on
        // again here.
        if (Object* menu = UIObject.Get(); menu != nullptr && !menu->ActiveSelf()) menu->SetActive(true);
        return;
    }
    DrawNameEntry();
}

void StartScreen::DrawNameEntry() {
    const float W = iScreenWidth;
    const float H = iScreenHeigt;
    const float s = scale;
    GuiStyle style;
    style.normal.textColor = style.hover.textColor = style.active.textColor = style.focused.textColor =
        Color::red;
    style.alignment = TextAnchor::MiddleRight;
    style.fontStyle = FontStyle::Bold;
    style.fontSize = static_cast<int>(28.0f * s);
    const float y = H - 130.0f * s;
    // At 960 by 640 the scale is 1: the label spans x 160 to 320, the field 320 to 640, and the
    // button starts at 645, all at y 510.
    Gui::Label(Rect{std::floor(W / 3.0f - 160.0f * s), y, 160.0f * s, 50.0f * s}, "Enter Your Name", style);

    const GuiStyle& field = Gui::Skin().TextField();
    // The label's style is reused for the field, so its bold red text carries over; only the
    // focused state turns yellow.
    style.alignment = TextAnchor::MiddleCenter;
    style.normal.background = field.normal.background;
    style.normal.backgroundColor = field.normal.backgroundColor;
    style.active.background = field.active.background;
    style.active.backgroundColor = field.active.backgroundColor;
    style.hover.background = style.focused.background = field.hover.background;
    style.hover.backgroundColor = style.focused.backgroundColor = field.hover.backgroundColor;
    style.focused.textColor = Color::yellow;
    // One line: return ends the editing instead of adding a line break to the name.
    userName = Gui::TextField(Rect{std::floor(W / 3.0f), y, W / 3.0f, 50.0f * s}, userName, style);

    if (Gui::Button(Rect{std::floor(2.0f * W / 3.0f + 5.0f * s), y, 50.0f * s, 50.0f * s}, "OK"))
        SubmitName();
}

void StartScreen::DrawQuitQuestion() {
    const float W = static_cast<float>(Screen::Width());
    const float H = static_cast<float>(Screen::Height());
    // Unlike the name entry, this reads the current screen size and uses fixed pixels.
    const Rect window{W / 2.0f - 200.0f, H / 2.0f - 80.0f, 400.0f, 160.0f};
    Gui::Window(
        kQuitWindowId, window,
        [this](int) {
            GuiStyle question = Gui::Skin().Label();
            question.alignment = TextAnchor::MiddleCenter;
            question.fontSize = 22;
            Gui::Label(Rect{0.0f, 30.0f, 400.0f, 40.0f}, "Quit Vantor Racing?", question);
            // Positions are relative to the window: the buttons cover x 40 to 180 and 220 to 360
            // of its 400.
            if (Gui::Button(Rect{40.0f, 95.0f, 140.0f, 44.0f}, "Quit")) Application::Quit(0);
            if (Gui::Button(Rect{220.0f, 95.0f, 140.0f, 44.0f}, "Cancel")) confirmingQuit = false;
        },
        "");
    Gui::BringWindowToFront(kQuitWindowId);
}

}  // namespace vtr

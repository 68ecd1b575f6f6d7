/*
 * Draws the services' adverts, toast and leaderboard with immediate-mode GUI calls, reading the
 * state afresh from the services module on each pass. OnGui finds the module through the running
 * engine and hands it to DrawServicesOverlay, which draws banners directly and the toast,
 * leaderboard and interstitial as windows. The content functions draw inside those windows and
 * turn clicks into calls back to the module, such as closing a screen or opening a link. Apart
 * from the banner storage and the shared styles, nothing is kept here between passes.
 */
#include "platform/services/services_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_skin.h"
#include "platform/services/services_module.h"

namespace vtr {

VTR_COMPONENT(ServicesOverlay);

namespace {

// The overlay's looks, made once from the built-in skin.
struct OverlayStyles {
    GuiStyle banner;
    GuiStyle panel;
    GuiStyle title;
    GuiStyle text;
    GuiStyle small;
    GuiStyle button;
    GuiStyle window;
    GuiStyle row;
    GuiStyle ownRow;
    GuiStyle toast;
    GuiStyle toastText;
};

// Replaces the skin's image with a flat colour and gives hover and pressed the same look, so the
// element does not react to the mouse. A style that should react has to change its hover state
// after this call, as the banner does.
GuiStyle Filled(GuiStyle style, Color background, Color text) {
    style.normal.background = nullptr;
    style.normal.backgroundColor = background;
    style.normal.textColor = text;
    style.hover = style.normal;
    style.active = style.normal;
    return style;
}

// Built on the first call and shared from then on, so later changes to the built-in skin do not
// reach these styles.
const OverlayStyles& Styles() {
    static const OverlayStyles styles = [] {
        GuiSkin& skin = *GuiSkin::BuiltIn();
        const Color ink(0.08f, 0.08f, 0.12f, 1.0f);
        const Color paper(0.96f, 0.96f, 0.92f, 1.0f);
        OverlayStyles made;
        made.banner = Filled(skin.Button(), Color(0.12f, 0.16f, 0.32f, 0.95f), Color::white);
        made.banner.alignment = TextAnchor::MiddleCenter;
        made.banner.fontSize = 14;
        // Set after Filled, which would otherwise have overwritten it with the normal colour.
        made.banner.hover.backgroundColor = Color(0.18f, 0.24f, 0.44f, 0.95f);
        made.panel = Filled(skin.Window(), Color(0.06f, 0.06f, 0.10f, 1.0f), Color::white);
        made.title = Filled(skin.Label(), Color::clear, Color::white);
        made.title.fontSize = 40;
        made.title.fontStyle = FontStyle::Bold;
        made.title.alignment = TextAnchor::MiddleCenter;
        // Copies the title's centring and clear background; only size, weight and wrapping differ.
        made.text = made.title;
        made.text.fontSize = 22;
        made.text.fontStyle = FontStyle::Normal;
        made.text.wordWrap = true;
        made.small = Filled(skin.Label(), Color::clear, Color(0.7f, 0.7f, 0.75f, 1.0f));
        made.small.fontSize = 13;
        made.button = skin.Button();
        made.button.fontSize = 18;
        made.button.alignment = TextAnchor::MiddleCenter;
        made.window = Filled(skin.Window(), paper, ink);
        made.window.fontSize = 20;
        made.window.fontStyle = FontStyle::Bold;
        made.row = Filled(skin.Label(), Color::clear, ink);
        made.row.fontSize = 16;
        made.row.alignment = TextAnchor::MiddleLeft;
        made.row.padding = {8.0f, 8.0f, 0.0f, 0.0f};
        // Copied once the row is finished, so a player's own row keeps its size, alignment and
        // padding. Changes to the row style belong above this line.
        made.ownRow = made.row;
        made.ownRow.normal.backgroundColor = Color(1.0f, 0.85f, 0.35f, 1.0f);
        made.ownRow.fontStyle = FontStyle::Bold;
        made.toast = Filled(skin.Window(), Color(0.0f, 0.0f, 0.0f, 0.8f), Color::white);
        made.toastText = Filled(skin.Label(), Color::clear, Color::white);
        made.toastText.alignment = TextAnchor::MiddleCenter;
        made.toastText.fontSize = 16;
        made.banner.name = "ServicesBanner";
        made.panel.name = "ServicesPanel";
        made.title.name = "ServicesTitle";
        made.text.name = "ServicesText";
        made.small.name = "ServicesSmall";
        made.button.name = "ServicesButton";
        made.window.name = "ServicesWindow";
        made.row.name = "ServicesRow";
        made.ownRow.name = "ServicesOwnRow";
        made.toast.name = "ServicesToast";
        made.toastText.name = "ServicesToastText";
        return made;
    }();
    return styles;
}

// What the window contents need, passed by one pointer so the window function stays small.
struct DrawContext {
    ServicesModule* services;
    // Screen size in pixels. The interstitial is laid out from it, the leaderboard from its own
    // window rectangle.
    float width;
    float height;
};

void OpenAdvertLink(ServicesModule& services, const HouseAdvert& advert) {
    if (!advert.link.empty()) services.LinkOpener().OpenURL(advert.link);
}

void InterstitialContent(const DrawContext& context) {
    ServicesModule& services = *context.services;
    const std::optional<ShownInterstitial>& shown = services.Adverts().Interstitial();
    // The code below reads through the optional, so a closed interstitial has to end the function
    // here.
    if (!shown) return;
    const OverlayStyles& styles = Styles();
    const float w = context.width;
    const float h = context.height;
    // The width stops the label at w - 184, clear of the Close button that starts at w - 136.
    Gui::Label(Rect(16.0f, 12.0f, w - 200.0f, 20.0f),
               shown->network == AdNetworkId::First ? "Advert - first network" : "Advert - second network",
               styles.small);
    // The block hangs from 30% of the height. On a screen 720 high the title starts at 216, the
    // text at 296 and the button at 406.
    Gui::Label(Rect(40.0f, h * 0.30f, w - 80.0f, 60.0f), shown->advert.title, styles.title);
    Gui::Label(Rect(60.0f, h * 0.30f + 80.0f, w - 120.0f, 90.0f), shown->advert.text, styles.text);
    if (!shown->advert.link.empty() && Gui::Button(Rect(w * 0.5f - 110.0f, h * 0.30f + 190.0f, 220.0f, 52.0f),
                                                   "Learn more", styles.button)) {
        // SHOWN refers to the state that closing ends, so the advert is copied first and the link
        // opened from the copy. The return keeps the Close button below from acting on an
        // interstitial that is already gone.
        const HouseAdvert advert = shown->advert;
        services.Adverts().CloseInterstitial();
        OpenAdvertLink(services, advert);
        return;
    }
    if (Gui::Button(Rect(w - 136.0f, 12.0f, 120.0f, 44.0f), "Close", styles.button)) {
        services.Adverts().CloseInterstitial();
    }
}

void LeaderboardContent(const DrawContext& context, const Rect& window) {
    ServicesScreens& screens = context.services->Screens();
    const std::optional<LeaderboardView>& view = screens.Leaderboard();
    if (!view) return;
    const OverlayStyles& styles = Styles();
    constexpr float kTop = 44.0f;
    constexpr float kRowHeight = 28.0f;
    constexpr float kMargin = 16.0f;
    const float rowWidth = window.width - 2.0f * kMargin;
    float y = kTop;
    // A missing page means the scores could not be read, while a page without lines means there
    // are none yet; the player gets a different message for each.
    if (!view->page) {
        Gui::Label(Rect(kMargin, y, rowWidth, kRowHeight), "The scores cannot be read right now.",
                   styles.row);
    } else if (view->lines.empty()) {
        Gui::Label(Rect(kMargin, y, rowWidth, kRowHeight), "No scores yet.", styles.row);
    }
    for (const LeaderboardLine& line : view->lines) {
        // The dots mark a gap before this line and take a row of their own. If the third line is
        // separated, they are drawn at 44 + 2 * 28 = 100 and the line itself at 128.
        if (line.separated) {
            Gui::Label(Rect(kMargin, y, rowWidth, kRowHeight), "...", styles.row);
            y += kRowHeight;
        }
        const GuiStyle& style = line.own ? styles.ownRow : styles.row;
        // The highlight spans the whole row; the columns draw over it without a background.
        Gui::Label(Rect(kMargin, y, rowWidth, kRowHeight), "", style);
        Gui::Label(Rect(kMargin, y, 56.0f, kRowHeight), line.rank, styles.row);
        // Rank takes 56 and score 120, which leaves rowWidth - 176 for the name. In a window 560
        // wide the row is 528: rank from 16 to 72, name to 424, score to 544. Changing one
        // column's width means changing this sum too.
        Gui::Label(Rect(kMargin + 56.0f, y, rowWidth - 176.0f, kRowHeight), line.player, styles.row);
        Gui::Label(Rect(kMargin + rowWidth - 120.0f, y, 120.0f, kRowHeight), line.score, styles.row);
        y += kRowHeight;
    }
    if (Gui::Button(Rect(window.width * 0.5f - 60.0f, window.height - 56.0f, 120.0f, 40.0f), "Close",
                    styles.button)) {
        screens.CloseLeaderboard();
    }
}

}  // namespace

void ServicesOverlay::OnGui() {
    Engine* engine = Engine::CurrentOrNull();
    // Without a running engine or a services module in it, nothing is drawn.
    ServicesModule* services = engine != nullptr ? engine->FindModule<ServicesModule>() : nullptr;
    if (services != nullptr) DrawServicesOverlay(*services, banners_);
}

void DrawServicesOverlay(ServicesModule& services, std::vector<ShownBanner>& bannerStorage) {
    Gui::SetDepth(ServicesOverlay::kDepth);
    const OverlayStyles& styles = Styles();
    const int screenWidth = Screen::Width();
    const int screenHeight = Screen::Height();
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    DrawContext context{&services, w, h};

    services.Adverts().VisibleBanners(screenWidth, screenHeight, bannerStorage);
    // Ends as the top edge of the highest banner in the lower half, or the screen's bottom when
    // there is none; the toast is placed above it. With a height of 720 and banners at 0 and 670
    // it becomes 670, as the one at the top does not count.
    float bannerTop = h;
    for (const ShownBanner& banner : bannerStorage) {
        if (banner.rect.y > h * 0.5f) bannerTop = std::min(bannerTop, banner.rect.y);
        // A banner without a house advert still fills its place under a plain label, but a click
        // on it does nothing.
        const bool clicked = Gui::Button(
            banner.rect, banner.advert != nullptr ? banner.advert->title : "Advert", styles.banner);
        if (clicked && banner.advert != nullptr) OpenAdvertLink(services, *banner.advert);
    }

    // The toast is a window too, so that it shows above the leaderboard window.
    if (const std::string* toast = services.Screens().Toast()) {
        Gui::Window(
            ServicesOverlay::kToastWindowId,
            Rect(std::floor(w * 0.5f) - 170.0f, bannerTop - 64.0f, 340.0f, 44.0f),
            [toast](int) { Gui::Label(Rect(0.0f, 0.0f, 340.0f, 44.0f), *toast, Styles().toastText); }, "",
            styles.toast);
    }

    if (const std::optional<LeaderboardView>& view = services.Screens().Leaderboard()) {
        // Keeps at least 16 pixels free on each side: a screen 400 wide gives a window of 368 at x
        // = 16, one 1280 wide the full 560 at 360. The floor keeps the window on whole pixels.
        const float windowWidth = std::min(560.0f, w - 32.0f);
        const float windowHeight = std::min(520.0f, h - 32.0f);
        const Rect window(std::floor((w - windowWidth) * 0.5f), std::floor((h - windowHeight) * 0.5f),
                          windowWidth, windowHeight);
        Gui::Window(
            ServicesOverlay::kLeaderboardWindowId, window,
            [&context, &window](int) { LeaderboardContent(context, window); }, view->title, styles.window);
    }

    // Covers the whole screen, and its window id is above the leaderboard's and below the toast's,
    // so it hides the one and leaves the other visible.
    if (services.Adverts().Interstitial()) {
        Gui::Window(
            ServicesOverlay::kInterstitialWindowId, Rect(0.0f, 0.0f, w, h),
            [&context](int) { InterstitialContent(context); }, "", styles.panel);
    }
}

}  // namespace vtr

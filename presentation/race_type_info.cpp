/*
 * Switches the standard HUD's windows to suit the run's race type once at start, then draws one
 * line of text about that type while the countdown runs. OnStart finds the race manager first,
 * because both later steps read the race type from it; OnGui draws only what LoadLine stored. A
 * missing manager or unusable text costs a warning, and an empty RaceTypeLine keeps OnGui from
 * drawing.
 */
#include "presentation/race_type_info.h"

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_skin.h"
#include "platform/io/json.h"
#include "platform/io/json_utils.h"
#include "presentation/hud_standard.h"
#include "presentation/race_ui.h"
#include "race/race_enums.h"
#include "race/race_manager.h"

namespace vtr {

VTR_COMPONENT(RaceTypeInfo);

namespace {

// The line's box: across the middle of the screen, below the countdown's figures.
constexpr float kLineWidth = 720.0f;
constexpr float kLineHeight = 40.0f;
// Screen pixels from mid-height to the box's top: at 960 × 640 the box starts at x (960 - 720) / 2
// = 120 and y 320 + 44 = 364.
constexpr float kLineBelowCentre = 44.0f;

}  // namespace

void RaceTypeInfo::Fields(FieldVisitor& f) {
    f("LinesFile", LinesFile);
    f("UISkin", UISkin);
}

void RaceTypeInfo::OnStart() {
    RaceManager = GetComponent<Race_Manager>();
    if (!RaceManager) {
        Log::Warning("VANTOR WARNING\r\nRaceTypeInfo found no Race_Manager on its object \"" +
                     GetObject().Name() +
                     "\"! Put it on the _RaceManager object. The race type is not shown.");
        return;
    }
    ShowRaceTypeWindows();
    LoadLine();
}

void RaceTypeInfo::ShowRaceTypeWindows() {
    const RaceTypeEnum type = RaceManager->RaceType;
    for (StandardRaceHud* hud : GetObject().GetComponents<StandardRaceHud>()) {
        hud->SetShowCheckPointWindow(type == RaceTypeEnum::TimeAttack);
        // Both placement windows of a Race_UI share one rectangle, so exactly one is switched on.
        // Other standard HUDs keep their placement setting.
        if (auto* withSpeed = dynamic_cast<Race_UI*>(hud)) {
            const bool bySpeed = type == RaceTypeEnum::Speedtrap;
            withSpeed->SetShowPlacementSpeedWIndow(bySpeed);
            hud->SetShowPlacementWIndow(!bySpeed);
        }
    }
}

void RaceTypeInfo::LoadLine() {
    const std::string_view typeName = RaceTypeName(RaceManager->RaceType);
    std::string text;
    try {
        text = JsonUtils::ReadJsonFile(LinesFile);
    } catch (const Error&) {
        Log::Warning("VANTOR WARNING\r\nRace type lines \"" + LinesFile +
                     "\" not found! The countdown shows no race type.");
        return;
    }
    const JsonParseResult parsed = ParseJson(text);
    const nlohmann::json* line = nullptr;
    // Unparsable text, a root that is no object, a missing key and a non-string value all leave
    // LINE null and end in the same warning.
    if (parsed && parsed.value->is_object()) {
        const auto found = parsed.value->find(typeName);
        if (found != parsed.value->end() && found->is_string()) line = &*found;
    }
    if (line == nullptr) {
        Log::Warning("VANTOR WARNING\r\nRace type lines \"" + LinesFile + "\" give no text for " +
                     std::string(typeName) + "! The countdown shows no race type.");
        return;
    }
    // LINE points into PARSED, which dies with this method, so the text is copied out.
    RaceTypeLine = line->get<std::string>();
}

void RaceTypeInfo::OnGui() {
    if (!RaceManager || RaceTypeLine.empty()) return;
    const Race_Manager& manager = *RaceManager;
    if (!manager.isCounting || manager.IsRaceStarted) return;
    // Must precede the style lookup below, which reads the current skin.
    if (UISkin) Gui::SetSkin(UISkin);
    const float W = static_cast<float>(Screen::Width());
    const float H = static_cast<float>(Screen::Height());
    Gui::Label(Rect((W - kLineWidth) / 2.0f, H / 2.0f + kLineBelowCentre, kLineWidth, kLineHeight),
               RaceTypeLine, Gui::Skin().Style("RaceTypeLine"));
}

}  // namespace vtr

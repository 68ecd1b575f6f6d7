/*
 * Lets the menu step through tracks, race types and lap counts, and carries the result to the race
 * scene through the settings store. RaceChoicePanel loads the stored choice on start; its buttons
 * go through Step, which moves one row, saves, sets StartScreen::gameplayName and redraws the row
 * texts. In the race scene ChosenRace loads the same keys and writes type and laps into the
 * Race_Manager on its own object. The track needs no such step there, since it is itself the
 * scene's name.
 */
#include "frontend/race_choice.h"

#include <algorithm>

#include "frontend/start_screen.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/world.h"
#include "platform/gui/retained_ui.h"
#include "platform/gui/ui_actions.h"
#include "platform/io/settings.h"
#include "platform/render/texture.h"
#include "race/race_manager.h"

namespace vtr {

VTR_COMPONENT(RaceChoicePanel);
VTR_COMPONENT(ChosenRace);

namespace {

constexpr std::string_view kFreeDriveScene = "Free-Drive";
constexpr int kFirstRaceSceneIndex = 2;
constexpr int kDefaultLaps = 3;

// The lambda runs during static initialisation and binds the handlers to the names that scene
// buttons refer to. The constant exists for that side effect alone, hence maybe_unused.
[[maybe_unused]] const bool kActionsRegistered = [] {
    UIActions::Register("RaceChoicePanel.NextTrack", &RaceChoicePanel::NextTrack);
    UIActions::Register("RaceChoicePanel.PreviousTrack", &RaceChoicePanel::PreviousTrack);
    UIActions::Register("RaceChoicePanel.NextType", &RaceChoicePanel::NextType);
    UIActions::Register("RaceChoicePanel.PreviousType", &RaceChoicePanel::PreviousType);
    UIActions::Register("RaceChoicePanel.NextLaps", &RaceChoicePanel::NextLaps);
    UIActions::Register("RaceChoicePanel.PreviousLaps", &RaceChoicePanel::PreviousLaps);
    return true;
}();

template <class T>
T Stepped(const std::vector<T>& options, const T& current, int step) {
    // An empty list hands back the current value and also keeps the remainder below from dividing
    // by zero.
    if (options.empty()) return current;
    const auto found = std::find(options.begin(), options.end(), current);
    const int count = static_cast<int>(options.size());
    // A value missing from the list counts as index 0: a stored lap count of 4 becomes 2 on a step
    // of +1, and 1 on a step of 0.
    const int at = found == options.end() ? 0 : static_cast<int>(found - options.begin());
    // C++ remainders keep the sign, so count is added before the second one. With five entries,
    // index 0 and step -1: -1 % 5 is -1, plus 5 is 4, the last entry.
    return options[static_cast<size_t>(((at + step) % count + count) % count)];
}

}  // namespace

std::vector<std::string> ChoosableTracks() {
    std::vector<std::string> tracks;
    for (const BuildScene& scene : ProjectSettings::Current().BuildList()) {
        if (scene.index >= kFirstRaceSceneIndex && scene.name != kFreeDriveScene) tracks.push_back(scene.name);
    }
    return tracks;
}

const std::vector<RaceTypeEnum>& ChoosableRaceTypes() {
    static const std::vector<RaceTypeEnum> types{RaceTypeEnum::Circuit, RaceTypeEnum::Sprint,
                                                 RaceTypeEnum::TimeAttack, RaceTypeEnum::LapKnockout,
                                                 RaceTypeEnum::Speedtrap};
    return types;
}

std::string_view RaceTypeTitle(RaceTypeEnum type) {
    switch (type) {
        case RaceTypeEnum::Sprint: return "Sprint";
        case RaceTypeEnum::Circuit: return "Circuit";
        case RaceTypeEnum::TimeAttack: return "Time Attack";
        case RaceTypeEnum::LapKnockout: return "Knockout";
        case RaceTypeEnum::Speedtrap: return "Speed Trap";
    }
    // Reached only for a value outside the enumerators above, because the switch has no default.
    return "";
}

const std::vector<int>& ChoosableLaps() {
    static const std::vector<int> laps{1, 2, 3, 5, 10};
    return laps;
}

std::shared_ptr<Texture> RaceTypePicture(const StartScreen& screen, RaceTypeEnum type) {
    switch (type) {
        case RaceTypeEnum::Sprint: return screen.SprintRace;
        case RaceTypeEnum::Circuit: return screen.CircuitRace;
        case RaceTypeEnum::TimeAttack: return screen.TimeTrialRace;
        case RaceTypeEnum::LapKnockout: return screen.KnockOutRace;
        case RaceTypeEnum::Speedtrap: return screen.SpeedTrapRace;
    }
    return nullptr;
}

RaceChoice RaceChoice::Load() {
    RaceChoice choice;
    const std::vector<std::string> tracks = ChoosableTracks();
    const std::string track = Settings::GetString(kRaceTrackKey);
    // A stored track that has since left the build list is dropped here, and the empty name tells
    // callers to pick one.
    if (std::find(tracks.begin(), tracks.end(), track) != tracks.end()) choice.track = track;
    const std::string type = Settings::GetString(kRaceTypeKey);
    for (const RaceTypeEnum option : ChoosableRaceTypes()) {
        // The test for an empty string keeps an unset key from ever matching a type's name.
        if (!type.empty() && RaceTypeName(option) == type) choice.type = option;
    }
    // The fallback of 0 fails the test below, so a missing key and a bad count both leave laps
    // unset.
    const int laps = Settings::GetInt(kRaceLapsKey, 0);
    if (laps >= 1) choice.laps = laps;
    return choice;
}

void RaceChoice::Save() const {
    // Unset fields are skipped, so saving a partial choice leaves what the store already holds for
    // them.
    if (!track.empty()) Settings::SetString(kRaceTrackKey, track);
    if (type) Settings::SetString(kRaceTypeKey, RaceTypeName(*type));
    if (laps) Settings::SetInt(kRaceLapsKey, *laps);
    Settings::Save();
}

void RaceChoicePanel::Fields(FieldVisitor& f) {
    f("trackLabel", trackLabel);
    f("typeLabel", typeLabel);
    f("lapsLabel", lapsLabel);
    f("typePicture", typePicture);
    f("freeDriveButton", freeDriveButton);
}

void RaceChoicePanel::OnStart() {
    choice_ = RaceChoice::Load();
    const std::vector<std::string> tracks = ChoosableTracks();
    // This first track is held in memory and in gameplayName but not saved; the store is written
    // when a button is pressed.
    if (choice_.track.empty() && !tracks.empty()) choice_.track = tracks.front();
    if (!choice_.track.empty()) StartScreen::gameplayName = choice_.track;
    if (Object* button = freeDriveButton.Get()) {
        button->SetActive(ProjectSettings::Current().FindBuildScene(kFreeDriveScene) != nullptr);
    }
    Show();
}

void RaceChoicePanel::NextTrack() { Step(1, 0, 0); }
void RaceChoicePanel::PreviousTrack() { Step(-1, 0, 0); }
void RaceChoicePanel::NextType() { Step(0, 1, 0); }
void RaceChoicePanel::PreviousType() { Step(0, -1, 0); }
void RaceChoicePanel::NextLaps() { Step(0, 0, 1); }
void RaceChoicePanel::PreviousLaps() { Step(0, 0, -1); }

void RaceChoicePanel::Step(int trackStep, int typeStep, int lapsStep) {
    // All three rows pass through Stepped, even with a step of 0. That returns a listed value
    // unchanged, while value_or fills an unset type or lap count, so Save stores what the rows
    // were showing.
    choice_.track = Stepped(ChoosableTracks(), choice_.track, trackStep);
    choice_.type = Stepped(ChoosableRaceTypes(), choice_.type.value_or(RaceTypeEnum::Circuit), typeStep);
    choice_.laps = Stepped(ChoosableLaps(), choice_.laps.value_or(kDefaultLaps), lapsStep);
    choice_.Save();
    StartScreen::gameplayName = choice_.track;
    Show();
}

void RaceChoicePanel::Show() {
    if (UIText* label = trackLabel.Get()) label->SetText(choice_.track);
    const RaceTypeEnum type = choice_.type.value_or(RaceTypeEnum::Circuit);
    if (UIText* label = typeLabel.Get()) label->SetText(std::string(RaceTypeTitle(type)));
    if (UIButton* picture = typePicture.Get()) {
        const StartScreen* screen = FindObjectOfType<StartScreen>();
        picture->image = screen != nullptr ? RaceTypePicture(*screen, type) : nullptr;
        // Without a start screen or a picture for this type, the whole picture object is hidden,
        // and it comes back once a type with a picture is chosen.
        picture->GetObject().SetActive(picture->image != nullptr);
    }
    if (UIText* label = lapsLabel.Get()) {
        const int laps = choice_.laps.value_or(kDefaultLaps);
        label->SetText(std::to_string(laps) + (laps == 1 ? " lap" : " laps"));
    }
}

void ChosenRace::OnCreate() {
    Race_Manager* manager = GetComponent<Race_Manager>();
    if (manager == nullptr) return;
    const RaceChoice choice = RaceChoice::Load();
    const Engine* engine = Engine::CurrentOrNull();
    // The check is made per field, so an override of the laps still lets the stored type through.
    // Without an engine nothing counts as overridden.
    auto overridden = [engine](std::string_view field) {
        return engine != nullptr && engine->HasFieldOverride("Race_Manager", field);
    };
    // An unset optional leaves the manager's value from the scene untouched.
    if (choice.type && !overridden("RaceType")) manager->RaceType = *choice.type;
    if (choice.laps && !overridden("RaceLaps")) manager->RaceLaps = *choice.laps;
}

}  // namespace vtr

#pragma once
// The player's race choice: which race scene (track), which race type and how many laps. The menu
// stores it in the settings store ("RaceTrack", "RaceType" by member name, "RaceLaps"); the race
// scene's race manager takes type and laps from it when it loads, except for a field that a
// --set switch gives for this run. A choice never made leaves the scene's own values.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "race/race_enums.h"

namespace vtr {

class Object;
class Texture;
class UIButton;
class UIText;

inline constexpr std::string_view kRaceTrackKey = "RaceTrack";
inline constexpr std::string_view kRaceTypeKey = "RaceType";
inline constexpr std::string_view kRaceLapsKey = "RaceLaps";

struct RaceChoice {
    std::string track;                  // a build-list scene name
    std::optional<RaceTypeEnum> type;   // none: the scene's own
    std::optional<int> laps;            // 1 or more; none: the scene's own

    // The stored choice; an unknown track, type name or a lap count below 1 counts as not chosen.
    static RaceChoice Load();
    void Save() const;
};

// The race scenes of the build list, in build-list order: every scene after the car screen
// (index 1) except the free-drive scene.
std::vector<std::string> ChoosableTracks();
// The race types in the order the menu steps through them, and their names on the menu.
const std::vector<RaceTypeEnum>& ChoosableRaceTypes();
std::string_view RaceTypeTitle(RaceTypeEnum type);
// The lap counts the menu offers.
const std::vector<int>& ChoosableLaps();

class StartScreen;
// The start screen's picture of race type TYPE; nullptr without one.
std::shared_ptr<Texture> RaceTypePicture(const StartScreen& screen, RaceTypeEnum type);

// The race choice on the menu: three rows (track, race type, laps) stepped by buttons; the race
// type's row shows its picture (the start screen's SprintRace … SpeedTrapRace) on typePicture. Rows never
// chosen show the first track, a circuit race and 3 laps (Demo-Circuit's own race); the first
// change stores all three, so the rows always show the race that will start. Also hides the "Free drive" button when the build list has no free-drive scene.
class RaceChoicePanel : public Component {
public:
    Ref<UIText> trackLabel;
    Ref<UIText> typeLabel;
    Ref<UIText> lapsLabel;
    Ref<UIButton> typePicture;
    Ref<Object> freeDriveButton;

    void Fields(FieldVisitor& f) override;
    void OnStart() override;

    void NextTrack();
    void PreviousTrack();
    void NextType();
    void PreviousType();
    void NextLaps();
    void PreviousLaps();

    const RaceChoice& Choice() const { return choice_; }

private:
    void Step(int trackStep, int typeStep, int lapsStep);
    void Show();

    RaceChoice choice_;
};

// On the race scene's "_RaceManager": writes the stored race type and laps into its race manager
// on creation, before the race is set up.
class ChosenRace : public Component {
public:
    void OnCreate() override;
};

}  // namespace vtr

/*
 * Finds the race manager at creation and passes it the chosen car, arms a flag at start, and
 * starts the race from the frame step once the manager is ready.
 */
#include "race/race_manager_static_data_manager.h"

#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "race/race_manager.h"

namespace vtr {

VTR_COMPONENT(RaceManagerStaticDataManager);

namespace {
constexpr std::string_view kRaceManagerNotFound = "Cant find RaceManager";
}

void RaceManagerStaticDataManager::OnCreate() {
    RaceManagerObject = FindObject("_RaceManager");
    // An object without a race manager counts as missing: there is nothing to start.
    oRaceManager = RaceManagerObject ? RaceManagerObject->GetComponent<Race_Manager>() : nullptr;
    if (!oRaceManager) {
        Log::Info(kRaceManagerNotFound);
        return;
    }
    // With no choice made, the manager keeps the prefab it already has.
    if (RaceManagerStaticData::SelectedCar)
        oRaceManager->HumanRacerPrefab = RaceManagerStaticData::SelectedCar;
}

void RaceManagerStaticDataManager::OnStart() {
    if (!oRaceManager) {
        Log::Info(kRaceManagerNotFound);
        return;
    }
    LetsRaceStarted = true;
}

void RaceManagerStaticDataManager::OnFrame() {
    Race_Manager* manager = oRaceManager.Get();
    if (manager == nullptr) return;
    // Until the manager is ready the flag stays set and the test repeats next frame; clearing it
    // afterwards limits this component to one start.
    if (manager->IsRaceReady && !manager->IsRaceStarted && LetsRaceStarted) {
        manager->StartRace();
        LetsRaceStarted = false;
    }
}

}  // namespace vtr

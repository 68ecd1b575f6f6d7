#include "tests/race/race_test_doubles.h"

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "race/race_manager.h"

namespace vtr::test {

VTR_COMPONENT_NAMED(TestRaceHud, "TestRaceHud", 0);
VTR_COMPONENT_NAMED(TestRaceCamera, "TestRaceCamera", 0);
VTR_COMPONENT_NAMED(TestRacerEntry, "TestRacerEntry", 0);

void TestRacerEntry::Fields(FieldVisitor& f) {
    f("RacerName", RacerName);
}

void TestRacerEntry::OnStart() {
    Object* managerObject = FindObject("_RaceManager");
    Race_Manager* manager = managerObject != nullptr ? managerObject->GetComponent<Race_Manager>() : nullptr;
    if (manager == nullptr) return;
    detail = std::make_shared<Racer_Detail>();
    detail->ID = manager->NewRacerID();
    detail->IsPlayer = GetObject().CompareTag("Player");
    detail->RacerName = detail->IsPlayer ? "Player" : manager->GetNameForRacer(RacerName);
    index = manager->RegisterToGame(detail);
}

}  // namespace vtr::test

/*
 * Turns the race manager's countdown into lamps: OnStart finds the manager and puts all four
 * lights out, then OnFrame hands the current count to ShowCount, which switches only the lamps
 * that count concerns. Nothing here remembers the last count, so the same switches are repeated on
 * each frame a value holds.
 */
#include "presentation/start_lights.h"

#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/light.h"
#include "race/race_manager.h"

namespace vtr {

VTR_COMPONENT(StartLights);

namespace {

void Switch(Ref<Light>& light, bool on) {
    // A light left unassigned is skipped, so a scene may have fewer than four lamps.
    if (Light* l = light.Get()) l->GetObject().SetActive(on);
}

}  // namespace

void StartLights::Fields(FieldVisitor& f) {
    f("Light3", Light3);
    f("Light2", Light2);
    f("Light1", Light1);
    f("Light0", Light0);
}

void StartLights::OnStart() {
    if (Object* object = FindObject("_RaceManager")) RaceManager = object->GetComponent<Race_Manager>();
    Switch(Light3, false);
    Switch(Light2, false);
    Switch(Light1, false);
    Switch(Light0, false);
    if (!RaceManager) {
        Log::Warning(
            "VANTOR WARNING\r\nStartLights found no Race_Manager on \"_RaceManager\"! The start lights stay "
            "off.");
        SetEnabled(false);
    }
}

void StartLights::OnFrame() {
    if (!RaceManager) return;
    // Before the countdown is armed the count still reads 0: that is no start signal.
    if (RaceManager->isCounting || RaceManager->IsRaceStarted) ShowCount(RaceManager->CurrentCount);
}

void StartLights::ShowCount(int count) {
    switch (count) {
        case 3:
            Switch(Light3, true);
            break;
        case 2:
            Switch(Light2, true);
            break;
        case 1:
            Switch(Light1, true);
            break;
        // The reds have added up by now, since 2 and 1 leave the earlier lamps on; this step
        // clears all three.
        case 0:
            Switch(Light1, false);
            Switch(Light2, false);
            Switch(Light3, false);
            Switch(Light0, true);
            break;
        default:
            break;
    }
}

}  // namespace vtr

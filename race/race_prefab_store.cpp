/*
 * Turns a car number into a template from the list that fits the platform; a null result, which
 * has been logged by then, means there is no car to spawn.
 */
#include "race/race_prefab_store.h"

#include <string>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/template.h"

namespace vtr {

VTR_COMPONENT(Race_PrefabStore);

void Race_PrefabStore::Fields(FieldVisitor& f) {
    f("HumanRacerPrefab", HumanRacerPrefab);
    f("HumanMobileRacerPrefab", HumanMobileRacerPrefab);
}

std::shared_ptr<Template> Race_PrefabStore::GetPrefab(int iChooseIndex) const {
    const bool phone = Application::IsPhone();
    const auto& list = phone ? HumanMobileRacerPrefab : HumanRacerPrefab;
    const char* listName = phone ? "HumanMobileRacerPrefab" : "HumanRacerPrefab";
    // Compared as 64-bit so that no chosen number can overflow the index.
    const int64_t index = static_cast<int64_t>(iChooseIndex) - 1;
    // With 3 entries, car 3 gives index 2 and passes, while car 0 gives -1 and car 4 gives 3, and
    // both are refused.
    if (index < 0 || index >= static_cast<int64_t>(list.size())) {
        Log::Warning("VANTOR WARNING\r\nRace_PrefabStore has no car " + std::to_string(iChooseIndex) +
                     " in " + listName + " (" + std::to_string(list.size()) +
                     " entries)! The player car will not be spawned");
        return nullptr;
    }
    const std::shared_ptr<Template>& entry = list[static_cast<size_t>(index)];
    if (!entry) {
        Log::Warning("VANTOR WARNING\r\nRace_PrefabStore entry " + std::to_string(iChooseIndex) + " of " +
                     listName + " is empty! The player car will not be spawned");
    }
    // An empty entry is returned as null after its warning; otherwise the caller shares ownership
    // of the template with the list.
    return entry;
}

}  // namespace vtr

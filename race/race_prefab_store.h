#pragma once
// The player-car templates of a race scene, one per selectable car, on the "_RaceManager" object:
// a desktop list and a phone list (used on a phone, or with the --mobile switch).

#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace vtr {

class Template;

class Race_PrefabStore : public Component {
public:
    std::vector<std::shared_ptr<Template>> HumanRacerPrefab;        // desktop
    std::vector<std::shared_ptr<Template>> HumanMobileRacerPrefab;  // phone

    void Fields(FieldVisitor& f) override;

    // The template of car number iChooseIndex (1-based) from the list of this platform; nothing,
    // with one warning, for a number outside the list or an empty entry.
    std::shared_ptr<Template> GetPrefab(int iChooseIndex) const;
};

}  // namespace vtr

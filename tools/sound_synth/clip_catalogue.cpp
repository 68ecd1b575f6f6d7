#include "tools/sound_synth/clip_catalogue.h"

namespace vtr::synth {

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = [] {
        std::vector<Recipe> all;
        AddEngineRecipes(all);
        AddCarEffectRecipes(all);
        AddRaceRecipes(all);
        return all;
    }();
    return recipes;
}

}  // namespace vtr::synth

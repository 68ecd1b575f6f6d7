#include "tools/sound_synth/clip_catalogue.h"

namespace vtr::synth {

ClipSpec Spec(std::string name, bool loop, float seconds, float rmsLow, float rmsHigh, float hz,
              float pitchWindow) {
    ClipSpec spec;
    spec.name = std::move(name);
    spec.loop = loop;
    spec.seconds = seconds;
    spec.fundamentalHz = hz;
    spec.pitchWindow = pitchWindow;
    spec.rmsLow = rmsLow;
    spec.rmsHigh = rmsHigh;
    return spec;
}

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

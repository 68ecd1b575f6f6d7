/*
 * Builds the clip list once, on the first call to Recipes, in the fixed order engine, car effects,
 * race; later calls return the same vector, and Shape fills in the description each recipe
 * carries.
 */
#include "tools/sound_synth/clip_catalogue.h"

namespace vtr::synth {

ClipShape Shape(std::string name, bool loop, float seconds, float rmsLow, float rmsHigh, float hz,
                float pitchWindow) {
    ClipShape shape;
    shape.name = std::move(name);
    shape.loop = loop;
    shape.seconds = seconds;
    shape.fundamentalHz = hz;
    shape.pitchWindow = pitchWindow;
    shape.rmsLow = rmsLow;
    shape.rmsHigh = rmsHigh;
    return shape;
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

/*
 * Disables the player controllers already on a car, then adds a computer controller and a pro
 * driver whose layer masks are built from project layer names.
 */
#include "race/unattended_player.h"

#include "control/ivtr_player_controller.h"
#include "control/vtr_car_c2_ai.h"
#include "drivers/vtr_racer_pro_ai.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"

namespace vtr {
namespace {

LayerMask Layers(std::initializer_list<const char*> names) {
    LayerMask mask;
    for (const char* name : names) {
        const int layer = ProjectSettings::Current().NameToIndex(name);
        // Shifting by a negative count or by 32 and more is undefined, so an index out of range
        // adds no bit; index 3 adds 8.
        if (layer >= 0 && layer < 32) mask.bits |= 1u << layer;
    }
    return mask;
}

}  // namespace

void HandToComputerDriver(Object& car) {
    for (IVtrPlayerController* player : car.GetComponents<IVtrPlayerController>()) {
        // SetEnabled is reached through Component, so a controller that is not one is passed over.
        if (auto* component = dynamic_cast<Component*>(player)) component->SetEnabled(false);
    }
    car.AddComponent<VtrCar_C2_AI>();
    auto& driver = car.AddComponent<Vtr_Racer_Pro_AI>();
    // As the computer cars' templates set them.
    driver.AILevelBehavior = eAIProLevel::Pro;
    driver.AIRacerDedectionLayer = Layers({"AI", "Racer"});
    driver.ObstacleDedectionLayer = Layers({"OBSTACLE"});
    Log::Info(
        "No one at the controls (headless, no input script): the pro computer driver drives the player's "
        "car");
}

}  // namespace vtr

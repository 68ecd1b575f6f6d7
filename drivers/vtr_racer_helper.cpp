/*
 * Keeps one car's references, speed and recovery state in static members, so all instances and the
 * static calls work on the same car. HelperInit has to attach a car before RecoverCar can reset
 * it; the frame update refreshes the speed, and destroying an instance empties everything.
 */
#include "drivers/vtr_racer_helper.h"

#include "drivers/waypoint_driving.h"
#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "race/race_manager.h"
#include "race/racer_register.h"

namespace vtr {

VTR_COMPONENT(Vtr_Racer_Helper);

void Vtr_Racer_Helper::OnFrame() {
    const Node* car = CachedTransform.Get();
    CarSpeedKm =
        WaypointDriving::RoundedKmh(car != nullptr ? car->GetObject().GetComponent<Rigidbody>() : nullptr);
}

void Vtr_Racer_Helper::OnDestroy() {
    Clear();
}

void Vtr_Racer_Helper::HelperInit(Node& node) {
    CachedTransform = &node;
    Object* raceManagerObject = FindObject("_RaceManager");
    RaceManager = raceManagerObject != nullptr ? raceManagerObject->GetComponent<Race_Manager>() : nullptr;
    RaceRegister = node.GetObject().GetComponent<Racer_Register>();
    Recovery.AttachRecovery(node, node.GetObject().GetComponent<Rigidbody>(), RaceRegister.Get(),
                            RaceManager.Get());
}

void Vtr_Racer_Helper::RecoverCar() {
    // The order of the && matters: Resetcar runs only while the car is racing, and the message
    // follows only a successful reset.
    if (WaypointDriving::IsRacing(RaceRegister.Get()) && Resetcar()) Log::Info(kResettingPlayerCar);
    // Outside the racing test, so a period already begun can still run out after the finish.
    if (Recovery.layerChangeStarted) Recovery.layerChangeForIgnoreProcessor();
}

bool Vtr_Racer_Helper::Resetcar() {
    return Recovery.RecoverCar();
}

void Vtr_Racer_Helper::Clear() {
    RaceManager = nullptr;
    RaceRegister = nullptr;
    CarSpeedKm = 0.0f;
    CachedTransform = nullptr;
    // A fresh object drops the attached car and any running period; it needs the same target as
    // the initial one.
    Recovery = PlayerRecovery(PlayerRecovery::RecoveryTarget::LineToNeighbour);
}

}  // namespace vtr

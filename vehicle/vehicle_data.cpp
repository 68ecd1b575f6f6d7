/*
 * Presents the car's tuning blocks to a FieldVisitor, one named field at a time, so that code
 * which knows nothing of a block can still go through its values. Every field is visited
 * unconditionally and in a fixed order, and no value is checked or converted on the way.
 */
#include "vehicle/vehicle_data.h"

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/render/light.h"

namespace vtr {

// Brake torque, both grips and radius come as front and rear pairs; the other values have a single
// entry for the whole car.
void WheelDataBase::Fields(FieldVisitor& f) {
    f("FrontBrakeTorque", FrontBrakeTorque);
    f("RearBrakeTorque", RearBrakeTorque);
    f("HandBrakeTorque", HandBrakeTorque);
    f("MaxSteeringAngle", MaxSteeringAngle);
    f("FrontWheelGrip", FrontWheelGrip);
    f("FrontWheelSideGrip", FrontWheelSideGrip);
    f("RearWheelGrip", RearWheelGrip);
    f("RearWheelSideGrip", RearWheelSideGrip);
    f("FrontWheelRadius", FrontWheelRadius);
    f("RearWheelRadius", RearWheelRadius);
    // The name repeats the member's spelling letter for letter, as everywhere in these lists; a
    // visitor that looks fields up by name depends on that exact text.
    f("WheelInteria", WheelInteria);
    f("FrictionTorque", FrictionTorque);
    f("MassFriction", MassFriction);
    f("SuspensionHeight", SuspensionHeight);
    f("SuspensionStiffness", SuspensionStiffness);
    f("SuspensionReleaseCoef", SuspensionReleaseCoef);
    f("WheelBase", WheelBase);
    f("WheelBaseAlignment", WheelBaseAlignment);
    f("BlurSwtichVelocity", BlurSwtichVelocity);
    f("BurnoutStart", BurnoutStart);
    f("BurnoutStartDuration", BurnoutStartDuration);
    f("ShowForces", ShowForces);
}

// Ranges are not enforced here, so EngineModel::TorqueAt has to cope with whatever the block
// holds, such as EngineTorqueRPM equal to EnginePowerRPM.
void EngineDataBase::Fields(FieldVisitor& f) {
    f("EngineMinRPM", EngineMinRPM);
    f("EngineMaxRPM", EngineMaxRPM);
    f("GearDownRPM", GearDownRPM);
    f("GearUpRPM", GearUpRPM);
    f("ClutchTime", ClutchTime);
    f("EngineMaxTorque", EngineMaxTorque);
    f("EngineTorqueRPM", EngineTorqueRPM);
    f("EngineMaxPowerKw", EngineMaxPowerKw);
    f("EnginePowerRPM", EnginePowerRPM);
    f("EngineInteria", EngineInteria);
    f("EngineFriction", EngineFriction);
    f("EngineRPMFriction", EngineRPMFriction);
    f("LimitEngineSpeed", LimitEngineSpeed);
    f("LimitSpeedTo", LimitSpeedTo);
    f("Gears", Gears);
    f("GearFinalRatio", GearFinalRatio);
    f("Automatic", Automatic);
    f("DifferentialLock", DifferentialLock);
}

void LightsDataBase::Fields(FieldVisitor& f) {
    f("HeadlightsLightObjects", HeadlightsLightObjects);
    f("HeadlightsLights", HeadlightsLights);
    f("BrakelightsLightObjects", BrakelightsLightObjects);
    f("BrakelightsLights", BrakelightsLights);
    // Spelt with a capital L in "Light", unlike ReverselightLights below; a case-sensitive lookup
    // needs each one as written.
    f("ReverseLightLightObjects", ReverseLightLightObjects);
    f("ReverselightLights", ReverselightLights);
    f("DefaultBrakeLightIntensity", DefaultBrakeLightIntensity);
    f("LightsOn", LightsOn);
}

// Each coefficient is visited even while its switch is off, so a visitor sees the value in either
// state.
void AeroDynamicsBase::Fields(FieldVisitor& f) {
    f("EnableWing", EnableWing);
    f("WingDownforceCoef", WingDownforceCoef);
    f("EnableAirFriction", EnableAirFriction);
    f("AirFrictionCoef", AirFrictionCoef);
}

void FXDataBase::Fields(FieldVisitor& f) {
    f("ExhaustBackfire", ExhaustBackfire);
    f("BackfireSeconds", BackfireSeconds);
    f("BackfireBlockingSeconds", BackfireBlockingSeconds);
    f("NosFire", NosFire);
}

}  // namespace vtr

#pragma once
// What feeds the speedometer gauges (speedometer_ui.h): connectors on a car beside its engine
// component and gauges, and a test component that sweeps a gauge without a car.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class SpeedometerUI;
class VtrCar_Engine;

// The gear as the gauges show it: "R" for −1, "N" for 0, else the number.
std::string GaugeGearText(int gear);

// One gauge showing speed, revs and gear.
class SpeedometerUIVehicleConnector : public Component {
public:
    Ref<SpeedometerUI> Gauge;      // of its own object, found on start
    Ref<VtrCar_Engine> CarEngine;  // of its own object, found on start

    void OnStart() override;
    void OnFrame() override;
};

// Up to four gauges of its object, told apart by ControlName: "Speed" (speed and gear), "RPM"
// (revs on the speed needle), "Turbo" (the turbo fill in percent), and "ALL" or empty for the
// combined gauge (speed, gear and revs).
class SpeedometerUIVehicleConnector3Way : public Component {
public:
    Ref<SpeedometerUI> SpeedGauge;
    Ref<SpeedometerUI> RPMGauge;
    Ref<SpeedometerUI> TurboGauge;
    Ref<SpeedometerUI> CombinedGauge;
    Ref<VtrCar_Engine> CarEngine;

    void OnStart() override;
    void OnFrame() override;
};

// Sweeps its object's gauge: speed up and down at 40 per second between 0 and maxSpeed, revs at
// 2000 per second between 0 and maxRPM, the gear from the speed.
class SpeedometerUITest : public Component {
public:
    float maxSpeed = 240.0f;
    float maxRPM = 8000.0f;
    Ref<SpeedometerUI> Gauge;

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

    // "1" for speeds strictly between 0 and 50, "2" to 100, "3" to 150, "4" to 250; else unchanged.
    static const char* GearForSpeed(float speed);

private:
    float speed_ = 0.0f;
    float rpm_ = 0.0f;
    float speedStep_ = 40.0f;  // per second, the sign giving the direction
    float rpmStep_ = 2000.0f;
};

}  // namespace vtr

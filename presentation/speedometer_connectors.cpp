/*
 * Copies the engine's state into the gauges once per frame, or makes values up for a gauge that
 * has no car. The components look up their partners on their own object in OnStart, and OnFrame
 * skips whatever was not found. Values flow one way, from engine to gauge; both connectors share
 * one helper for speed and gear, while the test component keeps running values of its own.
 */
#include "presentation/speedometer_connectors.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "presentation/speedometer_ui.h"
#include "vehicle/car_engine.h"

namespace vtr {

VTR_COMPONENT(SpeedometerUIVehicleConnector);
VTR_COMPONENT(SpeedometerUIVehicleConnector3Way);
VTR_COMPONENT(SpeedometerUITest);

namespace {

// Speed and gear from the engine onto GAUGE.
void ShowSpeedAndGear(const VtrCar_Engine& engine, SpeedometerUI& gauge) {
    gauge.Speed = engine.SpeedAsKM;
    gauge.Gear = GaugeGearText(engine.Gear);  // a short text: no heap allocation
}

// Steps VALUE by STEP × dt, turning STEP round at 0 and at MAX.
void Sweep(float& value, float& step, float max, float dt) {
    value += step * dt;
    if (value >= max) {
        value = max;
        // The sign is set, not flipped, so a value resting on the limit during a frame with dt 0
        // still turns back. At 239, step 40 and dt 0.1 the sum 243 becomes 240 and the step −40.
        step = -std::abs(step);
    } else if (value <= 0.0f) {
        value = 0.0f;
        step = std::abs(step);
    }
}

}  // namespace

std::string GaugeGearText(int gear) {
    if (gear == -1) return "R";
    if (gear == 0) return "N";
    return std::to_string(gear);
}

void SpeedometerUIVehicleConnector::OnStart() {
    Gauge = GetComponent<SpeedometerUI>();
    CarEngine = GetComponent<VtrCar_Engine>();
}

void SpeedometerUIVehicleConnector::OnFrame() {
    if (!CarEngine || !Gauge) return;
    ShowSpeedAndGear(*CarEngine, *Gauge);
    Gauge->RPM = CarEngine->RPM;
}

void SpeedometerUIVehicleConnector3Way::OnStart() {
    CarEngine = GetComponent<VtrCar_Engine>();
    // Names are compared once, here, with exact case; a ControlName changed later is not noticed.
    // Of two gauges with the same name the last one found is fed.
    for (SpeedometerUI* gauge : GetObject().GetComponents<SpeedometerUI>()) {
        const std::string& name = gauge->ControlName;
        if (name == "Speed") {
            SpeedGauge = gauge;
        } else if (name == "Turbo") {
            TurboGauge = gauge;
        } else if (name == "RPM") {
            RPMGauge = gauge;
        } else if (name == "ALL" || name.empty()) {
            CombinedGauge = gauge;
        }
    }
}

void SpeedometerUIVehicleConnector3Way::OnFrame() {
    if (!CarEngine) return;
    const VtrCar_Engine& engine = *CarEngine;
    if (SpeedGauge) ShowSpeedAndGear(engine, *SpeedGauge);
    // Revs and turbo go into Speed, so SpeedoNeedleMaxValue sets the scale of these gauges.
    if (RPMGauge) RPMGauge->Speed = engine.RPM;
    if (TurboGauge) TurboGauge->Speed = engine.TurboFill * 100.0f;
    if (CombinedGauge) {
        ShowSpeedAndGear(engine, *CombinedGauge);
        CombinedGauge->RPM = engine.RPM;
    }
}

void SpeedometerUITest::Fields(FieldVisitor& f) {
    f("maxSpeed", maxSpeed);
    f("maxRPM", maxRPM);
}

void SpeedometerUITest::OnStart() {
    Gauge = GetComponent<SpeedometerUI>();
}

const char* SpeedometerUITest::GearForSpeed(float speed) {
    if (speed > 0.0f && speed < 50.0f) return "1";
    if (speed > 50.0f && speed < 100.0f) return "2";
    if (speed > 100.0f && speed < 150.0f) return "3";
    if (speed > 150.0f && speed < 250.0f) return "4";
    return nullptr;
}

void SpeedometerUITest::OnFrame() {
    if (!Gauge) return;
    const float dt = Time::FrameTime();
    Sweep(speed_, speedStep_, maxSpeed, dt);
    Sweep(rpm_, rpmStep_, maxRPM, dt);
    Gauge->Speed = speed_;
    Gauge->RPM = rpm_;
    // At exactly 0, 50, 100 or 150 there is no gear text, so the gauge keeps the previous one.
    if (const char* gear = GearForSpeed(speed_)) {
        if (Gauge->Gear != gear) Gauge->Gear = gear;
    }
}

}  // namespace vtr

/*
 * Checks engine torque over rpm and the turbo's fill rate as plain functions of an EngineDataBase,
 * without a scene. Each test starts from the default data and changes only the fields it is about,
 * so the expected numbers rest on those defaults: 350 N·m at 4000 rpm and 220 kW at 6500 rpm.
 */
#include "vehicle/engine_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vtr {
namespace {

using EngineModel::TorqueAt;

TEST(EngineTorqueCurve, DefaultCurvePeaksAtItsTorqueSpeedAndMeetsPeakPower) {
    const EngineDataBase e;
    EXPECT_EQ(TorqueAt(e, 0.0f), 0.0f);
    // Below the peak the curve is a parabola: 1 − (2000 / 4000 − 1)² = 0.75.
    EXPECT_FLOAT_EQ(TorqueAt(e, 2000.0f), 350.0f * 0.75f);
    EXPECT_FLOAT_EQ(TorqueAt(e, 4000.0f), 350.0f);
    // Torque is power over angular speed: 6500 rpm is about 680.7 rad/s, which gives about 323
    // N·m.
    const float torqueAtPower = 220000.0f / (2.0f * 6500.0f * 3.1415927f / 60.0f);
    EXPECT_NEAR(TorqueAt(e, 6500.0f), torqueAtPower, 0.01f);
    EXPECT_NEAR(TorqueAt(e, 6500.0f), 323.0f, 0.5f);
    EXPECT_LT(TorqueAt(e, 7500.0f), TorqueAt(e, 6500.0f));
    EXPECT_EQ(TorqueAt(e, -10.0f), 0.0f);
}

TEST(EngineTorqueCurve, TorqueFadesAboveTheCeiling) {
    const EngineDataBase e;
    EngineDataBase unlimited = e;
    // A ceiling far out of reach gives the same curve without the fade.
    unlimited.EngineMaxRPM = 1e9f;
    // The points fit a straight fade that loses 0.6 per 100 rpm above 8000, so it reaches zero
    // near 8166.7 and stays there.
    EXPECT_NEAR(TorqueAt(e, 8100.0f), 0.4f * TorqueAt(unlimited, 8100.0f), 0.01f);
    EXPECT_GT(TorqueAt(e, 8166.0f), 0.0f);
    EXPECT_EQ(TorqueAt(e, 8167.0f), 0.0f);
    EXPECT_EQ(TorqueAt(e, 9000.0f), 0.0f);
    EXPECT_FLOAT_EQ(TorqueAt(e, 8000.0f), TorqueAt(unlimited, 8000.0f));
}

TEST(EngineTorqueCurve, EqualPeakSpeedsHoldTheMaximumAboveThePeak) {
    EngineDataBase e;
    e.EnginePowerRPM = 4000.0f;
    // (3000 / 4000 − 1)² = 0.0625.
    EXPECT_FLOAT_EQ(TorqueAt(e, 3000.0f), 350.0f * (1.0f - 0.0625f));
    EXPECT_FLOAT_EQ(TorqueAt(e, 4000.0f), 350.0f);
    EXPECT_FLOAT_EQ(TorqueAt(e, 6000.0f), 350.0f);
}

TEST(EngineTorqueCurve, NeverReturnsANonFiniteTorque) {
    EngineDataBase e;
    e.EngineTorqueRPM = 0.0f;
    e.EnginePowerRPM = 0.0f;
    e.EngineMaxPowerKw = 100.0f;
    for (float rpm : {0.0f, 100.0f, 5000.0f}) EXPECT_TRUE(std::isfinite(TorqueAt(e, rpm))) << rpm;
    EngineDataBase noPowerSpeed;
    noPowerSpeed.EnginePowerRPM = 0.0f;
    for (float rpm : {0.0f, 4000.0f, 5000.0f}) EXPECT_TRUE(std::isfinite(TorqueAt(noPowerSpeed, rpm))) << rpm;
}

TEST(EngineTurbo, FillsOnlyBetweenThePeakSpeeds) {
    const EngineDataBase e;
    EXPECT_EQ(EngineModel::TurboFillGain(e, 3999.0f, 3999.0f, 0.02f), 0.0f);
    EXPECT_EQ(EngineModel::TurboFillGain(e, 6501.0f, 6501.0f, 0.02f), 0.0f);
    // 5000 / 6500 × 0.02 is about 0.0154 for one step.
    EXPECT_FLOAT_EQ(EngineModel::TurboFillGain(e, 5000.0f, 5000.0f, 0.02f), 5000.0f / 6500.0f * 0.02f);
    EngineDataBase same = e;
    same.EnginePowerRPM = 4000.0f;  // TurboDiff 0: the same growth, no 0 / 0
    EXPECT_FLOAT_EQ(EngineModel::TurboFillGain(same, 4000.0f, 4000.0f, 0.02f), 0.02f);
}

}  // namespace
}  // namespace vtr

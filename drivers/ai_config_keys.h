#pragma once
// The keys of a driver configuration file in reading order and the brain field each one fills.
// Every key holds a number written as a JSON text ("1.0"), except "enable_obstacle_avoid", a true
// or false flag for ObstacleAvoidingEnabled (it has no number field). The file applies only when
// it has the marker key.

#include <array>
#include <string_view>

#include "drivers/ai_brain.h"

namespace vtr {

struct AiConfigKey {
    std::string_view name;
    float AI_Brain::*number;  // null for the flag
};

inline constexpr std::string_view kAiConfigMarkerKey = "seperation_factor";

inline constexpr std::array<AiConfigKey, 18> kAiConfigKeys = {{
    {"collision_avoid_factor", &AI_Brain::CollisionAvoidFactor},
    {"speed_factor", &AI_Brain::AISpeedFactor},
    {"steer_factor", &AI_Brain::AISteerFactor},
    {"escape_factor", &AI_Brain::AIEscapeFactor},
    {"softbrake_factor", &AI_Brain::AISoftBrakeFactor},
    {"hardbrake_factor", &AI_Brain::AIHardBrakeFactor},
    {"dedection_radius", &AI_Brain::DedectionRadius},
    {"dedection_frequency", &AI_Brain::DedectionFrequency},
    {"collision_avoid_angle", &AI_Brain::CollisionAvoidAngle},
    {"collision_avoid_time", &AI_Brain::CollisionAvoidTime},
    {"forward_sensor_distance", &AI_Brain::ForwardSensorDistance},
    {"forward_sensor_angle", &AI_Brain::ForwardSensorAngle},
    {"side_sensor_distance", &AI_Brain::SideSensorDistance},
    {"side_sensor_angle", &AI_Brain::SideSensorAngle},
    {"wall_sensor_distance", &AI_Brain::WallSensorDistance},
    {"enable_obstacle_avoid", nullptr},
    {"obstacle_dedection_distance", &AI_Brain::ObstacleDetectionDistance},
    {"obstacle_avoid_factor", &AI_Brain::ObstacleAvoidFactor},
}};

}  // namespace vtr

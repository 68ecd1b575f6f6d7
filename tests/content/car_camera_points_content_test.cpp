// Every shipped car template's on-board camera points stand outside the car's body box, so that
// no camera view shows the inside of a car.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/race/race_test_support.h"

namespace vtr {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kClearance = 0.1f;  // m a point must stand off the box

// The direct child of the template's root named NAME, or null.
const json* Child(const json& root, const std::string& name) {
    if (!root.contains("children")) return nullptr;
    for (const json& child : root["children"]) {
        if (child.value("name", "") == name) return &child;
    }
    return nullptr;
}

float At(const json& node, int axis) {
    return node.contains("position") ? node["position"][axis].get<float>() : 0.0f;
}

TEST(CarCameraPoints, StandOutsideTheBodyBoxOfEveryShippedCar) {
    int cars = 0;
    for (const fs::directory_entry& file :
         fs::directory_iterator(test::ShippedResources() / "scenes/templates")) {
        if (file.path().extension() != ".json" || file.path().stem().string().rfind("car_", 0) != 0) continue;
        std::ifstream in(file.path());
        const json car = json::parse(in);
        const std::string name = file.path().stem().string();
        const json* collider = Child(car, "Collider");
        const json* locations = Child(car, "_CameraLocations");
        ASSERT_TRUE(collider != nullptr && locations != nullptr) << name;
        const json& size = (*collider)["components"][0]["fields"]["size"];
        float centre[3];
        float half[3];
        for (int axis = 0; axis < 3; ++axis) {
            centre[axis] = At(*collider, axis);
            half[axis] = size[axis].get<float>() / 2.0f + kClearance;
        }
        ASSERT_TRUE(locations->contains("children")) << name;
        for (const json& point : (*locations)["children"]) {
            bool outside = false;
            for (int axis = 0; axis < 3; ++axis)
                outside =
                    outside || std::fabs(At(point, axis) + At(*locations, axis) - centre[axis]) > half[axis];
            EXPECT_TRUE(outside) << name << ": camera point " << point.value("name", "")
                                 << " is inside the body";
        }
        ++cars;
    }
    EXPECT_GT(cars, 0) << "no car templates";
}

}  // namespace
}  // namespace vtr

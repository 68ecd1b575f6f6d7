#pragma once
// Stand-ins for the fixture scenes: a HUD and a camera that record what the race tells them, and a
// scripted driver that moves a kinematic car along a path.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "race/ivtr_camera.h"
#include "race/ivtr_ui.h"

namespace vtr {
class Rigidbody;
}

namespace vtr::test {

class TestRaceHud : public Component, public IVtrUI {
public:
    bool showCountdown = false;
    bool showWrongWay = false;
    float count = -1.0f;
    int countdownShownCalls = 0;
    int checkpointsPassed = 0;
    std::vector<std::string> finishedRaceTypes;

    bool ShowCountdownWindow() const override { return showCountdown; }
    void SetShowCountdownWindow(bool show) override {
        showCountdown = show;
        ++countdownShownCalls;
    }
    bool ShowWrongWayWindow() const override { return showWrongWay; }
    void SetShowWrongWayWindow(bool show) override { showWrongWay = show; }
    float CurrentCount() const override { return count; }
    void SetCurrentCount(float value) override { count = value; }
    void ShowResultsWindow() override {}
    void RaceFinished(const std::string& RaceType) override { finishedRaceTypes.push_back(RaceType); }
    void PlayerCheckPointPassed(CheckPointItem&) override { ++checkpointsPassed; }
};

class TestRaceCamera : public Component, public IVtrCamera {
public:
    Ref<Node> targetVehicle;
    bool hasTargetList = false;
    std::vector<Ref<Node>> targets;
    bool startupAnimation = false;
    int count = -1;

    void SetTargetVehicle(Node* target) override { targetVehicle = target; }
    std::vector<Ref<Node>>* TargetObjects() override { return hasTargetList ? &targets : nullptr; }
    void SetTargetObjects(std::vector<Ref<Node>> list) override {
        targets = std::move(list);
        hasTargetList = true;
    }
    void SetIsStartupAnimationEnabled(bool enabled) override { startupAnimation = enabled; }
    void SetCurrentCount(int value) override { count = value; }
};

// Drives a kinematic car through PATH at SPEED while DRIVING is set: every physics step it sweeps
// the car's body (MovePosition, MoveRotation) SPEED × step length further along the path, facing
// the way it moves. After the last point it goes on from the first one.
class TestPathDriver : public Component {
public:
    std::vector<Vector3> path;  // world points; the car drives from where it stands to path[0]
    float speed = 20.0f;        // m/s
    bool driving = false;

    void OnStart() override;
    void OnPhysicsStep() override;

    // Drives on from where the car is now along NEWPATH.
    void Follow(std::vector<Vector3> newPath);

private:
    Ref<Rigidbody> body_;
    Vector3 position_;
    size_t next_ = 0;
};

}  // namespace vtr::test

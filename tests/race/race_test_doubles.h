#pragma once
// Stand-ins of the race's companions for the fixture scenes: a HUD and a camera that record what
// the race manager tells them, and a racer entry that registers each spawned car the way a car's
// registration component does (an ID, the name, RegisterToGame).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "race/ivtr_camera.h"
#include "race/ivtr_ui.h"
#include "race/racer_detail.h"

namespace vtr::test {

class TestRaceHud : public Component, public IVtrUI {
public:
    bool showCountdown = false;
    bool showWrongWay = false;
    float count = -1.0f;
    int countdownShownCalls = 0;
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
    void PlayerCheckPointPassed(CheckPointItem&) override {}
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

class TestRacerEntry : public Component {
public:
    std::string RacerName = "Dravik";
    std::shared_ptr<Racer_Detail> detail;
    int index = -1;

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
};

}  // namespace vtr::test

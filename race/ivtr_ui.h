#pragma once
// The race HUD as the race sees it. The race manager takes the component implementing it from its
// own scene object at set-up; the player's registration component tells it of checkpoints.

#include <string>

namespace vtr {

class CheckPointItem;

class IVtrUI {
public:
    virtual ~IVtrUI() = default;

    // Whether the pre-start countdown is shown.
    virtual bool ShowCountdownWindow() const = 0;
    virtual void SetShowCountdownWindow(bool show) = 0;
    // Whether the wrong-way sign is shown.
    virtual bool ShowWrongWayWindow() const = 0;
    virtual void SetShowWrongWayWindow(bool show) = 0;
    // The countdown number now shown.
    virtual float CurrentCount() const = 0;
    virtual void SetCurrentCount(float count) = 0;
    // Switches the HUD to the results view; the race itself never calls it.
    virtual void ShowResultsWindow() = 0;
    // The race is over; RaceType is the member name of the race type ("TimeAttack").
    virtual void RaceFinished(const std::string& RaceType) = 0;
    // The player passed a checkpoint.
    virtual void PlayerCheckPointPassed(CheckPointItem& PassedCheckpoint) = 0;

protected:
    IVtrUI() = default;
    IVtrUI(const IVtrUI&) = default;
    IVtrUI& operator=(const IVtrUI&) = default;
};

}  // namespace vtr

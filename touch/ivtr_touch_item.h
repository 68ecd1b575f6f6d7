#pragma once
// The state one on-screen touch item publishes. Buttons set IsPressed (the toggle button also
// flips IsToggled); the wheel sets CurrentAngle (degrees, positive turned clockwise on screen, i.e.
// to the right), CurrentFloat (its steer value, −1 full left … +1 full right) and CurrentInt (the
// sign of CurrentFloat: −1, 0 or 1), and never IsPressed. Controllers read it through the touch
// manager's item list (ivtr_tcm.h).

#include <cstdint>

namespace vtr {

class iVtrTouchItem {
public:
    virtual ~iVtrTouchItem() = default;

    virtual bool IsPressed() const = 0;
    virtual void SetIsPressed(bool value) = 0;
    virtual bool IsToggled() const = 0;
    virtual void SetIsToggled(bool value) = 0;
    virtual float CurrentAngle() const = 0;
    virtual void SetCurrentAngle(float value) = 0;
    virtual float CurrentFloat() const = 0;
    virtual void SetCurrentFloat(float value) = 0;
    virtual int32_t CurrentInt() const = 0;
    virtual void SetCurrentInt(int32_t value) = 0;

protected:
    iVtrTouchItem() = default;
    iVtrTouchItem(const iVtrTouchItem&) = default;
    iVtrTouchItem& operator=(const iVtrTouchItem&) = default;
};

// The contract's older name; it has exactly the same members.
using iTouchItem = iVtrTouchItem;

}  // namespace vtr

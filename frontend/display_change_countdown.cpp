#include "frontend/display_change_countdown.h"

#include <cmath>

namespace vtr {

void DisplayChangeCountdown::Start(const PlayerSettings& previous, const PlayerSettings& changed) {
    // A second change while asking goes back to the screen from before the first one.
    if (!asking_) previous_ = previous;
    result_ = changed;
    left_ = kSeconds;
    asking_ = true;
    apply_(changed);
}

void DisplayChangeCountdown::Advance(float unscaledSeconds) {
    if (!asking_) return;
    left_ -= unscaledSeconds;
    if (left_ <= 0.0f) Revert();
}

void DisplayChangeCountdown::Keep() {
    asking_ = false;
}

void DisplayChangeCountdown::Revert() {
    if (!asking_) return;
    asking_ = false;
    result_ = previous_;
    apply_(previous_);
}

int DisplayChangeCountdown::SecondsLeft() const {
    return asking_ ? static_cast<int>(std::ceil(left_)) : 0;
}

}  // namespace vtr

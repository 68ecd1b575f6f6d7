#pragma once
// The keep-or-revert question after a change of the screen's size or full screen: the new screen
// is in force while the countdown runs; "Keep" makes it the player's setting, "Revert" or the
// countdown running out without an answer puts the previous screen back (a screen that shows
// nothing cannot be answered, so no answer must mean back).

#include <functional>

#include "platform/io/player_settings.h"

namespace vtr {

class DisplayChangeCountdown {
public:
    static constexpr float kSeconds = 15.0f;

    // APPLY puts a screen into force (the window in the game, a recorder in tests).
    explicit DisplayChangeCountdown(std::function<void(const PlayerSettings&)> apply)
        : apply_(std::move(apply)) {}

    // Puts CHANGED into force and starts asking, PREVIOUS being what to go back to.
    void Start(const PlayerSettings& previous, const PlayerSettings& changed);
    // Real seconds passed (the game may be paused); reverts when the time runs out.
    void Advance(float unscaledSeconds);
    void Keep();
    void Revert();

    bool Asking() const { return asking_; }
    // Whole seconds left, rounded up, for the question's text.
    int SecondsLeft() const;
    // The screen settings in force once the question is answered.
    const PlayerSettings& Result() const { return result_; }

private:
    std::function<void(const PlayerSettings&)> apply_;
    PlayerSettings previous_;
    PlayerSettings result_;
    float left_ = 0.0f;
    bool asking_ = false;
};

}  // namespace vtr

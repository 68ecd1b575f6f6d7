#pragma once
// The mark of a player's race controller (touch, keyboard, game pad and the older keyboard one):
// the controls of a car that carries one belong to the player. When the race hands a finished
// player's car to its computer driver, it switches off whichever of them the car carries, so that
// the player's input no longer reaches the engine beside the computer driver's.

namespace vtr {

class IVtrPlayerController {
public:
    virtual ~IVtrPlayerController() = default;

protected:
    IVtrPlayerController() = default;
    IVtrPlayerController(const IVtrPlayerController&) = default;
    IVtrPlayerController& operator=(const IVtrPlayerController&) = default;
};

}  // namespace vtr

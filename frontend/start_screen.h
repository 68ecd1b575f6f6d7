#pragma once
// The first screen: a one-time name entry drawn with the immediate GUI, then the menu object
// (UIObject) once a name is stored. D with no text field focused forgets every setting; on a
// desktop, Escape asks before quitting.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Object;
class Texture;

class StartScreen : public Component {
public:
    // Pictures of the race types and the loading screen, shown by the menu's retained UI.
    std::shared_ptr<Texture> SprintRace, CircuitRace, TimeTrialRace, KnockOutRace, SpeedTrapRace;
    std::shared_ptr<Texture> LoadingScreen, VtrLogo;
    float iScreenWidth = 0.0f;
    float iScreenHeigt = 0.0f;
    float scale = 1.0f;  // the phone layout scale, √((W/960)·(H/640))
    bool isRegistered = false;
    std::string userName;
    Ref<Object> UIObject;  // the menu, shown once a name exists
    bool isLoading = false;
    bool confirmingQuit = false;  // the desktop's "quit?" question is up

    // The race scene the car screen's start button loads.
    static inline std::string gameplayName = "Demo-Circuit";

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnGui() override;

    // Stores the typed name when it is acceptable and marks the player registered; false (nothing
    // stored) for a name of blanks only.
    bool SubmitName();

private:
    void DrawNameEntry();
    void DrawQuitQuestion();
};

}  // namespace vtr

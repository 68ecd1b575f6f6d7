#pragma once
// The crash menu: the retained-UI panel that the race HUD switches on when the player's car
// crashes. Its buttons name the operations below ("CrashedMenuManager.ReplayClick"); they load
// scenes or call the services gateway, and do nothing for a gateway or service that is absent.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Object;

class CrashedMenuManager : public Component {
public:
    Ref<Object> panelCrashedMenu;  // the panel, scaled on start to the screen's phone layout scale

    void Fields(FieldVisitor& f) override;
    void OnStart() override;

    // Scene 0, the name entry and control screen.
    void MainMenuClick();
    // The current scene again, from its start.
    void ReplayClick();
    void MoreGamesClick();
    void RateGameClick();
    void LeaderBoardClick();
    void ShareSocial();
    // The game's page in a social network app.
    void LikePage();
};

}  // namespace vtr

/*
 * Asks the scene manager for the running scene again, where a negative index means that the scene
 * has to be loaded by file.
 */
#include "frontend/scene_reload.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace vtr {

void ReloadCurrentScene() {
    const int index = SceneManager::CurrentSceneIndex();
    if (index >= 0) {
        SceneManager::LoadScene(index);
    } else {
        SceneManager::LoadScene(Engine::Current().CurrentScene().File());
    }
}

}  // namespace vtr

#pragma once
// The physics layer's place in the loop: one Bullet world per loaded scene, stepped once per
// fixed step after every OnPhysicsStep callback. After each integration the module writes the
// bodies' poses to their nodes, then delivers trigger exits, trigger entries and collision
// entries of that step (see docs/physics.md). Add it to the engine once:
//
//   engine.AddModule(std::make_unique<PhysicsModule>());

#include <memory>

#include "platform/core/engine_module.h"

namespace vtr {

namespace detail {
class PhysicsScene;
}

class PhysicsModule : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;

    // The module of the running engine, or null when it has none.
    static PhysicsModule* Current();

    void OnSceneCreated(Scene& scene) override;
    void OnSceneDestroyed(Scene& scene) override;
    void Integrate(float stepSeconds) override;

    detail::PhysicsScene& World() { return *scene_; }

private:
    std::unique_ptr<detail::PhysicsScene> scene_;
};

}  // namespace vtr

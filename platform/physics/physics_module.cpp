#include "platform/physics/physics_module.h"

#include "platform/core/project_settings.h"
#include "platform/physics/detail/layer_matrix.h"
#include "platform/physics/detail/physics_scene.h"

namespace vtr {
namespace {

PhysicsModule* g_current = nullptr;

}  // namespace

PhysicsModule::PhysicsModule() : scene_(std::make_unique<detail::PhysicsScene>()) {
    g_current = this;
    detail::LayerMatrix::ResetToProjectDefaults(ProjectSettings::Current());
}

PhysicsModule::~PhysicsModule() {
    // Components that outlive the module must find no scene to unregister from.
    if (g_current == this) g_current = nullptr;
    scene_.reset();
}

PhysicsModule* PhysicsModule::Current() {
    return g_current;
}

// A scene change drops the world; the new scene's objects (and the survivors) fill a fresh one.
void PhysicsModule::OnSceneCreated(Scene&) {
    scene_->DropWorld();
}
void PhysicsModule::OnSceneDestroyed(Scene&) {
    scene_->DropWorld();
}

void PhysicsModule::Integrate(float stepSeconds) {
    scene_->Step(stepSeconds);
}

namespace detail {

PhysicsScene* PhysicsScene::Current() {
    PhysicsModule* module = PhysicsModule::Current();
    return module != nullptr ? &module->World() : nullptr;
}

}  // namespace detail
}  // namespace vtr

#pragma once
// The base of every collider. A collider takes its object's layer and its node's pose and scale.
// It belongs to the nearest rigid body on its own object or on a parent (the body's colliders form
// one compound, so a car's body collider can sit on a child node); a collider with no rigid body
// above it is static. Disabled colliders and colliders of inactive objects take no part.
//
// Changes made through the setters, to the node (pose, scale, parent) or to the layer take effect
// before the next physics step; scene files set the fields before the collider is created.

#include <memory>

#include "platform/core/component.h"
#include "platform/physics/physic_material.h"

namespace vtr {

class Rigidbody;
class Gizmos;

namespace detail {
struct ColliderState;
struct ShapeBuild;
class PhysicsScene;
}  // namespace detail

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    void Fields(FieldVisitor& f) override;
    void OnCreate() override;
    void OnGizmos(Gizmos& gizmos) override;

    // A trigger volume reports entries and exits but never pushes anything.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    const PhysicMaterial& Material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material);
    // The rigid body this collider moves with, or null when it is static.
    Rigidbody* AttachedRigidbody() const;

protected:
    // Builds the Bullet shape for the node's current scale (filled in by each collider kind).
    virtual void BuildShape(detail::ShapeBuild& build) const = 0;
    // True when the shape's source data changed since the last build (a mesh edited in place).
    virtual bool ShapeSourceChanged() const { return false; }
    // True for kinds whose ShapeSourceChanged can ever say yes: they are asked every step.
    virtual bool HasChangingShapeSource() const { return false; }
    // Geometry fields changed: the shape is rebuilt before the next step.
    void MarkShapeChanged();

private:
    friend class detail::PhysicsScene;

    std::unique_ptr<detail::ColliderState> state_;
    bool isTrigger_ = false;
    PhysicMaterial material_;
};

}  // namespace vtr

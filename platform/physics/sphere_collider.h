#pragma once
// A sphere of RADIUS (metres) centred on CENTER in the node's local frame; the radius scales with
// the node's largest scale component.

#include "platform/math/vector3.h"
#include "platform/physics/collider.h"

namespace vtr {

class SphereCollider : public Collider {
public:
    void Fields(FieldVisitor& f) override;

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShape(detail::ShapeBuild& build) const override;

private:
    Vector3 center_ = Vector3::zero;
    float radius_ = 0.5f;
};

}  // namespace vtr

#pragma once
// A capsule: a cylinder with half-sphere caps along one local axis, centred on CENTER. HEIGHT is
// the full length including both caps (a height below 2 × radius gives a sphere).

#include "platform/core/fields.h"
#include "platform/math/vector3.h"
#include "platform/physics/collider.h"

namespace vtr {

enum class CapsuleDirection { XAxis, YAxis, ZAxis };

class CapsuleCollider : public Collider {
public:
    void Fields(FieldVisitor& f) override;

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

protected:
    void BuildShape(detail::ShapeBuild& build) const override;

private:
    Vector3 center_ = Vector3::zero;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::YAxis;
};

}  // namespace vtr

VTR_ENUM(vtr::CapsuleDirection, XAxis, YAxis, ZAxis);

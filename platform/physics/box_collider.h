#pragma once
// A box: SIZE (metres, full edge lengths) centred on CENTER, both in the node's local frame and
// scaled with the node.

#include "platform/math/vector3.h"
#include "platform/physics/collider.h"

namespace vtr {

class BoxCollider : public Collider {
public:
    void Fields(FieldVisitor& f) override;

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& size);

protected:
    void BuildShape(detail::ShapeBuild& build) const override;

private:
    Vector3 center_ = Vector3::zero;
    Vector3 size_ = Vector3::one;
};

}  // namespace vtr

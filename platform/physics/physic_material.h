#pragma once
// The surface of a collider. Where two colliders touch, the contact uses the mean of their
// frictions and the mean of their bouncinesses.

#include "platform/core/fields.h"

namespace vtr {

struct PhysicMaterial {
    float friction = 0.6f;    // Coulomb coefficient, 0 = ice
    float bounciness = 0.0f;  // restitution 0..1, 1 = no energy lost

    void Fields(FieldVisitor& f) {
        f("friction", friction);
        f("bounciness", bounciness);
    }
    bool operator==(const PhysicMaterial&) const = default;
};

}  // namespace vtr

/*
 * Measures the car's speed from its rigid body every frame and answers the racer queries of the
 * computer drivers with it. Position and velocity go through the stored node, with the component's
 * own node as fallback.
 */
#include "control/vtr_racer_ai_awareness.h"

#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"

namespace vtr {

VTR_COMPONENT(Vtr_Racer_AI_Awareness);

namespace {
constexpr float kKmPerHourPerMetrePerSecond = 3.6f;
}  // namespace

void Vtr_Racer_AI_Awareness::Fields(FieldVisitor& f) {
    f("CarSpeedKm", CarSpeedKm);
    f("myTransform", myTransform);
    f("VehicleSpeed", VehicleSpeed);
    f("DrawCollisonGizmo", DrawCollisonGizmo);
    f("DedectionRadius", DedectionRadius);
}

void Vtr_Racer_AI_Awareness::OnCreate() {
    myTransform = &GetNode();
    body_ = GetComponent<Rigidbody>();
}

void Vtr_Racer_AI_Awareness::OnFrame() {
    const Rigidbody* body = body_.Get();
    const float speed = body != nullptr ? body->Velocity().Magnitude() * kKmPerHourPerMetrePerSecond : 0.0f;
    // A body moving at 10.4 m/s gives 37.44 and is stored as 37; without a body the speed is 0.
    CarSpeedKm = Mathf::RoundToEven(speed);
}

void Vtr_Racer_AI_Awareness::OnGizmos(Gizmos& gizmos) {
    if (!DrawCollisonGizmo) return;
    gizmos.SetColor(Color::green);
    gizmos.DrawWireSphere(Position(), DedectionRadius);
}

const Node& Vtr_Racer_AI_Awareness::OwnTransform() const {
    const Node* node = myTransform.Get();
    return node != nullptr ? *node : GetNode();
}

Vector3 Vtr_Racer_AI_Awareness::Position() const {
    return OwnTransform().Position();
}

Node* Vtr_Racer_AI_Awareness::CachedTransform() const {
    return &GetNode();
}

Object* Vtr_Racer_AI_Awareness::CachedSceneObject() const {
    return &GetObject();
}

Vector3 Vtr_Racer_AI_Awareness::Velocity() const {
    // The direction is where the car points, not where it slides, and the length is the rounded
    // speed in km/h, not m/s.
    return OwnTransform().Forward() * CarSpeedKm;
}

}  // namespace vtr

#pragma once
// Makes a car without a computer driver (the player's) visible to the computer drivers' radar as a
// racer: its speed is measured every frame, its road side is always UnKnown.

#include "control/ivtr_racer.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Rigidbody;

class Vtr_Racer_AI_Awareness : public Component, public IVtrRacer {
public:
    float CarSpeedKm = 0.0f;  // km/h, rounded to whole numbers (halves to even)
    Ref<Node> myTransform;    // the car's node, taken on creation
    float VehicleSpeed = 0.0f;
    bool DrawCollisonGizmo = false;
    float DedectionRadius = 2.0f;  // m, radius of the gizmo sphere

    void Fields(FieldVisitor& f) override;
    void OnCreate() override;
    void OnFrame() override;
    void OnGizmos(Gizmos& gizmos) override;

    float Speed() const override { return CarSpeedKm; }
    // The speed is measured, never written.
    void SetSpeed(float kmh) override { (void)kmh; }
    Vector3 Position() const override;
    Node* CachedTransform() const override;
    Object* CachedSceneObject() const override;
    eAIRoadPosition CurrentRoadPosition() const override { return eAIRoadPosition::UnKnown; }
    Vector3 Velocity() const override;

private:
    const Node& OwnTransform() const;

    Ref<Rigidbody> body_;
};

}  // namespace vtr

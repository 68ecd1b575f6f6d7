#pragma once
// The race camera, on the scene object "_GameCamera". It follows one car from outside with a
// damped chase view, rides on the car's on-board camera points (Vtr_CameraPositionHelper below the
// car's "_CameraLocations"), shows left, right and rear views while their buttons are held, widens
// the field of view with speed, shakes at high speed and when pulling away, and frames the grid
// during the countdown. The race manager drives it through IVtrCamera; the phone controller calls
// ChangeCamera and ShowBackView for its on-screen buttons.
//
// A target node is expected to be a child of the car's root (the car's "_CameraTarget"): the camera
// points and the rigid body whose speed is read are looked up on the target's parent, or on the
// target itself when it is a root. The follow runs after every frame, once the cars have moved.
//
// Buttons: "CameraBack", "CameraLeft", "CameraRight" (views while held), "CameraTargetChange"
// (follow the next car of TargetObjects), "CameraChange" (next camera point).

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/random.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/animation_curve.h"
#include "platform/physics/physics.h"
#include "race/ivtr_camera.h"

namespace vtr {

class Camera;
class FieldVisitor;
class Node;
class Rigidbody;
class Vtr_CameraPositionHelper;

// The chase view.
struct OutsideCameraSettings {
    float Distance = 9.0f;         // metres behind the target
    float Height = 3.0f;           // metres above the target
    float HeightDamping = 3.5f;    // 1/s, height follow rate
    float RotationDamping = 2.0f;  // 1/s, heading follow rate
    // Heading offset, degrees: 0 behind, 180 in front looking back, ±90 from the side.
    float CameraAngle = 0.0f;

    void Fields(FieldVisitor& f);
};

// Speed-dependent field of view of the chase view.
struct DynamicFoVSettings {
    bool Enabled = true;
    float StartSpeed = 20.0f;  // km/h where widening starts; below 1 reads 1
    float MaxSpeed = 250.0f;   // km/h span of the curve input; 0 or less reads 1
    float MinFov = 60.0f;      // degrees
    float MaxFov = 70.0f;      // degrees
    // From (speed − StartSpeed) / MaxSpeed to the fraction of MinFov..MaxFov; a straight line
    // 0 → 1 unless the scene sets one.
    AnimationCurve ActionFovEffectCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    void Fields(FieldVisitor& f);
};

// Shakes: rotations by a random direction, in Euler degrees of half the shake amount.
struct ShakeSettingsData {
    bool ShakeOnStart = false;       // shake when pulling away
    float ShakeFrom = 2.5f;          // start shake strength, tenths of a degree
    float ShakeFadoutRes = 10.0f;    // seconds per unit of start shake decay; 0 reads 1
    bool ShakeOnHighspeed = false;   // shake at high speed
    float MaxShake = 2.5f;           // high-speed shake limit, tenths of a degree
    float ShakeStartSpeed = 200.0f;  // km/h where the high-speed shake starts

    void Fields(FieldVisitor& f);
};

// The chase framing for one countdown number.
struct StarUpCameraAnimationValues {
    float CameraAngle = 0.0f;     // degrees of heading offset
    float CameraHeight = 3.0f;    // metres
    float CameraDistance = 9.0f;  // metres

    void Fields(FieldVisitor& f);
};

// The start-up framing: Second3 for counts of 3 and more, then one per count. The race is driven
// with Second0's height and distance.
struct StartUpAnimation {
    StarUpCameraAnimationValues Second3;
    StarUpCameraAnimationValues Second2;
    StarUpCameraAnimationValues Second1;
    StarUpCameraAnimationValues Second0;

    void Fields(FieldVisitor& f);
};

class Race_Camera : public Component, public IVtrCamera {
public:
    Ref<Node> target;             // followed by the chase view; empty while an on-board point is used
    Ref<Node> target_cache;       // the current target, kept while target is cleared
    Ref<Camera> CameraComponent;  // found on start on the own object
    std::vector<Ref<Node>> targetObjects;
    bool DisableTargetChange = false;  // ignore "CameraTargetChange"
    int32_t LockFPSTo = 30;            // frame rate asked for on start; 0 or less leaves it
    bool isStartupAnimationEnabled = false;
    int32_t currentCountDown = 0;
    int32_t currentTarget = 0;                                   // next index into targetObjects
    std::vector<Ref<Vtr_CameraPositionHelper>> CameraPositions;  // on-board points of the target
    Ref<Vtr_CameraPositionHelper> BackCameraPosition;            // rear point of the target
    int32_t CurrentCameraPosition = -1;                          // −1 chase view, else a point
    bool PositionChanging = false;                               // while attaching to a point
    OutsideCameraSettings GameCameraSettings;
    ShakeSettingsData ShakeSettings;
    DynamicFoVSettings DynamicFOVSettings;
    StartUpAnimation CamAnimations;
    float NewFov = 0.0f;     // last curve value
    float SpeedAs = 0.0f;    // km/h
    float FovDif = 0.0f;     // degrees, MaxFov − MinFov
    float ActualFov = 0.0f;  // degrees, the last field of view set by speed
    float currentHighSpeedShake = 0.0f;
    bool showBackView = false;
    bool showBackViewFromMethod = false;
    bool showLeftView = false;
    bool showRightView = false;
    float tempShake = 0.0f;  // current start shake amount
    bool camWillChange = false;

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

    // IVtrCamera. The target is adopted after the next frame. The camera always has a target
    // list (empty until filled).
    void SetTargetVehicle(Node* vehicle) override;
    std::vector<Ref<Node>>* TargetObjects() override { return &targetObjects; }
    void SetTargetObjects(std::vector<Ref<Node>> targets) override { targetObjects = std::move(targets); }
    void SetIsStartupAnimationEnabled(bool enabled) override { isStartupAnimationEnabled = enabled; }
    void SetCurrentCount(int count) override { currentCountDown = count; }

    // The next camera point (after the last one the chase view), at once. Nothing before the
    // camera has a target.
    void ChangeCamera();
    // The rear view for the next camera pass only; call it every frame to hold it.
    void ShowBackView() { showBackViewFromMethod = true; }

    // Rebuilds CameraPositions and BackCameraPosition from the target's "_CameraLocations"; the
    // previous car's points are dropped first, so a car without points has none.
    void LoadCameraPoints();

private:
    void CameraPass();
    void UpdateFieldOfView();
    // The chase view behind the target; the left and right views (CameraAngle −90 and 90 outside
    // the start-up framing) look out sideways from beside the car instead.
    void FollowTarget(const Node& followed);
    void LookSideways(const Node& followed, float side);
    // WANTED, or the point on the line from FROM (the target) towards it that stands clear in
    // front of the first thing on the way other than the followed car.
    Vector3 KeepClear(const Vector3& from, const Vector3& wanted);
    void HighSpeedShake();
    void StartShake();
    void ChangeTarget();
    void SetChaseViewAngle();
    void AttachTo(const Vtr_CameraPositionHelper& point);
    // The car root of the current target: the target's parent, or the target when it is a root.
    Node* CarRoot() const;
    // The car's rigid body, or nullptr.
    Rigidbody* CarBody() const;

    // Shakes draw from a generator of their own, so that the camera never changes the race's
    // random sequence.
    Rng shakeRandom_;
    // The chase view's damped height, before the clearance lowers the camera along its line.
    float chaseHeight_ = 0.0f;
    bool chaseHeightValid_ = false;
    static constexpr size_t kClearanceHitRoom = 64;
    std::vector<RaycastHit> clearanceHits_;  // reused, so that a pass allocates nothing
};

}  // namespace vtr

#include "presentation/race_camera.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "presentation/vtr_camera_position_helper.h"

namespace vtr {

VTR_COMPONENT(Race_Camera);

namespace {

constexpr float kKmhPerMps = 3.6f;
// Below this speed (km/h) the car counts as standing, and the start shake is armed.
constexpr float kStandingSpeedKmh = 3.0f;
// The high-speed shake moves this fraction of the way to its goal each pass.
constexpr float kHighSpeedShakeFollow = 0.005f;
// The chase view stands this far in front of whatever lies between it and the target (a wall, a
// gantry post, the car behind), and never nearer the target than kClosestChase.
constexpr float kChaseClearance = 0.4f;  // m
constexpr float kClosestChase = 1.5f;    // m
// The side views look out from beside the car: this far from the target sideways (outside the
// widest car's body) and this high above it.
constexpr float kSideViewOffset = 1.6f;  // m
constexpr float kSideViewHeight = 0.2f;  // m

}  // namespace

void OutsideCameraSettings::Fields(FieldVisitor& f) {
    f("Distance", Distance);
    f("Height", Height);
    f("HeightDamping", HeightDamping);
    f("RotationDamping", RotationDamping);
    f("CameraAngle", CameraAngle);
}

void DynamicFoVSettings::Fields(FieldVisitor& f) {
    f("Enabled", Enabled);
    f("StartSpeed", StartSpeed);
    f("MaxSpeed", MaxSpeed);
    f("MinFov", MinFov);
    f("MaxFov", MaxFov);
    f("ActionFovEffectCurve", ActionFovEffectCurve);
}

void ShakeSettingsData::Fields(FieldVisitor& f) {
    f("ShakeOnStart", ShakeOnStart);
    f("ShakeFrom", ShakeFrom);
    f("ShakeFadoutRes", ShakeFadoutRes);
    f("ShakeOnHighspeed", ShakeOnHighspeed);
    f("MaxShake", MaxShake);
    f("ShakeStartSpeed", ShakeStartSpeed);
}

void StarUpCameraAnimationValues::Fields(FieldVisitor& f) {
    f("CameraAngle", CameraAngle);
    f("CameraHeight", CameraHeight);
    f("CameraDistance", CameraDistance);
}

void StartUpAnimation::Fields(FieldVisitor& f) {
    f("Second3", Second3);
    f("Second2", Second2);
    f("Second1", Second1);
    f("Second0", Second0);
}

void Race_Camera::Fields(FieldVisitor& f) {
    f("target", target);
    f("targetObjects", targetObjects);
    f("DisableTargetChange", DisableTargetChange);
    f("LockFPSTo", LockFPSTo);
    f("isStartupAnimationEnabled", isStartupAnimationEnabled);
    f("GameCameraSettings", GameCameraSettings);
    f("ShakeSettings", ShakeSettings);
    f("DynamicFOVSettings", DynamicFOVSettings);
    f("CamAnimations", CamAnimations);
}

// Takes effect in OnLateFrame, which compares target with target_cache. A null vehicle does not
// end the follow: target_cache keeps the old car, and the chase view puts it back into target.
void Race_Camera::SetTargetVehicle(Node* vehicle) {
    target = vehicle;
}

void Race_Camera::OnStart() {
    // Room for more colliders than a clearance ray of a few metres crosses (the followed car's own
    // boxes among them), so that the first pass by a crowded spot does not grow the list mid-race.
    clearanceHits_.reserve(kClearanceHitRoom);
    if (LockFPSTo > 0) Time::SetTargetFrameRate(LockFPSTo);
    CameraComponent = GetComponent<Camera>();
    if (!target) {
        Log::Warning("Race Camera Target is not assigned!");
        return;
    }
    target_cache = target;
    LoadCameraPoints();
}

// Starts from target_cache, not target, so the car is still found while target is empty on an
// on-board point.
Node* Race_Camera::CarRoot() const {
    Node* followed = target_cache.Get();
    if (followed == nullptr) return nullptr;
    return followed->Parent() != nullptr ? followed->Parent() : followed;
}

Rigidbody* Race_Camera::CarBody() const {
    Node* car = CarRoot();
    return car != nullptr ? car->GetObject().GetComponent<Rigidbody>() : nullptr;
}

void Race_Camera::LoadCameraPoints() {
    // Another car's points must never stay behind: the camera would ride on that car.
    CameraPositions.clear();
    BackCameraPosition.Reset();
    Node* car = CarRoot();
    if (car == nullptr) {
        CurrentCameraPosition = -1;
        return;
    }
    Node* locations = car->Find("_CameraLocations");
    if (locations == nullptr) return;
    for (Vtr_CameraPositionHelper* point :
         locations->GetObject().GetComponentsInChildren<Vtr_CameraPositionHelper>()) {
        if (point->BackCamera) {
            BackCameraPosition = point;  // the last one wins
        } else {
            CameraPositions.emplace_back(point);
        }
    }
}

void Race_Camera::OnFrame() {
    if (target_cache) UpdateFieldOfView();
}

void Race_Camera::UpdateFieldOfView() {
    DynamicFoVSettings& fov = DynamicFOVSettings;
    if (!fov.Enabled) return;
    if (fov.StartSpeed < 1.0f) fov.StartSpeed = 1.0f;
    const Rigidbody* body = CarBody();
    if (body == nullptr) {
        // A target without a rigid body has no speed to widen by.
        fov.Enabled = false;
        return;
    }
    SpeedAs = body->Velocity().Magnitude() * kKmhPerMps;
    FovDif = fov.MaxFov - fov.MinFov;
    if (CurrentCameraPosition != -1 || SpeedAs < fov.StartSpeed) return;
    const float span = fov.MaxSpeed > 0.0f ? fov.MaxSpeed : 1.0f;
    // With the default settings and a straight curve, 145 km/h gives (145 − 20) / 250 = 0.5, so
    // the field of view becomes 60 + 10 × 0.5 = 65 degrees.
    NewFov = fov.ActionFovEffectCurve.Evaluate((SpeedAs - fov.StartSpeed) / span);
    ActualFov = fov.MinFov + FovDif * NewFov;
    if (Camera* camera = CameraComponent.Get()) camera->SetFieldOfView(ActualFov);
}

void Race_Camera::OnLateFrame() {
    if (target && target != target_cache.Get()) {
        target_cache = target;
        // A new car starts in the chase view: the old point index means nothing on it.
        CurrentCameraPosition = -1;
        LoadCameraPoints();
    }
    if (target_cache) CameraPass();
}

void Race_Camera::ChangeCamera() {
    if (!target_cache) return;
    // The flag makes this extra pass act as if "CameraChange" had been pressed, and the pass
    // clears it again, so one call moves one step. Returning before it is set keeps a call without
    // a car from being carried over.
    camWillChange = true;
    CameraPass();
}

void Race_Camera::CameraPass() {
    if (Input::GetButtonDown("CameraBack")) showBackView = true;
    if (Input::GetButtonUp("CameraBack")) showBackView = false;
    if (Input::GetButtonDown("CameraLeft")) showLeftView = true;
    if (Input::GetButtonUp("CameraLeft")) showLeftView = false;
    if (Input::GetButtonDown("CameraRight")) showRightView = true;
    if (Input::GetButtonUp("CameraRight")) showRightView = false;

    // Must come before the shakes: FollowTarget ends in LookAt, which sets the rotation anew. A
    // shake applied earlier would be lost, and for the same reason shakes do not add up from pass
    // to pass.
    if (const Node* followed = target.Get()) FollowTarget(*followed);
    if (ShakeSettings.ShakeOnHighspeed && target) HighSpeedShake();
    if (ShakeSettings.ShakeOnStart && target) StartShake();
    if (!DisableTargetChange && Input::GetButtonDown("CameraTargetChange")) ChangeTarget();

    if (CurrentCameraPosition >= static_cast<int>(CameraPositions.size()) ||
        (CurrentCameraPosition >= 0 && !CameraPositions[static_cast<size_t>(CurrentCameraPosition)])) {
        // The point is gone (its car was destroyed): back to the chase view.
        CurrentCameraPosition = -1;
    }
    if (CurrentCameraPosition == -1) {
        GetNode().SetParent(nullptr);
        if (!target && target_cache) target = target_cache;
        SetChaseViewAngle();
    } else if (showBackView && BackCameraPosition) {
        AttachTo(*BackCameraPosition);
    } else {
        // Without a rear point the rear button keeps the current point.
        AttachTo(*CameraPositions[static_cast<size_t>(CurrentCameraPosition)]);
    }

    if (Input::GetButtonDown("CameraChange") || camWillChange) {
        camWillChange = false;
        const int points = static_cast<int>(CameraPositions.size());
        // With two points the index runs −1, 0, 1 and back to −1; with none, 0 >= 0 holds and it
        // stays at −1. Detaching is left to the next pass, while a step to a point attaches at
        // once.
        if (CurrentCameraPosition + 1 >= points) {
            CurrentCameraPosition = -1;
        } else {
            ++CurrentCameraPosition;
            AttachTo(*CameraPositions[static_cast<size_t>(CurrentCameraPosition)]);
            // The chase logic pauses while the camera rides on the point.
            target.Reset();
        }
    }
    // Cleared only after SetChaseViewAngle has read it, so a request lasts for one pass.
    showBackViewFromMethod = false;
}

void Race_Camera::FollowTarget(const Node& followed) {
    const OutsideCameraSettings& s = GameCameraSettings;
    const float dt = Time::FrameTime();
    Node& self = GetNode();
    const Vector3 targetPosition = followed.Position();
    if (!isStartupAnimationEnabled && (s.CameraAngle == 90.0f || s.CameraAngle == -90.0f)) {
        LookSideways(followed, s.CameraAngle > 0.0f ? 1.0f : -1.0f);
        return;
    }
    const float wantedRotationAngle = followed.EulerAngles().y + s.CameraAngle;
    const float wantedHeight = targetPosition.y + s.Height;
    // The damping runs on the camera's own heading and on the height the chase wants, not on a
    // height lowered by the clearance below.
    const float previousHeight = chaseHeightValid_ ? chaseHeight_ : self.Position().y;
    const float rotationAngle =
        Mathf::LerpAngle(self.EulerAngles().y, wantedRotationAngle, s.RotationDamping * dt);
    const float height = Mathf::Lerp(previousHeight, wantedHeight, s.HeightDamping * dt);
    chaseHeight_ = height;
    chaseHeightValid_ = true;
    const Quaternion heading = Quaternion::Euler(0.0f, rotationAngle, 0.0f);
    Vector3 position = targetPosition - heading * Vector3::forward * s.Distance;
    position.y = height;
    self.SetPosition(KeepClear(targetPosition, position));
    self.LookAt(targetPosition);
}

Vector3 Race_Camera::KeepClear(const Vector3& from, const Vector3& wanted) {
    const Vector3 line = wanted - from;
    const float length = line.Magnitude();
    if (!(length > kClosestChase)) return wanted;
    const Vector3 direction = line / length;
    Physics::RaycastAll(from, direction, length + kChaseClearance, clearanceHits_,
                        Physics::DefaultRaycastLayers(), QueryTriggers::Ignore);
    const Node* car = CarRoot();
    float nearest = length + kChaseClearance;
    for (const RaycastHit& hit : clearanceHits_) {
        const Node* root = &hit.GetNode();
        while (root->Parent() != nullptr) root = root->Parent();
        if (root == car) continue;  // the followed car's own box
        nearest = std::min(nearest, hit.distance);
    }
    if (nearest >= length + kChaseClearance) return wanted;
    return from + direction * std::max(kClosestChase, nearest - kChaseClearance);
}

void Race_Camera::LookSideways(const Node& followed, float side) {
    Node& self = GetNode();
    Vector3 out = followed.Right() * side;
    out.y = 0.0f;
    out = Vector3::Normalize(out);
    self.SetPosition(followed.Position() + out * kSideViewOffset + Vector3::up * kSideViewHeight);
    self.SetRotation(Quaternion::LookRotation(out));
    // Back in the chase view the height is damped from where the camera stands again.
    chaseHeightValid_ = false;
}

void Race_Camera::HighSpeedShake() {
    const Rigidbody* body = CarBody();
    const float speed = body != nullptr ? body->Velocity().Magnitude() : 0.0f;  // m/s
    const ShakeSettingsData& s = ShakeSettings;
    if (speed * kKmhPerMps <= s.ShakeStartSpeed) {
        currentHighSpeedShake = 0.0f;
        return;
    }
    // The goal grows with speed and is full at two thirds of the start speed's number in m/s.
    const float goal = Mathf::Clamp01(speed / (s.ShakeStartSpeed / 1.5f));
    // With ShakeStartSpeed 200, a car at 250 km/h moves 69.4 m/s and the goal is 69.4 / 133.3,
    // about 0.52. The first pass then adds 0.005 × 0.52 = 0.0026.
    currentHighSpeedShake += kHighSpeedShakeFollow * (goal - currentHighSpeedShake);
    if (currentHighSpeedShake > s.MaxShake / 10.0f) currentHighSpeedShake = s.MaxShake / 10.0f;
    GetNode().Rotate(shakeRandom_.OnUnitSphere() * (currentHighSpeedShake * 0.5f));
}

void Race_Camera::StartShake() {
    const Rigidbody* body = CarBody();
    const float speedKmh = body != nullptr ? body->Velocity().Magnitude() * kKmhPerMps : 0.0f;
    ShakeSettingsData& s = ShakeSettings;
    if (speedKmh <= kStandingSpeedKmh) {
        tempShake = s.ShakeFrom / 10.0f;  // armed for the next pull-away
        return;
    }
    // Below zero the shake is over and stays off until the car stands again and rearms it.
    if (tempShake < 0.0f) return;
    if (s.ShakeFadoutRes == 0.0f) s.ShakeFadoutRes = 1.0f;
    // With ShakeFrom 2.5 and ShakeFadoutRes 10 the amount falls from 0.25 by 0.1 a second, so the
    // shake fades out in 2.5 seconds.
    tempShake -= Time::FrameTime() / s.ShakeFadoutRes;
    if (tempShake > s.ShakeFrom / 10.0f) tempShake = s.ShakeFrom / 10.0f;
    GetNode().Rotate(shakeRandom_.OnUnitSphere() * (tempShake * 0.5f));
}

void Race_Camera::ChangeTarget() {
    if (targetObjects.empty()) return;
    // SetTargetObjects may have put in a shorter list since the last press, so the kept index is
    // checked before use.
    if (currentTarget < 0 || currentTarget >= static_cast<int>(targetObjects.size())) currentTarget = 0;
    Node* next = targetObjects[static_cast<size_t>(currentTarget)].Get();
    // Advanced before the empty check below, otherwise an empty entry would be tried again on
    // every press.
    currentTarget = (currentTarget + 1) % static_cast<int>(targetObjects.size());
    // A car that has left the scene is skipped; the next press tries the following one.
    if (next == nullptr) return;
    target = next;
    // Setting both keeps OnLateFrame from seeing a change and loading the points a second time.
    target_cache = next;
    CurrentCameraPosition = -1;
    LoadCameraPoints();
}

void Race_Camera::SetChaseViewAngle() {
    OutsideCameraSettings& s = GameCameraSettings;
    if (isStartupAnimationEnabled) {
        const StarUpCameraAnimationValues* framing = &CamAnimations.Second3;
        if (currentCountDown == 0) {
            framing = &CamAnimations.Second0;
        } else if (currentCountDown == 1) {
            framing = &CamAnimations.Second1;
        } else if (currentCountDown == 2) {
            framing = &CamAnimations.Second2;
        }
        // These stay after the countdown: the race is driven with Second0's height and distance.
        s.CameraAngle = framing->CameraAngle;
        s.Height = framing->CameraHeight;
        s.Distance = framing->CameraDistance;
        return;
    }
    // Later requests win.
    float angle = 0.0f;
    if (showLeftView) angle = -90.0f;
    if (showRightView) angle = 90.0f;
    if (showBackView) angle = 180.0f;
    if (showBackViewFromMethod) angle = 180.0f;
    s.CameraAngle = angle;
}

void Race_Camera::AttachTo(const Vtr_CameraPositionHelper& point) {
    PositionChanging = true;
    chaseHeightValid_ = false;
    Node& self = GetNode();
    self.SetParent(&point.GetNode(), false);
    self.SetLocalPosition(Vector3::zero);
    self.SetLocalRotation(Quaternion::Identity());
    if (Camera* camera = CameraComponent.Get()) camera->SetFieldOfView(point.FieldOfValue);
    PositionChanging = false;
}

}  // namespace vtr

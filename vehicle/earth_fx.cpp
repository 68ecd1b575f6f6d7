/*
 * Turns a wheel's ground hit into surface effects. Each call of ApplySurfaceEffects gets a texture
 * name for the ground, from the terrain's painted layer or the hit mesh's material, and passes the
 * records filed under that name to the wheel's CastFX, or the global record when none fits. The
 * components those records point to must be resolved first, which happens on start or at the first
 * wheel contact, whichever comes first. The mesh lookup is cached in the object and shared by the
 * wheels that call it.
 */
#include "vehicle/earth_fx.h"

#include "platform/audio/audio_clip.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/renderer.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"
#include "vehicle/car_wheel.h"
#include "vehicle/skidmarks.h"

namespace vtr {

namespace {

// Gives the functions that return a name by reference something that outlives the call when there
// is no texture.
const std::string kNoTexture;

// The component T on OBJECT, or nullptr with one warning when OBJECT is set but lacks it.
template <typename T>
T* Part(const Object* object, const EarthFXData& record, const char* field, const char* needs) {
    if (object == nullptr) return nullptr;
    T* part = object->GetComponent<T>();
    if (part == nullptr) {
        Log::Warning("VANTOR WARNING\r\nEarthFX record \"" + record.FxName + "\": " + field + " \"" +
                     object->Name() + "\" has no " + needs + "; that effect is left out");
    }
    return part;
}

}  // namespace

// The resolved component references are not visited here; Resolve derives them from the object
// fields.
void EarthFXData::Fields(FieldVisitor& f) {
    f("Visible", Visible);
    f("FxName", FxName);
    f("FxTexture", FxTexture);
    f("Splatter", Splatter);
    f("SplatterStartVelocity", SplatterStartVelocity);
    f("BrakeSkid", BrakeSkid);
    f("BrakeSmoke", BrakeSmoke);
    f("BrakeSkidStartSlip", BrakeSkidStartSlip);
    f("TrailSkid", TrailSkid);
    f("TrailSmoke", TrailSmoke);
    f("TrailSmokeStartVelocity", TrailSmokeStartVelocity);
    f("SurfaceDriveSound", SurfaceDriveSound);
    f("BrakeSound", BrakeSound);
    f("EnableSpeedDeceleration", EnableSpeedDeceleration);
    f("ForwardDrag", ForwardDrag);
    f("AngularDrag", AngularDrag);
    f("EnableGripDecrease", EnableGripDecrease);
    f("ForwardGripLosePercent", ForwardGripLosePercent);
    f("SidewaysGripLosePercent", SidewaysGripLosePercent);
}

const std::string& EarthFXData::TextureName() const {
    return FxTexture ? FxTexture->Name() : kNoTexture;
}

void EarthFX::Fields(FieldVisitor& f) {
    f("GlobalFX", GlobalFX);
    f("SurfaceFX", SurfaceFX);
}

void EarthFX::OnStart() {
    ResolveRecords();
}

void EarthFX::ResolveRecords() {
    Resolve(GlobalFX);
    for (EarthFXData& record : SurfaceFX) Resolve(record);
    resolved_ = true;
}

// Overwrites all five references, so a record whose object is unset or lacks the component ends up
// with a null one.
void EarthFX::Resolve(EarthFXData& record) {
    record.brakeSkids =
        Part<VtrCar_Skidmarks>(record.BrakeSkid.Get(), record, "BrakeSkid", "VtrCar_Skidmarks");
    record.trailSkids =
        Part<VtrCar_Skidmarks>(record.TrailSkid.Get(), record, "TrailSkid", "VtrCar_Skidmarks");
    record.brakeSmoke =
        Part<ParticleEmitter>(record.BrakeSmoke.Get(), record, "BrakeSmoke", "ParticleEmitter");
    record.trailSmoke =
        Part<ParticleEmitter>(record.TrailSmoke.Get(), record, "TrailSmoke", "ParticleEmitter");
    record.splatter = Part<ParticleEmitter>(record.Splatter.Get(), record, "Splatter", "ParticleEmitter");
}

// The result may refer to meshTexture_, which a later lookup on another collider overwrites; copy
// it to keep it longer.
const std::string& EarthFX::SurfaceTexture(const VtrCar_Wheel& wheel, const RaycastHit& hit) {
    if (hit.collider == nullptr) return kNoTexture;
    const Object& ground = hit.GetObject();
    // The terrain is recognised by object name, so a mesh object sharing that name would take this
    // branch too.
    if (const Terrain* terrain = Terrain::Active(); terrain != nullptr && ground.Name() == terrain->Name()) {
        const Vector3 at = wheel.WheelModel ? wheel.ModelPosition() : hit.point;
        const int layer = dedector_.GetMainTexture(*terrain, at);
        const TerrainData* data = terrain->Data();
        // With three layer textures, indices 0 to 2 pass, while 3 or a negative index yields the
        // empty name.
        if (layer < 0 || data == nullptr || layer >= static_cast<int>(data->LayerTextures().size())) {
            return kNoTexture;
        }
        return data->LayerTextures()[static_cast<size_t>(layer)];
    }
    // The collider alone is the key. A null one has already returned above, so the first mesh hit
    // fills the cache.
    if (meshCollider_.Get() != hit.collider) {
        meshCollider_ = hit.collider;
        const MeshRenderer* renderer = ground.GetComponent<MeshRenderer>();
        const Material* material = renderer != nullptr ? renderer->SharedMaterial() : nullptr;
        const Texture* texture = material != nullptr ? material->MainTexture().get() : nullptr;
        meshTexture_ = texture != nullptr && texture->Is2D() ? texture->Name() : kNoTexture;
    }
    return meshTexture_;
}

void EarthFX::ApplySurfaceEffects(VtrCar_Wheel& wheel, const RaycastHit& hit) {
    if (!resolved_) ResolveRecords();
    const std::string& texture = SurfaceTexture(wheel, hit);
    // Untextured ground leaves previousSurface alone: going from "grass" to no texture and back to
    // "grass" counts as no change.
    if (!texture.empty() && texture != wheel.previousSurface) {
        wheel.previousSurface = texture;
        wheel.surfaceChanged = true;
        // Strips start afresh on a new surface: its records may lay into other mark builders,
        // whose rings the old section numbers do not belong to.
        wheel.lastSkid = -1;
        wheel.lastTrail = -1;
    }
    bool matched = false;
    for (const EarthFXData& record : SurfaceFX) {
        // An empty name matches records without FxTexture, so untextured ground can have its own.
        // Matching does not stop at the first hit; later records apply on top.
        if (record.TextureName() != texture) continue;
        wheel.CastFX(record, hit);
        matched = true;
    }
    if (!matched) wheel.CastFX(GlobalFX, hit);
    // The flag is up only during the CastFX calls of the step in which the name changed.
    wheel.surfaceChanged = false;
}

VTR_COMPONENT(EarthFX);

}  // namespace vtr

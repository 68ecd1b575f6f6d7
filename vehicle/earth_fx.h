#pragma once
// The per-track table of surface effects on the object "_EarthFX": which skid marks, smoke, dust,
// splatter, sounds, drag and grip loss go with which ground texture, plus one global record for
// grounds no record names. Wheels of a car with UseEarthFX hand it their ground contact every
// physics step; it finds the texture under the tyre (the terrain's dominant painted layer, or the
// main texture of the hit mesh's material) and applies the matching records (VtrCar_Wheel::CastFX).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "vehicle/surface_texture_dedector.h"

namespace vtr {

class AudioClip;
class Collider;
class Object;
class ParticleEmitter;
class Texture;
class VtrCar_Skidmarks;
class VtrCar_Wheel;
struct RaycastHit;

struct EarthFXData {
    bool Visible = true;                 // kept for scene compatibility; no behaviour reads it
    std::string FxName;                  // label only
    std::shared_ptr<Texture> FxTexture;  // the ground texture this record belongs to; none: untextured ground
    Ref<Object> Splatter;                // particle emitter of thrown-up material
    float SplatterStartVelocity = 10.0f;    // kept for scene compatibility (splatter starts above 5 rad/s)
    Ref<Object> BrakeSkid;                  // VtrCar_Skidmarks for sliding marks
    Ref<Object> BrakeSmoke;                 // particle emitter of slide smoke
    float BrakeSkidStartSlip = 0.2f;        // |slip ratio| above which sliding marks and smoke are laid
    Ref<Object> TrailSkid;                  // VtrCar_Skidmarks for rolling trails
    Ref<Object> TrailSmoke;                 // particle emitter of rolling dust
    float TrailSmokeStartVelocity = 15.0f;  // rad/s of wheel spin above which dust rises
    std::shared_ptr<AudioClip> SurfaceDriveSound;  // rolling sound
    std::shared_ptr<AudioClip> BrakeSound;         // skid sound
    bool EnableSpeedDeceleration = false;          // kept for scene compatibility (drag always applies)
    float ForwardDrag = 0.0f;                      // linear drag of the car body here (0: the body's own)
    float AngularDrag = 0.0f;                      // angular drag of the car body here (0: the body's own)
    bool EnableGripDecrease = false;               // kept for scene compatibility (grip loss always applies)
    float ForwardGripLosePercent = 0.0f;           // longitudinal grip loss, %
    float SidewaysGripLosePercent = 0.0f;          // lateral grip loss, %

    // The components behind the objects above, found by EarthFX before first use; a part whose
    // object lacks its component is left out.
    Ref<VtrCar_Skidmarks> brakeSkids;
    Ref<VtrCar_Skidmarks> trailSkids;
    Ref<ParticleEmitter> brakeSmoke;
    Ref<ParticleEmitter> trailSmoke;
    Ref<ParticleEmitter> splatter;

    void Fields(FieldVisitor& f);
    EarthFXData Clone() const { return *this; }
    // The resource name of FxTexture, empty without one.
    const std::string& TextureName() const;
};

class EarthFX : public Component {
public:
    EarthFXData GlobalFX;                // where no record of SurfaceFX matches
    std::vector<EarthFXData> SurfaceFX;  // by ground texture, applied in list order

    void Fields(FieldVisitor& f) override;
    void OnStart() override;

    // Applies the records of the surface under HIT to WHEEL (marks, dust, grip, drag and sounds).
    void ApplySurfaceEffects(VtrCar_Wheel& wheel, const RaycastHit& hit);
    // The resource name of the ground texture under WHEEL at HIT; empty where there is none.
    const std::string& SurfaceTexture(const VtrCar_Wheel& wheel, const RaycastHit& hit);
    // Finds the components the records name, warning once for each object without its component.
    void ResolveRecords();

private:
    void Resolve(EarthFXData& record);

    SurfaceTextureDedector dedector_;
    bool resolved_ = false;
    // The last mesh surface looked up: wheels stand on one road mesh for many steps in a row.
    Ref<Collider> meshCollider_;
    std::string meshTexture_;
};

}  // namespace vtr

// Surface effects: which record the ground under a wheel selects (terrain layers, a textured mesh,
// untextured ground, past the terrain's edge), what changing surface does to the strips and the
// splatter, records naming objects without their components, and grip loss and drag on a car.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/geometry/terrain_data.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/renderer.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"
#include "vehicle/earth_fx.h"
#include "vehicle/skidmarks.h"

namespace vtr {
namespace {

using test::Car;
using test::RootFields;

std::shared_ptr<Texture> Swatch(const char* name) {
    return Texture::Create(name, 1, 1, {255, 255, 255, 255});
}

EarthFXData Record(const char* name, std::shared_ptr<Texture> texture, float gripLoss) {
    EarthFXData record;
    record.FxName = name;
    record.FxTexture = std::move(texture);
    record.ForwardGripLosePercent = gripLoss;
    record.SidewaysGripLosePercent = gripLoss;
    return record;
}

const Vector3 kBelow{0.0f, -50.0f, 0.0f};

// A track in miniature: a 20 × 20 m terrain with its corner under the origin, asphalt where x < 10 and grass
// beyond, a kerb mesh, and the records for each (grip losses 0, 40 and 10 %; the global record 70 %).
class SceneEarthFX : public test::CarScene {
protected:
    void SetUp() override {
        CarScene::SetUp();
        asphalt = Swatch("textures/test/asphalt");
        grass = Swatch("textures/test/grass");
        kerb = Swatch("textures/test/kerb");
        auto data = std::make_shared<TerrainData>();
        data->SetSize(Vector3(20.0f, 1.0f, 20.0f));
        data->SetAlphamap(2, 1, 2, {1, 0, /**/ 0, 1});
        data->SetLayerTextures({asphalt->Name(), grass->Name()});
        // The colliders stand below the fixture ground, out of the cars' way: the hits of the
        // table name them, with their own points.
        Object& terrainObject = CreateObject("Ground Terrain");
        terrainObject.GetNode().SetPosition(kBelow);
        terrainObject.AddComponent<Terrain>().SetTerrainData(data);
        terrainCollider = &terrainObject.AddComponent<BoxCollider>();

        Object& kerbObject = CreateObject("Kerb");
        kerbObject.GetNode().SetPosition(kBelow);
        kerbCollider = &kerbObject.AddComponent<BoxCollider>();
        auto material = std::make_shared<Material>(Shader::Find("Diffuse"));
        material->SetMainTexture(kerb);
        kerbObject.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        Object& plainObject = CreateObject("Plain");
        plainObject.GetNode().SetPosition(kBelow);
        plainCollider = &plainObject.AddComponent<BoxCollider>();

        Object& effectsObject = CreateObject("_EarthFX");
        effects = &effectsObject.AddComponent<EarthFX>();
        effects->SurfaceFX = {Record("Asphalt", asphalt, 0.0f), Record("Grass", grass, 40.0f),
                              Record("Kerb", kerb, 10.0f)};
        effects->GlobalFX = Record("Elsewhere", nullptr, 70.0f);
        wheel = &CreateObject("Wheel").AddComponent<VtrCar_Wheel>();
        wheel->definedGrip = wheel->definedSideGrip = 1.0f;
    }

    // The wheel's grip after standing on COLLIDER at (X, 0, Z) for one step.
    float GripOn(Collider* collider, float x, float z) {
        RaycastHit hit;
        hit.point = Vector3(x, 0.0f, z);
        hit.normal = Vector3::up;
        hit.collider = collider;
        effects->ApplySurfaceEffects(*wheel, hit);
        return wheel->wheelGrip;
    }

    // The car braking from 60 km/h to rest on the plain ground, which takes the global record;
    // returns the distance it needs.
    float BrakingDistance(Car& car) {
        car.driver->throttle = 1.0f;
        for (int i = 0; i < 1000 && car.SpeedKmh() < 60.0f; ++i) Steps(1);
        car.driver->throttle = 0.0f;
        car.driver->brake = 1.0f;
        const Vector3 from = car.root->GetNode().Position();
        for (int i = 0; i < 1000 && car.SpeedKmh() > 1.0f; ++i) Steps(1);
        return (car.root->GetNode().Position() - from).Magnitude();
    }

    std::shared_ptr<Texture> asphalt, grass, kerb;
    Collider* terrainCollider = nullptr;
    Collider* kerbCollider = nullptr;
    Collider* plainCollider = nullptr;
    EarthFX* effects = nullptr;
    VtrCar_Wheel* wheel = nullptr;
};

TEST_F(SceneEarthFX, TheGroundUnderTheWheelSelectsItsRecord) {
    struct Case {
        const char* where;
        bool onTerrain, onKerb;
        float x, z, grip;
    };
    const Case cases[] = {
        {"terrain asphalt", true, false, 5.0f, 5.0f, 1.0f},
        {"terrain grass", true, false, 15.0f, 5.0f, 0.6f},
        {"far edge of the terrain", true, false, 20.0f, 20.0f, 0.6f},
        {"past the terrain's edge", true, false, 25.0f, 5.0f, 0.3f},
        {"kerb", false, true, 5.0f, 5.0f, 0.9f},
        {"untextured mesh", false, false, 5.0f, 5.0f, 0.3f},
    };
    for (const Case& c : cases) {
        Collider* collider = c.onTerrain ? terrainCollider : c.onKerb ? kerbCollider : plainCollider;
        EXPECT_NEAR(GripOn(collider, c.x, c.z), c.grip, 1e-6f) << c.where;
        EXPECT_NEAR(wheel->sideGrip, c.grip, 1e-6f) << c.where;
    }
    // A loss beyond everything leaves no grip rather than a tyre pushing the wrong way.
    effects->GlobalFX.ForwardGripLosePercent = 150.0f;
    EXPECT_EQ(GripOn(plainCollider, 5.0f, 5.0f), 0.0f);
}

TEST_F(SceneEarthFX, ANewSurfaceStartsNewStripsAndThrowsNoSplatterInItsFirstStep) {
    Object& marks = CreateObject("Marks");
    auto& builder = marks.AddComponent<VtrCar_Skidmarks>();
    auto& clods = CreateObject("Clods").AddComponent<ParticleEmitter>();
    for (EarthFXData& record : effects->SurfaceFX) {
        record.BrakeSkid = &marks;
        record.TrailSkid = &marks;
        record.Splatter = &clods.GetObject();
    }
    effects->ResolveRecords();
    wheel->angularVelocity = 20.0f;  // spinning: trails and splatter
    wheel->slipRatio = 0.5f;         // sliding: marks
    GripOn(terrainCollider, 5.0f, 5.0f);
    GripOn(terrainCollider, 5.0f, 6.0f);
    EXPECT_EQ(wheel->previousSurface, asphalt->Name());
    EXPECT_EQ(builder.skidmarks[static_cast<size_t>(wheel->lastSkid)].lastIndex, wheel->lastSkid - 2);
    const int splattered = clods.ParticleCount();
    EXPECT_GT(splattered, 0);

    GripOn(terrainCollider, 15.0f, 7.0f);  // onto the grass
    EXPECT_EQ(wheel->previousSurface, grass->Name());
    EXPECT_EQ(builder.skidmarks[static_cast<size_t>(wheel->lastSkid % builder.maxMarks)].lastIndex, -1);
    EXPECT_EQ(builder.skidmarks[static_cast<size_t>(wheel->lastTrail % builder.maxMarks)].lastIndex, -1);
    EXPECT_EQ(clods.ParticleCount(), splattered);
    EXPECT_FALSE(wheel->surfaceChanged);
    GripOn(terrainCollider, 15.0f, 8.0f);
    EXPECT_GT(clods.ParticleCount(), splattered);
}

TEST_F(SceneEarthFX, ARecordNamingAnObjectWithoutItsComponentLeavesThatEffectOut) {
    Object& empty = CreateObject("NotMarks");
    effects->SurfaceFX[0].BrakeSkid = &empty;
    effects->SurfaceFX[0].BrakeSmoke = &empty;
    Log::Capture log;
    effects->ResolveRecords();
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "has no VtrCar_Skidmarks"), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "has no ParticleEmitter"), 1);
    wheel->slipRatio = 0.9f;
    EXPECT_EQ(GripOn(terrainCollider, 5.0f, 5.0f), 1.0f);
    EXPECT_EQ(wheel->lastSkid, -1);
}

TEST_F(SceneEarthFX, GripLossAndDragReachTheTyresAndTheBody) {
    Car car = SpawnEditedCar([](nlohmann::json& c) { RootFields(c, "VtrCar_Setup")["UseEarthFX"] = true; });
    effects->GlobalFX = Record("Tarmac", nullptr, 0.0f);
    Seconds(0.5f);
    const float grippy = BrakingDistance(car);
    car.driver->brake = 0.0f;

    effects->GlobalFX = Record("Ice", nullptr, 60.0f);
    const float slippery = BrakingDistance(car);
    EXPECT_GT(slippery, grippy * 1.5f);
    for (const VtrCar_Wheel* w : car.wheels) {
        EXPECT_FLOAT_EQ(w->wheelGrip, w->definedGrip * 0.4f);
        EXPECT_FLOAT_EQ(w->sideGrip, w->definedSideGrip * 0.4f);
    }
    car.driver->brake = 0.0f;

    effects->GlobalFX.ForwardDrag = 0.8f;
    effects->GlobalFX.AngularDrag = 1.5f;
    Steps(2);
    EXPECT_FLOAT_EQ(car.body->Drag(), 0.8f);
    EXPECT_FLOAT_EQ(car.body->AngularDrag(), 1.5f);
}

TEST_F(SceneEarthFX, ABrakingCarLaysOneStripPerLockedWheelAndNewOnesAfterLiftingOff) {
    Object& marks = CreateObject("Marks");
    marks.AddComponent<MeshFilter>();
    auto& builder = marks.AddComponent<VtrCar_Skidmarks>();
    effects->GlobalFX.BrakeSkid = &marks;
    effects->ResolveRecords();
    Car car = SpawnEditedCar([](nlohmann::json& c) { RootFields(c, "VtrCar_Setup")["UseEarthFX"] = true; });
    Seconds(0.5f);
    // Strips started while the handbrake locks the rear wheels (a launch spins them too).
    auto slide = [&] {
        car.driver->throttle = 1.0f;
        Seconds(2.5f);
        car.driver->throttle = 0.0f;
        const int before = builder.numMarks;
        car.driver->handbrake = 1.0f;
        Seconds(0.6f);
        car.driver->handbrake = 0.0f;
        Seconds(1.0f);
        int starts = 0;
        for (int i = before; i < builder.numMarks; ++i) {
            if (builder.skidmarks[static_cast<size_t>(i)].lastIndex == -1) ++starts;
        }
        EXPECT_GT(builder.numMarks - before, 20);
        return starts;
    };
    EXPECT_EQ(slide(), 2) << "one strip per rear wheel";
    EXPECT_EQ(car.wheels[2]->lastSkid, -1);  // rolling again: the strip has ended
    EXPECT_EQ(slide(), 2) << "new strips after lifting off";
    // Every other section continues the section laid before it by the same wheel.
    for (int i = 0; i < builder.numMarks; ++i) {
        const MarkSection& s = builder.skidmarks[static_cast<size_t>(i)];
        if (s.lastIndex != -1) {
            EXPECT_LT(s.lastIndex, i);
        }
    }
}

}  // namespace
}  // namespace vtr

// Mass distribution of compound bodies: the formulas per shape and the parallel-axis sum.

#include "platform/physics/detail/mass_properties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vtr::detail {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MassProperties, ShapeFormulas) {
    ExpectNear(BoxUnitInertia({2.0f, 1.0f, 4.0f}), {17.0f / 12.0f, 20.0f / 12.0f, 5.0f / 12.0f});
    ExpectNear(SphereUnitInertia(0.5f), {0.1f, 0.1f, 0.1f});
    // A capsule as tall as its diameter is a sphere.
    ExpectNear(CapsuleUnitInertia(0.5f, 1.0f, 1), SphereUnitInertia(0.5f));
    EXPECT_NEAR(CapsuleVolume(0.5f, 1.0f), 4.0f / 3.0f * 3.14159265f * 0.125f, 1e-5f);
    // A long thin capsule approaches a rod: I across = L²/12, along ≈ r²/2.
    const Vector3 rod = CapsuleUnitInertia(0.01f, 10.0f, 2);
    EXPECT_NEAR(rod.x, 100.0f / 12.0f, 0.05f);
    EXPECT_NEAR(rod.y, rod.x, 1e-6f);
    EXPECT_LT(rod.z, 1e-3f);
}

TEST(MassProperties, CompoundAddsParallelAxisTerm) {
    // Two unit cubes one metre either side of the node along x.
    const Vector3 cube = BoxUnitInertia(Vector3::one);
    const std::vector<MassPart> parts = {{1.0f, cube, {-1.0f, 0.0f, 0.0f}, {}},
                                         {1.0f, cube, {1.0f, 0.0f, 0.0f}, {}}};
    const MassProperties props = CombineMassParts(parts);
    ExpectNear(props.centroid, Vector3::zero);
    ExpectNear(props.unitInertia, {1.0f / 6.0f, 1.0f / 6.0f + 1.0f, 1.0f / 6.0f + 1.0f});
}

TEST(MassProperties, CentroidIsVolumeWeightedAndRotationTurnsTheTensor) {
    const std::vector<MassPart> parts = {{3.0f, Vector3::zero, {0.0f, 0.0f, 0.0f}, {}},
                                         {1.0f, Vector3::zero, {0.0f, 4.0f, 0.0f}, {}}};
    ExpectNear(CombineMassParts(parts).centroid, {0.0f, 1.0f, 0.0f});

    // A 2 × 1 × 4 box yawed by 90° swaps its x and z moments.
    const std::vector<MassPart> turned = {
        {8.0f, BoxUnitInertia({2.0f, 1.0f, 4.0f}), Vector3::zero, Quaternion::AngleAxis(90.0f, Vector3::up)}};
    ExpectNear(CombineMassParts(turned).unitInertia, {5.0f / 12.0f, 20.0f / 12.0f, 17.0f / 12.0f});
}

TEST(MassProperties, NoSolidsBehaveAsHalfMetreSphere) {
    const MassProperties props = CombineMassParts({});
    ExpectNear(props.centroid, Vector3::zero);
    ExpectNear(props.unitInertia, SphereUnitInertia(0.5f));
}

}  // namespace
}  // namespace vtr::detail

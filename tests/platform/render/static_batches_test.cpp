#include "platform/render/detail/static_batches.h"

#include <gtest/gtest.h>

#include "tests/platform/render/render_test_support.h"

namespace vtr {
namespace {

// A plane 200 m long (x from −100 to 100, z from 15 to 25) of 10 × 10 quads lies over four 64 m
// cells in x and one in z; a box on it, in one of them, shares the plane's material.
constexpr std::string_view kScene = R"({"objects": [
  {"name": "Strip", "position": [0, 0, 20], "scale": [20, 1, 1], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "primitive:plane"}},
    {"type": "MeshRenderer", "fields": {"isStatic": true}}]},
  {"name": "Box", "position": [10, 0, 22], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "primitive:box"}},
    {"type": "MeshRenderer", "fields": {"isStatic": true}}]}
]})";

class StaticBatchesTest : public test::RenderTest {};

TEST_F(StaticBatchesTest, LargeMeshesAreCutAlongTheCells) {
    ASSERT_TRUE(Load(kScene));
    detail::StaticBatches batches;
    ASSERT_TRUE(batches.Refresh());
    EXPECT_FALSE(batches.Refresh()) << "nothing changed: no rebuild";

    int triangles = 0;
    int withBox = 0;
    for (const detail::StaticBatch& batch : batches.Batches()) {
        triangles += batch.mesh->IndexCount() / 3;
        // Every piece stays within its cell, give or take the triangles reaching over its edge.
        EXPECT_LE(batch.bounds.Size().x, detail::StaticBatches::kCellSize + 20.0f);
        if (batch.sourceCount == 2) ++withBox;
    }
    EXPECT_EQ(batches.Batches().size(), 4u) << "cells −2, −1, 0 and 1 along x";
    EXPECT_EQ(triangles, 200 + 12) << "no triangle lost or doubled";
    EXPECT_EQ(withBox, 1) << "the box joins the piece of the plane in its cell";
}

}  // namespace
}  // namespace vtr

/*
 * Checks when a mesh's GPU buffers are left alone, rewritten in place or allocated anew. Planning
 * compares the recorded state with the mesh's version and sizes, and applying the plan records the
 * result, so each frame must plan first and then apply.
 */
#include "platform/render/detail/mesh_upload.h"

#include <gtest/gtest.h>

namespace vtr::detail {
namespace {

// A skid-mark mesh that grows by a quad per frame, sometimes shrinks, and is left alone some frames.
TEST(MeshUpload, GrowingMeshesReuseTheirBuffers) {
    GpuMeshState state;
    struct Step {
        const char* what;
        uint64_t version;
        int vertices;
        int indices;
        UploadAction expected;
        int vertexCapacity;
    };
    // The rows share one state and depend on their order. 44 vertices overflow 40, so the capacity
    // becomes 40 × 1.5 = 60; 61 overflow that and make it 90. Shrinking to 8 keeps the 60.
    const Step steps[] = {
        {"first upload is exact", 1, 40, 60, UploadAction::Reallocate, 40},
        {"unchanged version: nothing", 1, 40, 60, UploadAction::None, 40},
        {"one more quad: grows by half", 2, 44, 66, UploadAction::Reallocate, 60},
        {"fits: written in place", 3, 48, 72, UploadAction::Update, 60},
        {"shrinks: written in place", 4, 8, 12, UploadAction::Update, 60},
        {"up to the capacity: in place", 5, 60, 90, UploadAction::Update, 60},
        {"beyond it: grows", 6, 61, 91, UploadAction::Reallocate, 90},
    };
    for (const Step& step : steps) {
        const UploadPlan plan = PlanMeshUpload(state, step.version, step.vertices, step.indices);
        EXPECT_EQ(plan.action, step.expected) << step.what;
        EXPECT_EQ(plan.vertexCapacity, step.vertexCapacity) << step.what;
        // Only a lower bound: the indices must fit, but their exact growth is left open.
        EXPECT_GE(plan.indexCapacity, step.indices) << step.what;
        ApplyMeshUpload(state, plan, step.version);
    }
    // Of the seven steps one does nothing, so six upload, and three of those reallocate.
    EXPECT_EQ(state.uploads, 6u);
    EXPECT_EQ(state.reallocations, 3u);
}

TEST(MeshUpload, EmptyMeshesStillRecordTheirVersion) {
    GpuMeshState state;
    const UploadPlan plan = PlanMeshUpload(state, 7, 0, 0);
    EXPECT_EQ(plan.action, UploadAction::Reallocate);
    ApplyMeshUpload(state, plan, 7);
    // Had the empty upload not recorded version 7, the same mesh would be planned again every
    // frame.
    EXPECT_EQ(PlanMeshUpload(state, 7, 0, 0).action, UploadAction::None);
}

}  // namespace
}  // namespace vtr::detail

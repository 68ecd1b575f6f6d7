#pragma once
// When and how a mesh's GPU buffers follow its CPU data. A mesh rebuilt every frame (skid marks,
// the racing line) keeps its buffers: data that fits the allocated capacity is written in place,
// and growth reserves half again as much so that a slowly growing mesh reallocates rarely. Kept
// apart from GL so that the rules are tested without a context.

#include <algorithm>
#include <cstdint>

namespace vtr::detail {

struct GpuMeshState {
    bool allocated = false;
    uint64_t version = 0;  // the mesh version last uploaded
    int vertexCapacity = 0;
    int indexCapacity = 0;
    uint64_t uploads = 0;        // how often data was sent
    uint64_t reallocations = 0;  // how often buffers were (re)allocated
};

enum class UploadAction { None, Update, Reallocate };

struct UploadPlan {
    UploadAction action = UploadAction::None;
    int vertexCapacity = 0;
    int indexCapacity = 0;
};

inline UploadPlan PlanMeshUpload(const GpuMeshState& state, uint64_t version, int vertexCount,
                                 int indexCount) {
    if (state.allocated && state.version == version) {
        return {UploadAction::None, state.vertexCapacity, state.indexCapacity};
    }
    if (state.allocated && vertexCount <= state.vertexCapacity && indexCount <= state.indexCapacity) {
        return {UploadAction::Update, state.vertexCapacity, state.indexCapacity};
    }
    // The first allocation is exact (most meshes never change); growth reserves 50 % more.
    const bool growing = state.allocated;
    auto grow = [growing](int needed, int capacity) {
        if (!growing) return needed;
        return std::max(needed, capacity + capacity / 2);
    };
    return {UploadAction::Reallocate, grow(vertexCount, state.vertexCapacity),
            grow(indexCount, state.indexCapacity)};
}

// Records that PLAN was carried out for VERSION.
inline void ApplyMeshUpload(GpuMeshState& state, const UploadPlan& plan, uint64_t version) {
    if (plan.action == UploadAction::None) return;
    if (plan.action == UploadAction::Reallocate) ++state.reallocations;
    ++state.uploads;
    state.allocated = true;
    state.version = version;
    state.vertexCapacity = plan.vertexCapacity;
    state.indexCapacity = plan.indexCapacity;
}

}  // namespace vtr::detail

/*
 * Holds one process-wide table of which layers collide, one 32-bit row per layer, with a version
 * number that tells readers when to filter their pairs again. Set writes both rows of a pair so
 * that the table stays symmetric, and the lookups treat a layer outside 0 to 31 as colliding with
 * nothing.
 */
#include "platform/physics/detail/layer_matrix.h"

#include <array>

#include "platform/core/project_settings.h"

namespace vtr::detail::LayerMatrix {
namespace {

struct Matrix {
    std::array<uint32_t, 32> rows;
    uint64_t version = 1;
    uint32_t defaultRaycastLayers = ~(1u << 2);
    Matrix() { rows.fill(0xFFFFFFFFu); }
};

Matrix& State() {
    static Matrix matrix;
    return matrix;
}

bool Valid(int layer) {
    return layer >= 0 && layer < 32;
}

}  // namespace

uint32_t Row(int layer) {
    return Valid(layer) ? State().rows[static_cast<size_t>(layer)] : 0u;
}

bool Collide(int a, int b) {
    return Valid(b) && (Row(a) & (1u << b)) != 0;
}

void Set(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    Matrix& m = State();
    const uint32_t bitA = 1u << a;
    const uint32_t bitB = 1u << b;
    auto& rowA = m.rows[static_cast<size_t>(a)];
    auto& rowB = m.rows[static_cast<size_t>(b)];
    const uint32_t oldA = rowA;
    const uint32_t oldB = rowB;
    rowA = collide ? (rowA | bitB) : (rowA & ~bitB);
    rowB = collide ? (rowB | bitA) : (rowB & ~bitA);
    // Writing a value that is already there leaves the version alone, which spares every world a
    // refresh of its pairs.
    if (rowA != oldA || rowB != oldB) ++m.version;
}

bool AnyCollide(uint32_t layersA, uint32_t layersB) {
    const Matrix& m = State();
    while (layersA != 0) {
        // Takes the lowest set bit each time round: 0b1010 visits layer 1, then layer 3. The loop
        // condition keeps zero away from __builtin_ctz, whose result is undefined there.
        const int layer = __builtin_ctz(layersA);
        if ((m.rows[static_cast<size_t>(layer)] & layersB) != 0) return true;
        layersA &= layersA - 1;
    }
    return false;
}

uint64_t Version() {
    return State().version;
}

void ResetToProjectDefaults(const ProjectSettings& project) {
    Matrix& m = State();
    for (int a = 0; a < 32; ++a) {
        uint32_t row = 0;
        for (int b = 0; b < 32; ++b) {
            if (project.DefaultCollides(a, b)) row |= 1u << b;
        }
        m.rows[static_cast<size_t>(a)] = row;
    }
    ++m.version;
    const int ignoreRaycast = project.NameToIndex("Ignore Raycast");
    m.defaultRaycastLayers = ignoreRaycast >= 0 ? ~(1u << ignoreRaycast) : 0xFFFFFFFFu;
}

uint32_t DefaultRaycastLayers() {
    return State().defaultRaycastLayers;
}

}  // namespace vtr::detail::LayerMatrix

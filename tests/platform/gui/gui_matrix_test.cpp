// The GUI matrix: composition order, the clockwise rotation on a y-down screen, inversion.

#include <gtest/gtest.h>

#include "platform/gui/gui_matrix.h"

namespace vtr::test {
namespace {

// Sends points through GUI matrices and compares the results within a small tolerance, since
// rotations go through sines and cosines that are rarely exact.
void ExpectPoint(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(GuiMatrixTest, PositiveAnglesTurnClockwiseOnAYDownScreen) {
    // Right turns into down, down into left.
    ExpectPoint(GuiMatrix::Rotate(90).TransformPoint({1, 0}), {0, 1});
    ExpectPoint(GuiMatrix::Rotate(90).TransformPoint({0, 1}), {-1, 0});
}

// Scaling first gives (2, 3), then moving gives (12, 3); the other order would give (22, 3). TRS
// takes (1, 0) to (2, 0), turns it to (0, 2) and moves it to (5, 7).
TEST(GuiMatrixTest, ProductsApplyTheRightFactorFirstAndTrsScalesThenRotatesThenMoves) {
    const GuiMatrix m = GuiMatrix::Translate({10, 0}) * GuiMatrix::Scale({2, 3});
    ExpectPoint(m.TransformPoint({1, 1}), {12, 3});
    ExpectPoint(GuiMatrix::TRS({5, 5}, 90, {2, 1}).TransformPoint({1, 0}), {5, 7});
}

TEST(GuiMatrixTest, InverseUndoesAndSingularMatricesAreFlagged) {
    const GuiMatrix m = GuiMatrix::TRS({3, -4}, 33, {2, 0.5f});
    ExpectPoint(m.Inverse().TransformPoint(m.TransformPoint({7, 9})), {7, 9});
    // A zero scale on x flattens the plane onto a line, which nothing can undo.
    EXPECT_FALSE(GuiMatrix::Scale({0, 1}).IsInvertible());
    // Turning and moving keep areas, so only 2 × 0.5 = 1 counts.
    EXPECT_NEAR(m.AreaScale(), 1.0f, 1e-5f);
}

TEST(GuiMatrixTest, RoundTripsThroughA4x4Transform) {
    const GuiMatrix m = GuiMatrix::TRS({3, -4}, 30, {2, 0.5f});
    EXPECT_EQ(GuiMatrix::From(m.ToMatrix4x4()), m);
}

}  // namespace
}  // namespace vtr::test

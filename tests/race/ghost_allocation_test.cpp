// A race with a stored ghost allocates nothing in its steps and frames while the ghost records the
// player's lap and drives its own: the process's allocations are counted (bench/common).

#include <gtest/gtest.h>

#include "bench/common/allocation_counter.h"
#include "race/race_ghost.h"
#include "tests/race/ghost_scene_support.h"

namespace vtr {
namespace {

using test::GhostScene;

TEST_F(GhostScene, RecordingAndDrivingTheGhostAllocateNothing) {
    const long before = bench::AllocationCount();
    Race(LoadOval());  // keeps a ghost
    ASSERT_GT(bench::AllocationCount(), before) << "loading a race allocates: the counter counts";
    Race_Manager& manager = LoadOval();
    long during = -1;
    int frame = 0;
    Race(manager, [&] {
        // Two seconds into the first lap, a second and a half of frames (75 physics steps).
        ++frame;
        if (frame == 120) during = bench::AllocationCount();
        if (frame == 210) {
            during = bench::AllocationCount() - during;
            ASSERT_EQ(Ghost().RecordingLap(), 1);
            ASSERT_TRUE(Ghost().Car().Shown());
        }
    });
    EXPECT_EQ(during, 0);
}

}  // namespace
}  // namespace vtr

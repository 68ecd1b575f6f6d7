// The frame-rate line of a windowed run: the warm-up frames are left out, and the mean, median,
// 95th-percentile and worst frame times come from the frames after them.

#include "platform/core/frame_rate_meter.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vtr {
namespace {

TEST(FrameRateMeter, SumsUpTheFramesAfterTheWarmUp) {
    FrameRateMeter meter;
    using std::chrono::milliseconds;
    auto now = std::chrono::steady_clock::time_point{};
    meter.FrameEnded(now);  // starts the clock
    // Slow warm-up frames, then 90 frames of 10 ms and 10 of 20 ms.
    for (int i = 0; i < FrameRateMeter::kWarmUpFrames; ++i) meter.FrameEnded(now += milliseconds(400));
    for (int i = 0; i < 100; ++i) meter.FrameEnded(now += milliseconds(i % 10 == 9 ? 20 : 10));
    const FrameRateMeter::Summary summary = meter.Summarise();
    EXPECT_EQ(summary.frames, 100);
    EXPECT_NEAR(summary.seconds, 1.1, 1e-9);
    EXPECT_NEAR(summary.meanFps, 100.0 / 1.1, 1e-6);
    EXPECT_NEAR(summary.medianMs, 10.0, 0.05);
    EXPECT_NEAR(summary.percentile95Ms, 20.0, 0.05);
    EXPECT_NEAR(summary.worstMs, 20.0, 1e-9);
    EXPECT_EQ(meter.Line(),
              "Frame rate: 100 frames in 1.10 s after 30 warm-up frames, 90.9 fps; frame times: median "
              "10.0 ms, 95th percentile 20.0 ms, worst 20.0 ms");
}

TEST(FrameRateMeter, FramesLongerThanTheBinsAndNoFramesAtAll) {
    FrameRateMeter empty;
    EXPECT_EQ(empty.Summarise().frames, 0);
    EXPECT_EQ(empty.Summarise().meanFps, 0.0);

    FrameRateMeter meter;
    meter.Record(0.010);
    meter.Record(2.0);  // a stall beyond the last bin
    const FrameRateMeter::Summary summary = meter.Summarise();
    EXPECT_NEAR(summary.medianMs, 10.0, 0.05);
    EXPECT_NEAR(summary.percentile95Ms, 2000.0, 1e-9);
    EXPECT_NEAR(summary.worstMs, 2000.0, 1e-9);
}

}  // namespace
}  // namespace vtr

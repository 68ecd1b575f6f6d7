#pragma once
// The frame rate of a windowed run, told in one log line when it quits: frames, wall seconds, mean
// frames per second and the median, 95th-percentile and worst frame times. The first frames build
// shaders and upload meshes and textures; they are left out. Frame times are counted in 0.05 ms
// bins up to 500 ms (the worst is exact), so a frame costs no allocation.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace vtr {

class FrameRateMeter {
public:
    static constexpr int kWarmUpFrames = 30;

    struct Summary {
        int64_t frames = 0;
        double seconds = 0.0;  // wall time of those frames
        double meanFps = 0.0;
        double medianMs = 0.0;
        double percentile95Ms = 0.0;
        double worstMs = 0.0;
    };

    // Ends a frame at NOW: its time is that since the previous call (the first call starts the clock).
    void FrameEnded(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
    // Records one frame of SECONDS (after the warm-up frames have been passed by).
    void Record(double seconds);

    Summary Summarise() const;
    // "Frame rate: 1170 frames in 11.95 s after 30 warm-up frames, 97.9 fps; frame times: median
    // 10.1 ms, 95th percentile 11.8 ms, worst 24.0 ms"
    std::string Line() const;

private:
    static constexpr double kBinMs = 0.05;
    static constexpr int kBins = 10000;  // up to 500 ms; longer frames count in the last bin

    bool started_ = false;
    std::chrono::steady_clock::time_point last_{};
    int warmUpLeft_ = kWarmUpFrames;
    int64_t frames_ = 0;
    double seconds_ = 0.0;
    double worst_ = 0.0;
    std::array<uint32_t, kBins> bins_{};
};

}  // namespace vtr

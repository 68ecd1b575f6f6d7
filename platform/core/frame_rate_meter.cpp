/*
 * Times frames from the gaps between successive FrameEnded calls and sums them up. Once the
 * warm-up gaps are used up, each gap goes through Record into running totals and a histogram of
 * fixed size. Summarise derives the mean from the totals and the quantiles from the histogram
 * without changing either, and Line formats its result.
 */
#include "platform/core/frame_rate_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vtr {

void FrameRateMeter::FrameEnded(std::chrono::steady_clock::time_point now) {
    if (started_) {
        const double seconds = std::chrono::duration<double>(now - last_).count();
        // The first call has no gap and the next 30 are dropped, so call 32 records the first
        // frame.
        if (warmUpLeft_ > 0) {
            --warmUpLeft_;
        } else {
            Record(seconds);
        }
    }
    started_ = true;
    last_ = now;
}

void FrameRateMeter::Record(double seconds) {
    // A negative time would give a negative bin, which cannot be cast to an index.
    seconds = std::max(seconds, 0.0);
    ++frames_;
    seconds_ += seconds;
    worst_ = std::max(worst_, seconds);
    // For example, 10.12 ms / 0.05 = 202.4, so bin 202. The cap is applied before the cast, so 600
    // ms (12000) lands in bin 9999.
    const double bin = std::floor(seconds * 1e3 / kBinMs);
    ++bins_[static_cast<size_t>(std::min(bin, static_cast<double>(kBins - 1)))];
}

FrameRateMeter::Summary FrameRateMeter::Summarise() const {
    Summary summary;
    summary.frames = frames_;
    summary.seconds = seconds_;
    if (frames_ == 0) return summary;
    summary.meanFps = seconds_ > 0.0 ? static_cast<double>(frames_) / seconds_ : 0.0;
    summary.worstMs = worst_ * 1e3;
    // The time under which SHARE of the frames stay: the middle of the bin that reaches it (the
    // worst frame's time in the last bin, which holds every longer frame).
    auto quantile = [this](double share) {
        // Rounded up: of 10 frames, a share of 0.95 wants the 10th. A lone 10.11 ms frame has bin
        // middle 10.125, which the minimum below cuts to 10.11.
        const auto wanted = static_cast<int64_t>(std::ceil(share * static_cast<double>(frames_)));
        int64_t seen = 0;
        for (int i = 0; i < kBins; ++i) {
            seen += bins_[static_cast<size_t>(i)];
            if (seen >= wanted)
                return i == kBins - 1 ? worst_ * 1e3 : std::min((i + 0.5) * kBinMs, worst_ * 1e3);
        }
        return worst_ * 1e3;
    };
    summary.medianMs = quantile(0.5);
    summary.percentile95Ms = quantile(0.95);
    return summary;
}

std::string FrameRateMeter::Line() const {
    const Summary s = Summarise();
    char line[256];
    std::snprintf(line, sizeof line,
                  "Frame rate: %lld frames in %.2f s after %d warm-up frames, %.1f fps; frame times: median "
                  "%.1f ms, 95th percentile %.1f ms, worst %.1f ms",
                  static_cast<long long>(s.frames), s.seconds, kWarmUpFrames, s.meanFps, s.medianMs,
                  s.percentile95Ms, s.worstMs);
    return line;
}

}  // namespace vtr

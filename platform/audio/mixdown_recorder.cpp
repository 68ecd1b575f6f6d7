/*
 * Forwards channel and listener calls to the wrapped backend and mirrors them in its own state,
 * from which it mixes a second copy in software. Advance turns seconds into whole output frames,
 * and Render mixes, limits and appends them to the file. The header goes out twice: first with a
 * length of zero to hold its place, then over itself at destruction with the real length.
 */
#include "platform/audio/mixdown_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_file.h"
#include "platform/base/log.h"

namespace vtr {
namespace {

// The limiter holds the mix at this level of full scale, cutting at once and letting go over about
// 50 ms, so a pack of cars is heard loud but not clipped.
constexpr float kLimiterCeiling = 0.97f;
// 0.05 s is 2205 frames, so each frame closes 1/2205 of the gap to full gain; after 50 ms about
// 63% of a cut is recovered.
constexpr float kLimiterRelease = 1.0f / (0.05f * MixdownRecorder::kRate);

}  // namespace

MixdownRecorder::MixdownRecorder(std::unique_ptr<AudioBackend> inner, const std::filesystem::path& file)
    : inner_(std::move(inner)), file_(file), channels_(static_cast<size_t>(kMaxChannels)) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        // The stream stays closed, which Advance and the destructor check; calls still reach the
        // wrapped backend.
        Log::Warning("Cannot write the audio recording " + file.string() + "; the run goes on unrecorded");
        return;
    }
    WriteHeader();
}

MixdownRecorder::~MixdownRecorder() {
    if (!out_.is_open()) return;
    // Rewinds to overwrite the placeholder, so both headers must have the same size.
    out_.seekp(0);
    WriteHeader();
    out_.close();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(framesWritten_) / kRate);
    Log::Info("Audio recorded to " + file_.string() + " (" + seconds + " s)");
}

void MixdownRecorder::WriteHeader() {
    // A frame is 4 bytes, two channels of 16 bits, so 20 s gives 3,528,000. The cap leaves room
    // for the 36 header bytes that the 32-bit RIFF size also counts.
    const auto bytes = static_cast<uint32_t>(std::min<int64_t>(framesWritten_ * 4, 0xFFFFFFFFll - 36));
    const std::vector<uint8_t> header = WavHeader(2, kRate, bytes);
    out_.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
}

int MixdownRecorder::ChannelCount() const {
    // The wrapped device's channels where it has any (a silent recorder has none).
    const int inner = inner_->ChannelCount();
    // Never more than kMaxChannels, the size of channels_: an inner count of 0 gives 64, 32 gives
    // 32 and 100 gives 64.
    return inner > 0 ? std::min(inner, kMaxChannels) : kMaxChannels;
}

void MixdownRecorder::StartChannel(int channel, const std::shared_ptr<AudioClip>& clip, float offsetSeconds,
                                   const ChannelParams& params) {
    // The wrapped backend may have fewer channels than are offered here, even none, so higher
    // indices are only mirrored.
    if (channel < inner_->ChannelCount()) inner_->StartChannel(channel, clip, offsetSeconds, params);
    Channel& mine = channels_[static_cast<size_t>(channel)];
    mine.clip = clip;
    // Counted in the clip's own frames, not output frames: 0.5 s into a 22,050 Hz clip is 11,025.
    // The clip must not be null.
    mine.position = static_cast<double>(offsetSeconds) * clip->Frequency();
    mine.params = params;
}

void MixdownRecorder::StopChannel(int channel) {
    if (channel < inner_->ChannelCount()) inner_->StopChannel(channel);
    channels_[static_cast<size_t>(channel)].clip.reset();
}

void MixdownRecorder::UpdateChannel(int channel, const ChannelParams& params) {
    if (channel < inner_->ChannelCount()) inner_->UpdateChannel(channel, params);
    channels_[static_cast<size_t>(channel)].params = params;
}

void MixdownRecorder::SetPaused(bool paused) {
    inner_->SetPaused(paused);
    paused_ = paused;
}

void MixdownRecorder::SetListener(const ListenerPose& pose) {
    inner_->SetListener(pose);
    listener_ = pose;
}

void MixdownRecorder::Advance(float seconds) {
    inner_->Advance(seconds);
    if (!out_.is_open()) return;
    // The fraction left over is carried so that the file keeps time: two steps of 0.016 s are
    // 705.6 frames each, written as 705 and then 706.
    pendingFrames_ += static_cast<double>(std::max(seconds, 0.0f)) * kRate;
    const auto frames = static_cast<int>(pendingFrames_);
    pendingFrames_ -= frames;
    if (frames > 0) Render(frames);
}

void MixdownRecorder::Render(int frames) {
    // Zeroed each time because MixChannel adds to it. While paused it stays zero, so the file gets
    // silence and the channels hold their positions.
    mix_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    if (!paused_) {
        for (Channel& channel : channels_) {
            if (channel.clip != nullptr) MixChannel(channel, frames);
        }
    }
    pcm_.resize(mix_.size());
    for (size_t i = 0; i < mix_.size(); i += 2) {
        // One gain serves both sides, so limiting does not shift the stereo image. A peak of 1.94
        // allows 0.5 and the gain drops there at once; a quiet frame after it raises the gain to
        // about 0.5002.
        const float peak = std::max(std::fabs(mix_[i]), std::fabs(mix_[i + 1]));
        const float allowed = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0f;
        limiterGain_ = std::min(allowed, limiterGain_ + (1.0f - limiterGain_) * kLimiterRelease);
        for (size_t c = i; c < i + 2; ++c) {
            pcm_[c] =
                static_cast<int16_t>(std::lround(std::clamp(mix_[c] * limiterGain_, -1.0f, 1.0f) * 32767.0f));
        }
    }
    out_.write(reinterpret_cast<const char*>(pcm_.data()), static_cast<std::streamsize>(pcm_.size() * 2));
    framesWritten_ += frames;
}

void MixdownRecorder::MixChannel(Channel& channel, int frames) {
    const AudioClip& clip = *channel.clip;
    const ChannelParams& p = channel.params;
    const Vector3 offset = p.position - listener_.position;
    const float distance = offset.Magnitude();
    // With a minimum of 1 and a maximum of 500, a sound at 4 gets a quarter of its gain, and
    // beyond 500 it stays at 1/500. The inner max keeps the clamp's bounds in order.
    const float gain =
        p.gain * p.minDistance / std::clamp(distance, p.minDistance, std::max(p.minDistance, p.maxDistance));
    float left = gain, right = gain;
    if (clip.Channels() == 1) {
        // Equal-power panning by how far to the listener's right the sound is.
        const Vector3 side = Vector3::Cross(listener_.up, listener_.forward).Normalized();
        // At the listener itself there is no direction to divide out, so the sound is centred. Pan
        // 0 gives both sides about 0.707 and pan 1 gives left 0 and right 1; the squares sum to 1.
        const float pan =
            distance > 1e-4f ? std::clamp(Vector3::Dot(offset / distance, side), -1.0f, 1.0f) : 0.0f;
        left *= std::sqrt(0.5f * (1.0f - pan));
        right *= std::sqrt(0.5f * (1.0f + pan));
    }
    const std::vector<int16_t>& samples = clip.Samples();
    const int64_t length = clip.FrameCount();
    const int stride = clip.Channels();
    // Clip frames per output frame: a 22,050 Hz clip at pitch 1 moves by 0.5.
    const double step = static_cast<double>(p.pitch) * clip.Frequency() / kRate;
    for (int i = 0; i < frames; ++i) {
        if (channel.position >= static_cast<double>(length)) {
            if (!p.loop) {
                // Return at once: the reset may free the clip that the references above point
                // into. The rest of the block keeps what other channels mixed.
                channel.clip.reset();
                return;
            }
            // The remainder, not a restart at 0, keeps the loop in time: position 250.5 in a clip
            // of 100 frames becomes 50.5.
            channel.position = std::fmod(channel.position, static_cast<double>(length));
        }
        // Linear interpolation between neighbouring frames; a loop's last frame leads to its first.
        const auto at = static_cast<int64_t>(channel.position);
        const auto next = at + 1 < length ? at + 1 : (p.loop ? 0 : at);
        const auto fraction = static_cast<float>(channel.position - static_cast<double>(at));
        const auto sample = [&](int64_t frame, int c) {
            return static_cast<float>(samples[static_cast<size_t>(frame * stride + c)]) / 32768.0f;
        };
        // For mono this is 0, so both sides read the same samples.
        const int lastChannel = stride - 1;
        const float l = sample(at, 0) + (sample(next, 0) - sample(at, 0)) * fraction;
        const float r =
            sample(at, lastChannel) + (sample(next, lastChannel) - sample(at, lastChannel)) * fraction;
        mix_[static_cast<size_t>(i) * 2] += l * left;
        mix_[static_cast<size_t>(i) * 2 + 1] += r * right;
        channel.position += step;
    }
}

}  // namespace vtr

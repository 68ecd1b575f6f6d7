/*
 * Plays channels through OpenAL, one AL source per channel index, with clips uploaded once and
 * reused from a cache. Open tries the default device and falls back to a loopback device that
 * stays silent, while OpenLoopback makes one whose sound the caller draws through Render. Both
 * build an Impl, which owns the AL objects and frees them in its destructor, also when setup stops
 * halfway. World positions and directions have their Z negated on the way in.
 */
#include "platform/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "platform/audio/audio_clip.h"
#include "platform/base/log.h"

namespace vtr {

struct OpenAlBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    bool rendered = false;  // a loopback device the caller renders
    bool paused = false;
    int channelCount = 0;
    std::array<ALuint, kMaxChannels> sources{};
    std::array<std::shared_ptr<AudioClip>, kMaxChannels> playing;  // keeps each channel's clip alive
    struct Buffer {
        ALuint name = 0;
        // Weak, so the cache does not keep a clip alive; once it expires, BufferOf may delete the
        // buffer.
        std::weak_ptr<AudioClip> clip;
    };
    std::map<uint64_t, Buffer> buffers;  // by clip serial
    // Set only for loopback devices, from a lookup at run time.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    ~Impl() {
        if (context != nullptr) {
            // The order matters. AL calls act on the current context, a buffer still attached to a
            // source cannot be deleted, and the context has to go before its device is closed.
            alcMakeContextCurrent(context);
            for (int i = 0; i < channelCount; ++i) {
                alSourceStop(sources[static_cast<size_t>(i)]);
                alSourcei(sources[static_cast<size_t>(i)], AL_BUFFER, 0);
            }
            if (channelCount > 0) alDeleteSources(channelCount, sources.data());
            for (auto& [serial, buffer] : buffers) alDeleteBuffers(1, &buffer.name);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr) alcCloseDevice(device);
    }

    bool MakeContext(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        // On failure the context and device are left to the destructor, so callers need only drop
        // the Impl.
        if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) return false;
        // The same falloff law that MixdownRecorder computes by hand, so the two should be changed
        // together.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        // No Doppler shift: pitch comes from the channel parameters alone.
        alDopplerFactor(0.0f);
        // As many channels as the device gives, up to the maximum.
        while (channelCount < kMaxChannels) {
            // Clears any older error, so the check below judges only alGenSources.
            alGetError();
            ALuint source = 0;
            alGenSources(1, &source);
            // Running out of sources is the normal end of the loop, not a failure; channelCount
            // keeps the number obtained.
            if (alGetError() != AL_NO_ERROR) break;
            sources[static_cast<size_t>(channelCount++)] = source;
        }
        return true;
    }

    ALuint BufferOf(const std::shared_ptr<AudioClip>& clip) {
        auto it = buffers.find(clip->Serial());
        // A hit returns early, so expired clips are swept only when a new clip needs a buffer.
        if (it != buffers.end()) return it->second.name;
        // A clip that is gone can no longer be on a channel: its buffer goes with it.
        for (auto old = buffers.begin(); old != buffers.end();) {
            if (old->second.clip.expired()) {
                alDeleteBuffers(1, &old->second.name);
                old = buffers.erase(old);
            } else {
                ++old;
            }
        }
        Buffer buffer;
        buffer.clip = clip;
        alGenBuffers(1, &buffer.name);
        const auto& samples = clip->Samples();
        // AL copies the data here, so the buffer does not depend on the clip's memory. The size is
        // in bytes: one second of 44,100 Hz mono is 88,200. AL places only mono buffers in space;
        // stereo ones play as they are.
        alBufferData(buffer.name, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                     clip->Frequency());
        buffers.emplace(clip->Serial(), buffer);
        return buffer.name;
    }

    void Apply(ALuint source, const ChannelParams& p) {
        alSourcef(source, AL_GAIN, p.gain);
        alSourcef(source, AL_PITCH, p.pitch);
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // OpenAL is right-handed: our +Z forward is its −Z.
        alSource3f(source, AL_POSITION, p.position.x, p.position.y, -p.position.z);
        alSourcef(source, AL_REFERENCE_DISTANCE, p.minDistance);
        alSourcef(source, AL_MAX_DISTANCE, p.maxDistance);
        // A factor of 1 makes the falloff plain minimum over distance: with a minimum of 2, a
        // sound at 8 is heard at a quarter.
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    }

    static std::unique_ptr<Impl> OpenLoopback(int frequency) {
        // Loopback is an extension, so both its presence and its two entry points are checked
        // before use.
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) return nullptr;
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto render =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (open == nullptr || render == nullptr) return nullptr;
        auto impl = std::make_unique<Impl>();
        impl->device = open(nullptr);
        if (impl->device == nullptr) return nullptr;
        impl->loopback = true;
        impl->renderSamples = render;
        // Key and value pairs ended by 0. Stereo float here fixes the sample layout that Render
        // writes.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     frequency,
                                     0};
        if (!impl->MakeContext(attributes)) return nullptr;
        return impl;
    }
};

namespace {

std::string AlcErrorText(ALCenum error) {
    // Room for 0x, eight hex digits and the terminator, the longest a 32-bit code can give.
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(error));
    return text;
}

}  // namespace

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
OpenAlBackend::~OpenAlBackend() = default;

namespace {

// OpenAL Soft and the ALSA library under it print about ten lines of their own to stderr when
// there is no sound card; the game says it in one warning instead. Standard error is pointed at
// /dev/null while the device opens.
ALCdevice* OpenDefaultDeviceQuietly() {
    // Sends text already buffered to the real stderr before the switch.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only if the original was saved, as it could not be restored otherwise.
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    // Flushes while still redirected, so that text buffered during the open is dropped too.
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null >= 0) close(null);
    return device;
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
    auto impl = std::make_unique<Impl>();
    impl->device = OpenDefaultDeviceQuietly();
    if (impl->device != nullptr && impl->MakeContext(nullptr)) {
        return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
    }
    // Read before the reset, which closes the device the error belongs to.
    const ALCenum error = alcGetError(impl->device);
    impl.reset();
    // Static, so repeated opens in one process warn once.
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("No sound device could be opened (ALC error " + AlcErrorText(error) + "); sound is off");
    }
    // The rendered flag stays false on this path, so Render does nothing and Name reports the
    // backend as silent.
    auto loopback = Impl::OpenLoopback(48000);
    if (loopback == nullptr) return nullptr;
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(loopback)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int frequency) {
    auto impl = Impl::OpenLoopback(frequency);
    if (impl == nullptr) return nullptr;
    // Marks the device as drawn by the caller, which lets Render through.
    impl->rendered = true;
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

const char* OpenAlBackend::Name() const {
    if (!impl_->loopback) return "OpenAL";
    return impl_->rendered ? "OpenAL loopback" : "OpenAL loopback (silent)";
}

int OpenAlBackend::ChannelCount() const {
    return impl_->channelCount;
}

bool OpenAlBackend::IsLoopback() const {
    return impl_->loopback;
}

void OpenAlBackend::StartChannel(int channel, const std::shared_ptr<AudioClip>& clip, float offsetSeconds,
                                 const ChannelParams& params) {
    const ALuint source = impl_->sources[static_cast<size_t>(channel)];
    // AL refuses to change the buffer of a source that is playing or paused, so it is stopped
    // first.
    alSourceStop(source);
    // Attach the new buffer before replacing the entry in playing. That entry keeps the old clip
    // alive, so the sweep in BufferOf cannot try to delete a buffer this source still holds.
    alSourcei(source, AL_BUFFER, static_cast<ALint>(impl_->BufferOf(clip)));
    impl_->playing[static_cast<size_t>(channel)] = clip;
    impl_->Apply(source, params);
    // An offset at or past the end would be an AL error: start at the last frame instead.
    const float last = std::max(0.0f, clip->Length() - 1.0f / static_cast<float>(clip->Frequency()));
    // For a 2 s clip at 44,100 Hz the limit is about 1.99998 s. For an empty clip it is 0, never
    // negative, so the clamp's bounds stay in order.
    alSourcef(source, AL_SEC_OFFSET, std::clamp(offsetSeconds, 0.0f, last));
    alSourcePlay(source);
    // Played and then paused, so the source is in the AL_PAUSED state that SetPaused(false) looks
    // for.
    if (impl_->paused) alSourcePause(source);
}

void OpenAlBackend::StopChannel(int channel) {
    const ALuint source = impl_->sources[static_cast<size_t>(channel)];
    alSourceStop(source);
    // Detached before the clip is let go, since an expired clip's buffer may be deleted by the
    // next upload.
    alSourcei(source, AL_BUFFER, 0);
    impl_->playing[static_cast<size_t>(channel)].reset();
}

void OpenAlBackend::UpdateChannel(int channel, const ChannelParams& params) {
    impl_->Apply(impl_->sources[static_cast<size_t>(channel)], params);
}

void OpenAlBackend::SetPaused(bool paused) {
    impl_->paused = paused;
    for (int i = 0; i < impl_->channelCount; ++i) {
        if (impl_->playing[static_cast<size_t>(i)] == nullptr) continue;
        const ALuint source = impl_->sources[static_cast<size_t>(i)];
        // If the query fails, the source counts as stopped and is left alone.
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(source);
        // Resumes only paused sources; playing a finished one would start it again from the top.
        if (!paused && state == AL_PAUSED) alSourcePlay(source);
    }
}

void OpenAlBackend::SetListener(const ListenerPose& pose) {
    alListener3f(AL_POSITION, pose.position.x, pose.position.y, -pose.position.z);
    // Forward first, then up, as AL expects; a forward of (0, 0, 1) becomes (0, 0, -1).
    const ALfloat orientation[] = {pose.forward.x, pose.forward.y, -pose.forward.z,
                                   pose.up.x,      pose.up.y,      -pose.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlBackend::Render(float* out, int frames) {
    // The output needs two floats per frame, so 480 frames fill 960.
    if (!impl_->rendered || frames <= 0) return;
    impl_->renderSamples(impl_->device, out, frames);
}

}  // namespace vtr

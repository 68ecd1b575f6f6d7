/*
 * Moves the play heads and shares out the backend's channels on each Update: inactive sources are
 * stopped, heads advance unless paused, then sounds are ranked by their loudness at the listener.
 * Sources, listeners and one-shot owners are raw pointers the mixer does not own, so each must be
 * removed before it dies. A sound's channel number and the channelBusy_ flag describe one fact
 * from two sides and have to change together.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace vtr {
namespace {

// An empty clip counts as no sound, so it never takes a channel from one that can be heard.
bool HasSound(const std::shared_ptr<AudioClip>& clip) {
    return clip != nullptr && clip->FrameCount() > 0;
}

}  // namespace

AudioMixer& AudioMixer::Instance() {
    // Never destroyed: sources owned by static objects may outlive any static mixer.
    static AudioMixer* const instance = new AudioMixer();
    return *instance;
}

AudioMixer::AudioMixer() {
    // A starting capacity, not a limit; both lists grow past it when needed.
    sources_.reserve(256);
    candidates_.reserve(256);
}

// The old backend must still be alive here, as its busy channels are stopped first. Sounds then
// lose their channel numbers but keep their play heads, so the next AssignChannels starts them on
// the new backend where they had got to.
void AudioMixer::SetBackend(AudioBackend* backend) {
    if (backend_ != nullptr) {
        for (size_t channel = 0; channel < channelBusy_.size(); ++channel) {
            if (channelBusy_[channel]) backend_->StopChannel(static_cast<int>(channel));
        }
    }
    for (AudioSource* source : sources_) source->channel_ = -1;
    for (OneShot& shot : oneShots_) shot.channel = -1;
    backend_ = backend;
    channelBusy_.assign(backend != nullptr ? static_cast<size_t>(backend->ChannelCount()) : 0, false);
    // SetPaused passes on only changes, so a backend installed during a pause has to be told here.
    if (backend_ != nullptr) backend_->SetPaused(paused_);
}

void AudioMixer::SetMasterVolume(float volume) {
    // The comparison below uses the clamped value: asking for 1.5 when the volume is already 1
    // records nothing.
    volume = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
    if (volume == masterVolume_) return;
    masterVolume_ = volume;
    Record(nullptr, AudioEventKind::ListenerVolume, volume, nullptr);
}

void AudioMixer::SetBusVolume(AudioBus bus, float volume) {
    // Nothing is sent to the backend now; ParamsOf picks the value up at the next channel update.
    busVolumes_[static_cast<size_t>(bus)] = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
}

void AudioMixer::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Record(nullptr, AudioEventKind::ListenerPause, paused ? 1.0f : 0.0f, nullptr);
    if (backend_ != nullptr) backend_->SetPaused(paused);
}

int AudioMixer::HeardCount() const {
    return static_cast<int>(std::count(channelBusy_.begin(), channelBusy_.end(), true));
}

void AudioMixer::Add(AudioSource& source) {
    sources_.push_back(&source);
}

void AudioMixer::Remove(AudioSource& source) {
    // Channels and one-shots go before the pointer is erased, because a one-shot left behind would
    // still read its owner's pitch and position.
    ReleaseChannel(source);
    EndOneShots(source);
    std::erase(sources_, &source);
}

void AudioMixer::Add(AudioListener& listener) {
    listeners_.push_back(&listener);
}

void AudioMixer::Remove(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

// Takes the first free slot, or else the one with the lowest order: with all slots taken by orders
// 5 to 36, the sound numbered 5 is cut off and the new one becomes 37. CLIP must not be null,
// since Advance asks it for its length.
void AudioMixer::StartOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volume) {
    OneShot* slot = &oneShots_[0];
    for (OneShot& shot : oneShots_) {
        if (shot.owner == nullptr) {
            slot = &shot;
            break;
        }
        if (shot.order < slot->order) slot = &shot;
    }
    // A displaced sound must give its channel back before the slot is reused, or the new clip
    // would seem to be playing already and would only be updated.
    FreeChannel(slot->channel);
    slot->owner = &source;
    slot->clip = std::move(clip);
    slot->volume = volume;
    slot->playhead = 0.0;
    slot->order = ++oneShotOrder_;
}

void AudioMixer::EndOneShots(const AudioSource& source) {
    for (OneShot& shot : oneShots_) {
        if (shot.owner != &source) continue;
        FreeChannel(shot.channel);
        shot.owner = nullptr;
        shot.clip.reset();
    }
}

void AudioMixer::ReleaseChannel(AudioSource& source) {
    FreeChannel(source.channel_);
}

// Takes the holder's own number by reference, so that it is reset to −1 along with the busy flag.
// Calling it for a sound without a channel does nothing.
void AudioMixer::FreeChannel(int& channel) {
    if (channel < 0) return;
    if (backend_ != nullptr && static_cast<size_t>(channel) < channelBusy_.size()) {
        backend_->StopChannel(channel);
        channelBusy_[static_cast<size_t>(channel)] = false;
    }
    channel = -1;
}

void AudioMixer::Record(const AudioSource* source, AudioEventKind kind, float value, const AudioClip* clip) {
    // Returns before any names are copied, so an event costs nothing when no backend keeps it.
    if (backend_ == nullptr || !backend_->Records()) return;
    AudioEvent event;
    event.frame = Time::FrameCount();
    event.kind = kind;
    event.value = value;
    if (source != nullptr) {
        event.sourceId = source->InstanceId();
        event.sourceName = source->GetObject().Name();
    }
    if (clip != nullptr) event.clipName = clip->Name();
    backend_->Record(event);
}

void AudioMixer::Update(float seconds) {
    // A disabled source, or one on an inactive object, stops where a player would no longer hear it.
    for (AudioSource* source : sources_) {
        if (source->IsActiveAndEnabled()) continue;
        if (source->playing_) {
            // Goes through the source itself; one that is not playing may still have one-shots,
            // which are ended directly below.
            source->Stop();
        } else {
            EndOneShots(*source);
        }
    }
    // Negative time counts as 0, so heads never run backwards. Channels are assigned even during a
    // pause, and only afterwards does the backend render this time with them.
    if (!paused_) Advance(std::max(seconds, 0.0f));
    AssignChannels();
    if (backend_ != nullptr) backend_->Advance(std::max(seconds, 0.0f));
}

void AudioMixer::Advance(float seconds) {
    for (AudioSource* source : sources_) {
        if (!source->playing_ || source->paused_) continue;
        // With no clip the length is 0, so a source that does not loop finishes on its first
        // update.
        const double length = source->clip_ != nullptr ? source->clip_->Length() : 0.0;
        // Pitch scales time: 0.5 s at pitch 2 moves the head by 1 s. At 0 or below the head stands
        // still, so the clip does not end.
        source->playhead_ += static_cast<double>(seconds) * std::max(source->pitch_, 0.0f);
        if (source->playhead_ < length) continue;
        if (source->loop_) {
            // Keeps the overshoot so that loops stay in time: a 2 s clip at 2.2 s goes on at 0.2
            // s. A length of 0 is kept out because fmod by 0 gives NaN.
            source->playhead_ = length > 0.0 ? std::fmod(source->playhead_, length) : 0.0;
            continue;
        }
        source->playing_ = false;
        source->playhead_ = 0.0;
        ReleaseChannel(*source);
        Record(source, AudioEventKind::Finished, 0.0f, source->clip_.get());
    }
    for (OneShot& shot : oneShots_) {
        if (shot.owner == nullptr) continue;
        // One-shots follow their owner's pitch but not its pause, and their end records no
        // Finished event.
        shot.playhead += static_cast<double>(seconds) * std::max(shot.owner->pitch_, 0.0f);
        if (shot.playhead < shot.clip->Length()) continue;
        FreeChannel(shot.channel);
        shot.owner = nullptr;
        shot.clip.reset();
    }
}

ListenerPose AudioMixer::CurrentListener() const {
    for (const AudioListener* listener : listeners_) {
        if (!listener->IsActiveAndEnabled()) continue;
        const Node& node = listener->GetNode();
        return ListenerPose{node.Position(), node.Forward(), node.Up()};
    }
    return ListenerPose{};
}

ChannelParams AudioMixer::ParamsOf(const AudioSource& source, float volume,
                                   const ListenerPose& listener) const {
    ChannelParams params;
    const bool audible = !source.mute_ && source.pitch_ > 0.0f;
    params.gain =
        audible ? Mathf::Clamp01(source.volume_) * volume * BusVolume(source.bus_) * masterVolume_ : 0.0f;
    // Silent pitches are replaced by 1, as backends are promised a pitch above 0; the gain of 0
    // does the silencing.
    params.pitch = source.pitch_ > 0.0f ? source.pitch_ : 1.0f;
    params.loop = source.loop_;
    const Vector3 node = source.GetNode().Position();
    // A blend of 0 puts the sound at the listener, so distance has no effect; at 0.5 a source 10 m
    // away is heard from 5 m.
    params.position = listener.position + (node - listener.position) * Mathf::Clamp01(source.spatialBlend_);
    params.minDistance = source.minDistance_;
    params.maxDistance = source.maxDistance_;
    return params;
}

float AudioMixer::Loudness(const ChannelParams& params, const ListenerPose& listener) const {
    // The inverse-distance law the backend applies, so that the channels go to what is heard most.
    const float distance = Vector3::Distance(params.position, listener.position);
    // With gain 1 and distances 1 and 500, a sound 10 m away scores 0.1, and one past 500 m stays
    // at 0.002. Nearer than the minimum, the score is the gain itself.
    return params.gain * params.minDistance / Mathf::Clamp(distance, params.minDistance, params.maxDistance);
}

void AudioMixer::AssignChannels() {
    // A backend without channels (headless) gives no sound a place: nothing to rank, and nobody
    // hears where the listener stands.
    if (backend_ == nullptr || channelBusy_.empty()) return;
    const ListenerPose listener = CurrentListener();
    backend_->SetListener(listener);

    candidates_.clear();
    uint64_t order = 0;
    for (AudioSource* source : sources_) {
        // Counted for skipped sources too, so a source keeps its rank among ties when others fall
        // silent.
        ++order;
        if (!source->playing_ || source->paused_ || !HasSound(source->clip_)) {
            // A paused source gives its channel up to others and is started again from its play
            // head when it resumes.
            ReleaseChannel(*source);
            continue;
        }
        const float loudness = Loudness(ParamsOf(*source, 1.0f, listener), listener);
        if (loudness <= 0.0f) {
            ReleaseChannel(*source);
            continue;
        }
        candidates_.push_back({loudness, order, source, nullptr});
    }
    for (OneShot& shot : oneShots_) {
        if (shot.owner == nullptr) continue;
        const float loudness = Loudness(ParamsOf(*shot.owner, shot.volume, listener), listener);
        if (loudness <= 0.0f || !HasSound(shot.clip)) {
            FreeChannel(shot.channel);
            continue;
        }
        // The offset puts one-shots behind all sources in a tie: with 10 sources, the third
        // one-shot started gets 13.
        candidates_.push_back({loudness, sources_.size() + shot.order, nullptr, &shot});
    }
    // Loudest first; equal loudness keeps the order the sounds were registered in.
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        // Orders differ between candidates, so equally loud sounds do not swap channels from frame
        // to frame.
        if (a.loudness != b.loudness) return a.loudness > b.loudness;
        return a.order < b.order;
    });
    const size_t heard = std::min(candidates_.size(), channelBusy_.size());
    // The quieter ones let go before any winner starts; otherwise the search below could find no
    // free channel.
    for (size_t i = heard; i < candidates_.size(); ++i) {
        Candidate& c = candidates_[i];
        FreeChannel(c.source != nullptr ? c.source->channel_ : c.oneShot->channel);
    }
    // Can move only forward, since nothing is freed in this loop. It stays in range because busy
    // channels now belong to winners, and there are no more winners than channels.
    size_t nextFree = 0;
    for (size_t i = 0; i < heard; ++i) {
        Candidate& c = candidates_[i];
        AudioSource& owner = c.source != nullptr ? *c.source : *c.oneShot->owner;
        int& channel = c.source != nullptr ? c.source->channel_ : c.oneShot->channel;
        const ChannelParams params =
            ParamsOf(owner, c.source != nullptr ? 1.0f : c.oneShot->volume, listener);
        // A sound that already has a channel is only updated; starting it again would make it
        // jump.
        if (channel >= 0) {
            backend_->UpdateChannel(channel, params);
            continue;
        }
        while (channelBusy_[nextFree]) ++nextFree;
        channel = static_cast<int>(nextFree);
        channelBusy_[nextFree] = true;
        const auto& clip = c.source != nullptr ? c.source->clip_ : c.oneShot->clip;
        const double playhead = c.source != nullptr ? c.source->playhead_ : c.oneShot->playhead;
        // The clip starts at its current head, so a sound that went unheard for 3 s does not begin
        // again from 0.
        backend_->StartChannel(channel, clip, static_cast<float>(playhead), params);
    }
}

}  // namespace vtr

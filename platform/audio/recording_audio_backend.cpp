/*
 * Keeps audio events in arrival order in a vector of bounded size and hands out filtered copies of
 * it. Record fills the vector up to kMaxEvents and from then on only raises a counter, so both
 * EventsOf overloads search the kept events alone. Clear resets vector and counter together, after
 * which recording starts afresh.
 */
#include "platform/audio/recording_audio_backend.h"

#include "platform/audio/audio_source.h"
#include "platform/base/log.h"

namespace vtr {

const char* AudioEventKindName(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::Play:
            return "Play";
        case AudioEventKind::PlayOneShot:
            return "PlayOneShot";
        case AudioEventKind::Stop:
            return "Stop";
        case AudioEventKind::Finished:
            return "Finished";
        case AudioEventKind::Pause:
            return "Pause";
        case AudioEventKind::UnPause:
            return "UnPause";
        case AudioEventKind::Clip:
            return "Clip";
        case AudioEventKind::Volume:
            return "Volume";
        case AudioEventKind::Pitch:
            return "Pitch";
        case AudioEventKind::Mute:
            return "Mute";
        case AudioEventKind::Loop:
            return "Loop";
        case AudioEventKind::ListenerVolume:
            return "ListenerVolume";
        case AudioEventKind::ListenerPause:
            return "ListenerPause";
    }
    // Reached only by a value that matches no case above.
    return "?";
}

void RecordingAudioBackend::Record(const AudioEvent& event) {
    if (events_.size() < kMaxEvents) {
        events_.push_back(event);
        return;
    }
    // The post-increment yields the old count, so only the first dropped event logs: it takes
    // dropped_ from 0 to 1, and the next one finds 1 and stays silent.
    if (dropped_++ == 0) {
        Log::Info("Audio recording full: events after the first " + std::to_string(kMaxEvents) +
                  " are counted, not kept");
    }
}

std::vector<AudioEvent> RecordingAudioBackend::EventsOf(const AudioSource& source) const {
    std::vector<AudioEvent> result;
    for (const AudioEvent& event : events_) {
        if (event.sourceId == source.InstanceId()) result.push_back(event);
    }
    return result;
}

std::vector<AudioEvent> RecordingAudioBackend::EventsOf(AudioEventKind kind) const {
    std::vector<AudioEvent> result;
    for (const AudioEvent& event : events_) {
        if (event.kind == kind) result.push_back(event);
    }
    return result;
}

void RecordingAudioBackend::Clear() {
    events_.clear();
    // Back at zero, the counter also lets Record log its message again.
    dropped_ = 0;
}

}  // namespace vtr

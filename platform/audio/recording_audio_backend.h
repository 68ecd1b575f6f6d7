#pragma once
// The silent backend of tests: no channels, nothing heard, and a log of every
// call the game made on sources and the listener (play, stop, pause, clip, volume, pitch, mute,
// loop changes, natural ends), each with its frame number. Changes are logged only when a value
// really changes. The log keeps the first 100,000 events of a run and then counts the rest.

#include <string_view>
#include <vector>

#include "platform/audio/silent_audio_backend.h"

namespace vtr {

class AudioSource;

class RecordingAudioBackend : public SilentAudioBackend {
public:
    static constexpr size_t kMaxEvents = 100000;

    const char* Name() const override { return "recording"; }
    bool Records() const override { return true; }
    void Record(const AudioEvent& event) override;

    const std::vector<AudioEvent>& Events() const { return events_; }
    // The events of one source, in order.
    std::vector<AudioEvent> EventsOf(const AudioSource& source) const;
    // The events of one kind, in order.
    std::vector<AudioEvent> EventsOf(AudioEventKind kind) const;
    size_t DroppedCount() const { return dropped_; }
    void Clear();

private:
    std::vector<AudioEvent> events_;
    size_t dropped_ = 0;
};

}  // namespace vtr

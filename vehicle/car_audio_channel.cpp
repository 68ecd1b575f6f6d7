/*
 * Builds a child object for one sound, sets up its audio source and returns a reference to the
 * source, which lives on that child.
 */
#include "vehicle/car_audio_channel.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace vtr {

AudioSource& CreateAudioChannel(Node& car, std::string_view name, const AudioChannelSettings& settings) {
    Object& holder = CreateObject(name);
    holder.GetNode().SetParent(&car, false);
    holder.GetNode().SetLocalPosition(Vector3::zero);
    holder.GetNode().SetLocalRotation(Quaternion::Identity());
    AudioSource& source = holder.AddComponent<AudioSource>();
    source.SetLoop(settings.loop);
    source.SetVolume(settings.volume);
    source.SetPitch(settings.pitch);
    source.SetBus(settings.bus);
    // Only the full-volume distance changes; the source's own maximum is passed back unchanged.
    source.SetDistances(kCarSoundFullVolumeDistance, source.MaxDistance());
    if (settings.clip) source.SetClip(settings.clip);
    // Comes last, so playback starts with clip, volume and pitch already set.
    if (settings.playNow) source.Play();
    return source;
}

}  // namespace vtr

#pragma once
// The ear of the scene, normally on the main camera: sounds are placed relative to its node. With
// several active listeners the first one created is used; with none, the ear sits at the origin
// looking along +Z.
//
// The master volume and the pause belong to the process, not to a listener object: they survive
// scene loads (a game paused from its menu stays silent through a reload until it un-pauses).

#include "platform/core/component.h"

namespace vtr {

class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

    // Master volume 0..1 (clamped) over every source.
    static void SetVolume(float volume);
    static float Volume();
    // Pauses every source where it is; sources started while paused wait too.
    static void SetPause(bool paused);
    static bool IsPaused();
};

}  // namespace vtr

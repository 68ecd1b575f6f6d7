#pragma once
// A fade-in after every scene load: THETEXTURE drawn black over the whole screen, in front of all
// other GUI, fully opaque at the load and transparent one second later; the texture is dropped
// once FADETIME seconds have passed.

#include <memory>

#include "platform/core/component.h"

namespace vtr {

class Texture;

// The fade's alpha SECONDS after the load: 1 at the load, 0 from one second on.
float FadeAlpha(float seconds);

class ScreenFade : public Component {
public:
    std::shared_ptr<Texture> theTexture;  // a plain white pixel when the scene sets none
    float FadeTime = 3.0f;                // seconds until the texture is dropped
    float StartTime = 0.0f;               // game time of the load
    bool IsFadeDone = false;

    void Fields(FieldVisitor& f) override;
    void OnCreate() override;
    void OnSceneLoaded(int sceneIndex) override;
    void OnFrame() override;
    void OnGui() override;
};

}  // namespace vtr

/*
 * Pushes stored player settings into the window, renderer, mixer and input state, which hold the
 * values in force. The three functions are independent entry points, and those that touch the
 * window do nothing to it when none is open.
 */
#include "platform/runtime/player_settings_effects.h"

#include "platform/audio/audio_mixer.h"
#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "platform/input/input_rebinding.h"
#include "platform/input/input_state.h"
#include "platform/io/player_settings.h"
#include "platform/io/settings.h"
#include "platform/render/render_module.h"
#include "platform/render/window.h"

namespace vtr {

void ApplyPlayerSettings(const PlayerSettings& settings, Engine& engine) {
    // IsOpen comes first, so a run without a window never asks for its vsync state.
    if (Window::IsOpen() && Window::VsyncActive() != settings.vsync) Window::SetVsync(settings.vsync);
    if (RenderModule* renderer = engine.FindModule<RenderModule>())
        renderer->SetFrameRateCap(settings.frameRateCap);

    AudioMixer& mixer = AudioMixer::Instance();
    mixer.SetMasterVolume(settings.masterVolume);
    mixer.SetBusVolume(AudioBus::Music, settings.musicVolume);
    mixer.SetBusVolume(AudioBus::Effects, settings.effectsVolume);
    mixer.SetBusVolume(AudioBus::Engine, settings.engineVolume);

    AxisTuning steering;
    steering.keySensitivity = settings.keyboardSteerSensitivity;
    steering.padSensitivity = settings.padSteerSensitivity;
    steering.padDeadZone = settings.padDeadZone;
    InputState::Current().SetAxisTuning(kSteeringAxis, steering);
}

void ApplyStoredBindings() {
    InputMap map = InputModule::ProjectMap();
    // MAP is a local copy, so returning after a failed load discards it and leaves the map in
    // force as it was. Without a stored key the project's own map is set.
    if (Settings::HasKey(kBindingsKey) && !LoadBindings(map, Settings::GetString(kBindingsKey))) return;
    InputState::Current().SetMap(std::move(map));
}

void ApplyScreenSettings(const PlayerSettings& settings) {
    if (!Window::IsOpen()) return;
    if (Window::Fullscreen() != settings.fullscreen) Window::SetFullscreen(settings.fullscreen);
    // Full screen is left before the size is set, and while it is on the stored size is not
    // applied.
    if (!settings.fullscreen) Window::SetSize(settings.screenWidth, settings.screenHeight);
}

}  // namespace vtr

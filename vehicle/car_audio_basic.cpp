/*
 * Keeps an engine loop and a skid loop running from the start, both silent at first, and
 * afterwards changes only their volume and the engine's pitch. Each frame takes engine speed,
 * throttle and mean wheel slip from the engine component and the rev ceiling from the set-up. If
 * either component is gone, both sources keep their last values.
 */
#include "vehicle/car_audio_basic.h"

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/math/mathf.h"
#include "vehicle/car_audio_channel.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr {

void VtrCar_CarAudioBasic::Fields(FieldVisitor& f) {
    f("CarSetup", CarSetup);
    f("Engine", Engine);
    f("Skid", Skid);
    f("PitchLow", PitchLow);
    f("PitchHigh", PitchHigh);
    f("CarEngine", CarEngine);
}

void VtrCar_CarAudioBasic::OnStart() {
    CarSetup = GetComponent<VtrCar_Setup>();
    CarEngine = GetComponent<VtrCar_Engine>();
    const AudioChannelSettings loop{.loop = true, .volume = 0.0f, .playNow = true};
    AudioChannelSettings engine = loop;
    engine.clip = Engine;
    engine.bus = AudioBus::Engine;
    AudioChannelSettings skid = loop;
    skid.clip = Skid;
    engineSource = &CreateAudioChannel(GetNode(), "audio", engine);
    skidSource = &CreateAudioChannel(GetNode(), "audio", skid);
}

void VtrCar_CarAudioBasic::OnFrame() {
    VtrCar_Engine* carEngine = CarEngine.Get();
    const VtrCar_Setup* setup = CarSetup.Get();
    if (carEngine == nullptr || setup == nullptr) return;
    if (AudioSource* engine = engineSource.Get()) {
        const float ceiling = setup->EngineData.EngineMaxRPM;
        // Without a ceiling the note stays at its lowest pitch; the pitch never reaches 0, where
        // the audio library would play nothing.
        const float pitch = ceiling > 0.0f ? carEngine->RPM * 1.3f / ceiling : 0.0f;
        // With the default limits, 3500 of 7000 rpm gives 0.65, and the 0.5 floor holds up to
        // about 38 % of the ceiling.
        engine->SetPitch(std::fmax(Mathf::Clamp(pitch, PitchLow, PitchHigh), 0.01f));
        engine->SetVolume(carEngine->throttle * 0.6f + 0.4f);
    }
    if (AudioSource* skid = skidSource.Get()) {
        // A mean slip up to 2.5 is silent, 5 gives half volume, 7.5 and above full volume.
        skid->SetVolume(Mathf::Clamp01(carEngine->TotalSlip() * 0.2f - 0.5f));
    }
}

VTR_COMPONENT(VtrCar_CarAudioBasic);

}  // namespace vtr

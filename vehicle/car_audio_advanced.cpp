#include "vehicle/car_audio_advanced.h"

#include "platform/audio/audio_clip.h"
#include "platform/core/fields.h"

namespace vtr {

void VtrCar_CarAudioAdvanced::Fields(FieldVisitor& f) {
    f("Skid", Skid);
    f("SurfaceSound", SurfaceSound);
}

// The channels and event sounds come with the vehicle-audio work; until then the events are silent.
void VtrCar_CarAudioAdvanced::PopGear() {}
void VtrCar_CarAudioAdvanced::PopTurbo(float TurboValue) {
    (void)TurboValue;
}
bool VtrCar_CarAudioAdvanced::PopBackfire(bool IsLong) {
    (void)IsLong;
    return false;  // no backfire channel yet
}
void VtrCar_CarAudioAdvanced::HardCrashPlay() {}
void VtrCar_CarAudioAdvanced::UpdateSkidSound() {}

VTR_COMPONENT(VtrCar_CarAudioAdvanced);

}  // namespace vtr

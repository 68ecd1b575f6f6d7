/*
 * Registers the light component, names its fields for visitors and keeps each light in a shared
 * list from constructor to destructor.
 */
#include "platform/render/light.h"

#include "platform/core/fields.h"
#include "platform/render/detail/live_list.h"

VTR_ENUM(vtr::LightType, Directional, Point, Spot);

namespace vtr {

VTR_COMPONENT(Light);

Light::Light() {
    detail::LiveList<Light>::Add(this);
}
Light::~Light() {
    detail::LiveList<Light>::Remove(this);
}

void Light::Fields(FieldVisitor& f) {
    f("type", type);
    f("color", color);
    f("intensity", intensity);
    f("range", range);
    f("spotAngle", spotAngle);
    f("shadows", shadows);
}

// Disabled lights are included, as membership follows lifetime alone.
const std::vector<Light*>& Light::All() {
    return detail::LiveList<Light>::All();
}

}  // namespace vtr

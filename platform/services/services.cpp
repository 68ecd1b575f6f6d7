/*
 * Hands out the installed settings, falling back to built-in defaults without any.
 */
#include "platform/services/services.h"

namespace vtr {

const ServicesConfig& Services::Config() {
    static const ServicesConfig kDefaults;
    return installed_.config != nullptr ? *installed_.config : kDefaults;
}

}  // namespace vtr

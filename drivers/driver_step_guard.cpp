/*
 * Writes failures caught by RunGuardedDriverStep to the error log, with a trace only in the Error
 * overload.
 */
#include "drivers/driver_step_guard.h"

#include <string>

#include "platform/base/error.h"
#include "platform/base/log.h"

namespace vtr {

void LogDriverStepFailure(const Error& failure) {
    Log::Error(std::string(failure.what()) + " " + failure.Trace());
}

void LogDriverStepFailure(const std::exception& failure) {
    Log::Error(failure.what());
}

}  // namespace vtr

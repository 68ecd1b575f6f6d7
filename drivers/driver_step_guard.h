#pragma once
// The error guard of the computer drivers' physics step: a failure inside the step is logged as
// its message, one blank and (for a vtr::Error) the stack trace taken where it was thrown, and the
// rest of that step is skipped. The next step runs as usual.

#include <exception>
#include <utility>

#include "platform/base/error.h"

namespace vtr {

void LogDriverStepFailure(const Error& failure);
void LogDriverStepFailure(const std::exception& failure);

template <class Step>
void RunGuardedDriverStep(Step&& step) {
    try {
        std::forward<Step>(step)();
    } catch (const Error& failure) {
        LogDriverStepFailure(failure);
    } catch (const std::exception& failure) {
        LogDriverStepFailure(failure);
    }
}

}  // namespace vtr

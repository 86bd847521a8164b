/*
 * Guards the time scale and step lengths: a refused value leaves the current setting in place, and
 * the refusal is logged only when a log has been set.
 */
#include "platform/core/time.h"

#include <cmath>
#include <string>

#include "platform/base/log.h"

namespace platform {

void Time::SetTimeScale(float scale) {
    // Zero passes here, unlike in the two step setters. NaN compares false with everything, so
    // only the isfinite test stops it.
    if (!std::isfinite(scale) || scale < 0.0f) {
        if (log_) log_->Error("Time scale must be a finite value of 0 or more; kept " + std::to_string(timeScale_));
        return;
    }
    timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        if (log_) log_->Error("Fixed step must be positive");
        return;
    }
    fixedDeltaTime_ = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        if (log_) log_->Error("Maximum delta time must be positive");
        return;
    }
    maximumDeltaTime_ = seconds;
}

}  // namespace platform

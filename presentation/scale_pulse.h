#pragma once

#include <functional>

#include "platform/core/behaviour.h"

/// One step of a button's endless pulse: scales the owner's object from its scale now to that
/// scale times `factor` over `seconds` of real time (easeInOutSine), then runs `next`, which
/// starts the other step. Returns the step's tween id. The step ends silently with its owner.
int StartScalePulseStep(platform::Behaviour& owner, float factor, float seconds,
                        std::function<void()> next);

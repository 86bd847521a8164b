#pragma once

#include <string_view>

#include "platform/base/math.h"
#include "platform/core/script.h"
#include "platform/tween/tween.h"
#include "presentation/own_tween.h"

/// A jolt of the object's scale each time it is shown, on real time. At the end it sends
/// "tweenComplete" to its object, so a sliding panel on the same object hears of it too.
class punchtween : public platform::Script<punchtween> {
public:
    static constexpr std::string_view kTypeName = "punchtween";

    platform::LoopMode loopType = platform::LoopMode::None;

    void OnEnable() override;
    void OnDisable() override;

private:
    OwnTween punch_;
    /// The scale the jolt began at and settles back on.
    platform::Vec3 restScale_ = platform::Vec3::One();
};

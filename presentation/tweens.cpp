#include "presentation/tweens.h"

#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace {

/// The offset a panel starts at, along its own axes; nothing for a value no scene should hold.
std::optional<platform::Vec3> StartOffset(Tweenbuttons from, float distance) {
    switch (from) {
        case Tweenbuttons::inGameEndScroller:
            return platform::Vec3::Zero();
        case Tweenbuttons::slideToLeftSide:
            return platform::Vec3{-distance, 0.0f, 0.0f};
        case Tweenbuttons::slideToRightSide:
            return platform::Vec3{distance, 0.0f, 0.0f};
        case Tweenbuttons::bringToTop:
            return platform::Vec3{0.0f, distance, 0.0f};
        case Tweenbuttons::bringToDown:
            return platform::Vec3{0.0f, -distance, 0.0f};
    }
    return std::nullopt;
}

}  // namespace

void tweens::DeclareOperations(platform::OperationTable& table) {
    table.Add("tweenComplete", &tweens::tweenComplete);
}

void tweens::OnEnable() {
    platform::Transform& transform = GetTransform();
    startPos = transform.LocalPosition();
    const std::optional<platform::Vec3> offset = StartOffset(buttonTween, startpos_anim);
    if (!offset) {
        platform::Logger().Warning("tweens on " + GetGameObject().Path() + " has slide direction " +
                                   std::to_string(static_cast<int>(buttonTween)) +
                                   ", which is none of the five; it does not slide");
        return;
    }
    // In the parent's units, as the slide back is: a panel under a scaled canvas starts as far
    // out as its designer wrote.
    transform.SetLocalPosition(startPos + transform.LocalRotation() * *offset);
    slide_.Set(platform::Tweens()
                   .MoveLocal(GetGameObject(), startPos, complete_animtime)
                   .Delay(delaytime)
                   .Ease(easetype)
                   .IgnoreTimeScale()
                   .OnComplete([this] {
                       slide_.Clear();
                       tweenComplete();
                   })
                   .Owner(*this));
}

void tweens::OnDisable() {
    // A slide left running would keep moving the hidden panel, and the next OnEnable would take
    // wherever it had got to as the resting place.
    slide_.Cancel();
    GetTransform().SetLocalPosition(startPos);
    if (onchild_obj) {
        for (const auto& child : ChildObjs) platform::SetActive(child, false);
    }
}

void tweens::tweenComplete() {
    if (onchild_obj) {
        for (const auto& child : ChildObjs) platform::SetActive(child, true);
    }
    if (canDisableOnComplete) {
        GetTransform().SetLocalPosition(startPos);
        GetGameObject().SetActive(false);
    }
}

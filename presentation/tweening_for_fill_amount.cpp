#include "presentation/tweening_for_fill_amount.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace {

constexpr float kFillDelay = 0.3f;
constexpr float kFillSeconds = 0.5f;

}  // namespace

platform::Image* TweeningForFillAmount::Bar() {
    platform::Image* image = GetComponent<platform::Image>();
    if (!image && !reportedNoImage_) {
        reportedNoImage_ = true;
        platform::Logger().Error("TweeningForFillAmount on " + GetGameObject().Path() +
                                 " has no image to fill");
    }
    return image;
}

void TweeningForFillAmount::OnEnable() {
    if (tweenobj) tweenobj->GetTransform().SetPosition(platform::Vec3::Zero());
    if (const platform::Image* image = Bar()) value = image->FillAmount();
    if (!tweenobj) return;
    fill_.Set(platform::Tweens()
                  .MoveLocalX(*tweenobj, value, kFillSeconds)
                  .Delay(kFillDelay)
                  .Ease(platform::Ease::EaseInOutSine));
}

// After the tweens of the frame, so the bar shows where the carrier is now rather than a
// frame late.
void TweeningForFillAmount::LateUpdate() {
    if (!tweenobj) return;
    if (platform::Image* image = Bar()) image->SetFillAmount(tweenobj->GetTransform().Position().x);
}

void TweeningForFillAmount::OnDisable() {
    // Left running, the fill would carry the carrier off the origin again behind the hidden bar.
    fill_.Cancel();
    if (tweenobj) tweenobj->GetTransform().SetPosition(platform::Vec3::Zero());
}

#include "presentation/own_tween.h"

#include "platform/core/engine.h"
#include "platform/tween/tween.h"

bool OwnTween::IsRunning() const {
    const auto* service = platform::Engine::Current().Find<platform::TweenSystem>();
    return id_ != 0 && service && service->IsTweening(id_);
}

void OwnTween::Cancel() {
    // While the engine shuts down the tween service may be gone, or never have been made.
    if (auto* service = platform::Engine::Current().Find<platform::TweenSystem>(); service && id_) {
        service->Cancel(id_);
    }
    id_ = 0;
}

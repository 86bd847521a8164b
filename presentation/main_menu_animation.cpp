/*
 * Start takes the clip player and launches a coroutine that alternates PlayClip forwards and
 * backwards, with a real-time wait after each. The coroutine ends the first time PlayClip returns
 * false, so a missing player or clip is logged once, not every leg.
 */
#include "presentation/main_menu_animation.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {

constexpr float kLegSeconds = 3.0f;

}  // namespace

void MainMenuAnimation::Start() {
    Anim = GetComponent<platform::Animation>();
    StartCoroutine(PlayBackAndForth());
}

platform::Routine MainMenuAnimation::PlayBackAndForth() {
    for (;;) {
        if (!PlayClip(1.0f)) co_return;
        co_await platform::WaitForSecondsRealtime{kLegSeconds};
        if (!PlayClip(-1.0f)) co_return;
        co_await platform::WaitForSecondsRealtime{kLegSeconds};
    }
}

bool MainMenuAnimation::PlayClip(float speed) {
    platform::AnimationState* clip = Anim ? Anim->State(kClip) : nullptr;
    if (!clip) {
        platform::Logger().Error("MainMenuAnimation on " + GetGameObject().Path() +
                                 (Anim ? " has no clip \"" + std::string(kClip) + "\""
                                       : std::string(" has no clip player")));
        return false;
    }
    clip->speed = speed;
    // A negative speed runs the clip's time downwards, so it has to begin at the end.
    if (speed < 0.0f) clip->time = clip->Length();
    Anim->Play(kClip);
    return true;
}

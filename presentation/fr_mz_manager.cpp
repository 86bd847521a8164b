/*
 * On every enable, restarts the animations listed in kAnimations in array order; an id for which
 * RestartById returns 0 is logged as a warning, and the loop still goes on to the next.
 */
#include "presentation/fr_mz_manager.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace {

constexpr std::string_view kAnimations[] = {"rotate", "shake"};

}  // namespace

void Fr_Mz_Manager::OnEnable() {
    for (std::string_view id : kAnimations) {
        if (platform::TweenAnimation::RestartById(GetGameObject(), id) == 0) {
            platform::Logger().Warning("Fr_Mz_Manager on " + GetGameObject().Path() +
                                       " finds no tween animation \"" + std::string(id) +
                                       "\" to play");
        }
    }
}

/*
 * Start schedules the object's removal once, with `time` as the delay.
 */
#include "presentation/destroy_itt.h"

#include "platform/core/game_object.h"

void DestroyItt::Start() {
    platform::Destroy(&GetGameObject(), time);
}

/*
 * Both objects follow this component's enabled state, whatever state they were in before.
 */
#include "presentation/on_enable_disable.h"

#include "platform/core/game_object.h"

void OnEnableDisable::OnEnable() {
    platform::SetActive(TempObj, true);
    platform::SetActive(TempObj2, true);
}

void OnEnableDisable::OnDisable() {
    platform::SetActive(TempObj, false);
    platform::SetActive(TempObj2, false);
}

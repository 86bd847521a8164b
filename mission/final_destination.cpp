/*
 * Reveals the next path and retires its own object once something tagged Player enters the
 * trigger.
 */
#include "mission/final_destination.h"

#include "platform/physics/collider.h"
#include "platform/core/game_object.h"

void FinalDestination::OnTriggerEnter(platform::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    platform::SetActive(NextPath, true);
    GetGameObject().SetActive(false);
}

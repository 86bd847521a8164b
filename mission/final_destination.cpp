#include "mission/final_destination.h"

#include "platform/collider.h"
#include "platform/game_object.h"

void FinalDestination::OnTriggerEnter(platform::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    platform::SetActive(NextPath, true);
    GetGameObject().SetActive(false);
}

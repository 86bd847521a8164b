/*
 * Enables the linked box trigger when something enters, if the link resolves.
 */
#include "player/edge_climb_trigger_activate.h"

#include "platform/physics/collider.h"

void EdgeClimbTriggerActivate::OnTriggerEnter(platform::Collider&) {
    if (platform::BoxCollider* trigger = triggerToActivate.Get()) trigger->SetEnabled(true);
}

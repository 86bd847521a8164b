/*
 * Replaces the captain's whole member list on waking, or does nothing without a captain.
 */
#include "player/squad_member_setter.h"

#include "platform/kits/tactical/squad.h"

void SquadMemberSetter::Awake() {
    if (platform::SquadCaptain* leader = captain.Get()) leader->squadMembers = squadMembers;
}

#include "player/squad_member_setter.h"

#include "platform/squad.h"

void SquadMemberSetter::Awake() {
    if (platform::SquadCaptain* leader = captain.Get()) leader->squadMembers = squadMembers;
}

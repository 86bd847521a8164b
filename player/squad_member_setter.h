#pragma once

#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class SquadCaptain;
class SquadFollower;
}  // namespace platform

/// Hands a squad leader its members when the squad's object is created, so a squad put
/// together in the scene (or copied by a spawner) knows who follows whom.
class SquadMemberSetter : public platform::Script<SquadMemberSetter> {
public:
    static constexpr std::string_view kTypeName = "SquadMemberSetter";

    platform::Handle<platform::SquadCaptain> captain;
    std::vector<platform::Handle<platform::SquadFollower>> squadMembers;

    void Awake() override;
};

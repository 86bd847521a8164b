#pragma once

#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {

class SquadFollower;
class TacticalSoldier;

/// Leads a squad of tactical soldiers: the members hand their enemy to each other through the
/// captain, and out of a fight they keep to their places behind it.
class SquadCaptain : public Script<SquadCaptain> {
public:
    static constexpr std::string_view kTypeName = "SquadCaptain";

    /// Set in the scene, or by the game's squad setter.
    std::vector<Handle<SquadFollower>> squadMembers;
    /// Units between places in the formation.
    float spacing = 2.0f;

    void Update() override;

    /// Where the member at `index` stands out of a fight: rows of two behind the captain.
    Vec3 FormationPlace(int index) const;
    int IndexOf(const SquadFollower& member) const;
};

/// A member of a captain's squad.
class SquadFollower : public Script<SquadFollower> {
public:
    static constexpr std::string_view kTypeName = "SquadFollower";

    Handle<SquadCaptain> captain;

    void Awake() override;
    void Update() override;

private:
    double nextMoveTime_ = 0.0;
};

}  // namespace platform

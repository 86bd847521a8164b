#pragma once

#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class GameObject;
}

/// Sets up the alternate arena: as many enemy groups as the player chose, the player at the
/// position for that number, and companions by it.
class EnemiesGen_PPvsMode : public platform::Script<EnemiesGen_PPvsMode> {
public:
    static constexpr std::string_view kTypeName = "EnemiesGen_PPvsMode";

    /// Companions of the last arena set up; kept for the advertising side, read by nothing.
    static inline int companionCount = 0;

    static void ResetStatics() { companionCount = 0; }

    std::vector<platform::Handle<platform::GameObject>> EnimiesSpawnArray;
    /// By group count: entry n - 1 for n groups.
    std::vector<platform::Handle<platform::GameObject>> P_PosvsMod;
    std::vector<platform::Handle<platform::GameObject>> CompanionSpawnArray;
    platform::Vec3 plyrpos = platform::Vec3::Zero();
    platform::Handle<platform::GameObject> PlayervsMod;

    void Start() override;

    /// How many companions come with `groups` enemy groups; -1 for a count the arena does not
    /// offer.
    static int CompanionsFor(int groups);
};

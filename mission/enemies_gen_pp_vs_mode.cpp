/*
 * Fills the arena once at Start from the saved group count. A saved 4 switches on enemy groups 0
 * to 3, puts the player at position entry 3 and switches on companion 0.
 */
#include "mission/enemies_gen_pp_vs_mode.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/saved_keys.h"

namespace {

constexpr int kMaxGroups = 12;

// An index outside the list logs an error and gives null, while an empty entry inside it gives
// null silently, so callers check the result.
platform::GameObject* At(const std::vector<platform::Handle<platform::GameObject>>& list,
                         int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        platform::Logger().Error("EnemiesGen_PPvsMode: no entry " + std::to_string(index) +
                                 " in a list of " + std::to_string(list.size()));
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)].Get();
}

}  // namespace

int EnemiesGen_PPvsMode::CompanionsFor(int groups) {
    if (groups >= 1 && groups <= 2) return 0;
    if (groups >= 3 && groups <= 5) return 1;
    if (groups >= 6 && groups <= 8) return 2;
    if (groups >= 9 && groups <= kMaxGroups) return 3;
    return -1;
}

void EnemiesGen_PPvsMode::Start() {
    // The key is read with the loop index as its default, so an absent key switches nothing on.
    for (int i = 0; i < platform::Prefs().GetInt(keys::enemiesSpawn, i); ++i) {
        if (platform::GameObject* group = At(EnimiesSpawnArray, i)) group->SetActive(true);
    }
    const int groups = platform::Prefs().GetInt(keys::enemiesSpawn, 0);
    const int companions = CompanionsFor(groups);
    // A count outside 1 to 12 ends here: the player is not moved, and companionCount keeps its
    // earlier value. Past this line groups - 1 cannot be negative.
    if (companions < 0) return;
    if (platform::GameObject* place = At(P_PosvsMod, groups - 1); place && PlayervsMod) {
        PlayervsMod->GetTransform().SetPosition(place->GetTransform().Position());
    }
    for (int i = 0; i < companions; ++i) {
        if (platform::GameObject* companion = At(CompanionSpawnArray, i))
            companion->SetActive(true);
    }
    companionCount = companions;
}

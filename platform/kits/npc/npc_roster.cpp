/*
 * Keeps the engine's list of NPC brains as handles and answers which are alive and who the player
 * is. Live filters the list on each call, so a brain that dies needs no removal to drop out of the
 * results. The roster component builds its follower list and group move order on top of that.
 */
#include "platform/kits/npc/npc_roster.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/kits/npc/npc_brain.h"

namespace platform {

void NpcRegistry::Add(NpcBrain& brain) {
    if (std::find(brains_.begin(), brains_.end(), &brain) == brains_.end())
        brains_.emplace_back(&brain);
}

void NpcRegistry::Remove(const NpcBrain& brain) {
    // Handles that have gone empty are swept out along with the named brain.
    std::erase_if(brains_, [&](const Handle<NpcBrain>& h) { return !h || h.Get() == &brain; });
}

std::vector<NpcBrain*> NpcRegistry::Live() const {
    std::vector<NpcBrain*> out;
    out.reserve(brains_.size());
    for (const auto& h : brains_) {
        if (h && h->IsActiveAndEnabled() && h->State() != NpcState::Dead) out.push_back(h.Get());
    }
    return out;
}

GameObject* NpcRegistry::Player() {
    if (explicitPlayer_ && player_) return player_.Get();
    const long long frame = engine_.time.frameCount;
    // A failed tag search is not repeated within the same frame; a player once found is kept until
    // its handle goes empty.
    if (!player_ && lookedUpFrame_ != frame) {
        lookedUpFrame_ = frame;
        player_ = GameObject::FindWithTag("Player");
    }
    return player_.Get();
}

void NpcRoster::Awake() {
    if (playerObject) Engine::Current().Get<NpcRegistry>().SetPlayer(playerObject.Get());
}

std::vector<NpcBrain*> NpcRoster::LiveNpcs() const {
    return Engine::Current().Get<NpcRegistry>().Live();
}

std::vector<NpcBrain*> NpcRoster::FollowingNpcs() const {
    std::vector<NpcBrain*> out = LiveNpcs();
    std::erase_if(out, [](NpcBrain* b) { return !b->IsFollower(); });
    return out;
}

void NpcRoster::MoveFolowingNpcs(Vec3 position) {
    for (NpcBrain* brain : FollowingNpcs()) brain->MoveTo(position);
}

}  // namespace platform

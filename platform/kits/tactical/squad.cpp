/*
 * Spreads one enemy through a squad and keeps its idle members in formation. Each frame the
 * captain takes its own target, or else that of the first engaged member, and gives it to those
 * without one. Followers join the captain's list in Awake, and their index there decides their
 * place. They steer the agent only while their soldier is Idle, leaving it to TacticalSoldier in a
 * fight.
 */
#include "platform/kits/tactical/squad.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/navigation/navigation.h"
#include "platform/kits/tactical/tactical_ai.h"

namespace platform {
namespace {
constexpr float kFormationRepath = 0.5f;
}

void SquadCaptain::Update() {
    auto* own = GetComponent<TacticalSoldier>();
    // The first member that has an enemy gives it to the rest (the captain included).
    GameObject* enemy = own && own->State() != TacticalState::Dead ? own->Target() : nullptr;
    for (const auto& member : squadMembers) {
        if (enemy) break;
        if (!member) continue;
        auto* soldier = member->GetComponent<TacticalSoldier>();
        if (soldier && soldier->State() == TacticalState::Engage) enemy = soldier->Target();
    }
    if (!enemy) return;
    if (own && !own->Target()) own->Engage(enemy);
    for (const auto& member : squadMembers) {
        if (!member) continue;
        auto* soldier = member->GetComponent<TacticalSoldier>();
        // Dead soldiers need no check here, as Engage refuses them.
        if (soldier && !soldier->Target()) soldier->Engage(enemy);
    }
}

int SquadCaptain::IndexOf(const SquadFollower& member) const {
    for (std::size_t i = 0; i < squadMembers.size(); ++i) {
        if (squadMembers[i].Get() == &member) return static_cast<int>(i);
    }
    return -1;
}

// With spacing 2, index 0 stands 2 left and 2 back, index 1 2 right and 2 back, index 2 2 left and
// 4 back.
Vec3 SquadCaptain::FormationPlace(int index) const {
    const Transform& t = GetTransform();
    const float side = index % 2 == 0 ? -1.0f : 1.0f;
    const float row = static_cast<float>(index / 2 + 1);
    return t.Position() + t.Right() * (side * spacing) - t.Forward() * (row * spacing);
}

void SquadFollower::Awake() {
    SquadCaptain* lead = captain.Get();
    // A member already listed in the scene must not be added twice, which would shift the places
    // after it.
    if (lead && lead->IndexOf(*this) < 0) lead->squadMembers.emplace_back(this);
}

void SquadFollower::Update() {
    SquadCaptain* lead = captain.Get();
    auto* soldier = GetComponent<TacticalSoldier>();
    if (!lead || !soldier || soldier->State() != TacticalState::Idle) return;
    const double now = GameTime().time;
    if (now < nextMoveTime_) return;
    nextMoveTime_ = now + kFormationRepath;
    const int index = lead->IndexOf(*this);
    if (index < 0) return;
    if (NavMeshAgent* agent = soldier->Agent()) agent->SetDestination(lead->FormationPlace(index));
}

}  // namespace platform

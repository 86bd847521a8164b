/*
 * Tracks which markers may be targeted: each adds itself on enable and removes itself on disable,
 * and callers get a fresh list of those currently active.
 */
#include "platform/kits/combat/ai_target.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace platform {

void AiTargetRegistry::Add(AiTarget& target) {
    // Keeps a repeated enable from listing a target twice.
    if (std::find(targets_.begin(), targets_.end(), &target) == targets_.end())
        targets_.emplace_back(&target);
}

void AiTargetRegistry::Remove(const AiTarget& target) {
    // Handles that have gone empty are swept out in the same pass.
    std::erase_if(targets_, [&](const Handle<AiTarget>& h) { return !h || h.Get() == &target; });
}

std::vector<AiTarget*> AiTargetRegistry::Enabled() const {
    std::vector<AiTarget*> out;
    for (const auto& h : targets_) {
        if (h && h->IsActiveAndEnabled()) out.push_back(h.Get());
    }
    return out;
}

Vec3 AiTarget::AimPoint() const { return GetTransform().Position() + aimOffset; }

void AiTarget::OnEnable() { Engine::Current().Get<AiTargetRegistry>().Add(*this); }

void AiTarget::OnDisable() {
    // Unlike enabling, this tolerates having no registry.
    if (auto* registry = Engine::Current().Find<AiTargetRegistry>()) registry->Remove(*this);
}

}  // namespace platform

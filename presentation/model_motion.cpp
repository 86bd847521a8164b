/*
 * Each frame the animator's state name and the Damageable's death are turned into a clip choice,
 * which either restarts the renderer's clip or advances its time. The fall is picked once in
 * Start, so a dead soldier keeps the same one.
 */
#include "presentation/model_motion.h"

#include <functional>

#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/combat/damage.h"
#include "platform/kits/npc/npc_brain.h"

ModelMotion::Choice ModelMotion::ClipFor(std::string_view state, bool dead, int deathVariant) {
    if (dead || state == "Death") {
        static constexpr std::string_view kFalls[] = {"death1", "death2", "death3"};
        // The unsigned cast keeps a negative variant inside the array; 4 gives 4 % 3 = 1, so
        // death2.
        return {kFalls[static_cast<unsigned>(deathVariant) % 3u], 1.0f, false};
    }
    if (state == "Walk") return {"walk1", 1.0f, true};
    // Sharing Walk's clip lets a change of pace keep clipTime: a 0.1 s frame then adds 0.17 s
    // instead of 0.1 s.
    if (state == "Run") return {"walk1", 1.7f, true};
    if (state == "Shoot") return {"shoot_rifle", 1.0f, true};
    if (state == "Crouch") return {"cstand1", 1.0f, true};
    if (state == "CrouchWalk") return {"cwalk1", 1.0f, true};
    return {"stand1", 1.0f, true};
}

void ModelMotion::Start() {
    // Soldiers of one squad fall in different ways, the same way each run.
    deathVariant_ = static_cast<int>(std::hash<std::string>{}(GetGameObject().Name()) % 3u);
}

void ModelMotion::LateUpdate() {
    platform::KeyframeRenderer* look = body.Get();
    if (!look) return;
    platform::GameObject& soldier = GetGameObject();
    const platform::Animator* animator = nullptr;
    if (const auto* brain = soldier.GetComponent<platform::NpcBrain>()) animator = brain->animator.Get();
    // The soldier's own animator serves only when there is no brain or the brain's handle is
    // empty.
    if (!animator) animator = soldier.GetComponent<platform::Animator>();
    const platform::Damageable* damage = platform::FindDamageable(soldier);
    const bool dead = damage && damage->IsDead();
    const std::string state = animator ? animator->GetCurrentState().name : std::string();
    const Choice choice = ClipFor(state, dead, deathVariant_);
    const float dt = platform::Engine::Current().time.deltaTime;
    if (look->clip != choice.clip) {
        look->clip = choice.clip;
        look->clipTime = 0.0f;
    } else {
        look->clipTime += dt * choice.speed;
    }
    look->loop = choice.loop;
}

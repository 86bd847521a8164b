/*
 * Sets a body's heading once a frame, either from the look axis or, while `climbing` is set,
 * towards the ladder.
 */
#include "platform/kits/weapon_rig/body_turner.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/kits/combat/combat_hooks.h"

namespace platform {

void BodyTurner::Update() {
    Time& time = GameTime();
    // The pointer keeps moving over a pause menu; the paused body must not follow it.
    if (time.Paused()) return;
    Transform& body = GetTransform();
    if (climbing) {
        const Vec3 facing{ladderForward.x, 0.0f, ladderForward.z};
        // A ladder direction with no horizontal part gives no heading, so the body keeps its
        // rotation.
        if (facing.SqrMagnitude() < 1e-8f) return;
        body.SetRotation(Quat::RotateTowards(body.Rotation(), Quat::LookRotation(facing),
                                             climbTurnSpeed * time.deltaTime));
        return;
    }
    const std::string& look = CurrentKitRules().input.rigTurn;
    if (look.empty()) return;
    // Not scaled by deltaTime: an axis value of 2 at sensitivity 3 turns 6 degrees, however long
    // the frame.
    const float turn = Engine::Current().Get<Input>().GetAxisRaw(look) * sensitivity;
    if (turn != 0.0f) body.Rotate({0.0f, turn, 0.0f}, true);
}

}  // namespace platform

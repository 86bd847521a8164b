/*
 * Copies the target's x into this object's position, keeping its own y and z.
 */
#include "player/plyr_follow_cam.h"

#include "platform/core/game_object.h"

void PlyrFollowCam::LateUpdate() {
    const platform::GameObject* followed = target.Get();
    // With no target the object stays put.
    if (!followed) return;
    platform::Transform& self = GetTransform();
    platform::Vec3 position = self.Position();
    position.x = followed->GetTransform().Position().x;
    self.SetPosition(position);
}

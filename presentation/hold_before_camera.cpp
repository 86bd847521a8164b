/*
 * Rebuilds the object's place from the main camera each frame, so only the yaw carries over; with
 * no camera it neither moves nor turns.
 */
#include "presentation/hold_before_camera.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/view/camera.h"

void HoldBeforeCamera::LateUpdate() {
    const platform::Camera* camera = platform::Camera::Main();
    if (!camera) return;
    const platform::Transform& eye = camera->GetGameObject().GetTransform();
    platform::Vec3 ahead = eye.Forward();
    ahead.y = 0.0f;
    // Looking straight down leaves no heading once y is dropped, so world +z stands in for a
    // near-zero vector.
    ahead = ahead.SqrMagnitude() > 1e-6f ? ahead.Normalized() : platform::Vec3{0.0f, 0.0f, 1.0f};
    yaw_ += turnSpeed * platform::Engine::Current().time.unscaledDeltaTime;
    platform::Transform& self = GetGameObject().GetTransform();
    platform::Vec3 at = eye.Position() + ahead * distance;
    at.y = ground;
    if (inSight) at = eye.Position() + eye.Forward() * distance + eye.Right() * sightRight + eye.Up() * sightUp;
    self.SetPosition(at);
    self.SetRotation(platform::Quat::Euler(0.0f, yaw_, 0.0f));
}

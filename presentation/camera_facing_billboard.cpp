/*
 * Each LateUpdate realigns the label with the camera, while Start schedules one delayed float
 * upwards.
 */
#include "presentation/camera_facing_billboard.h"

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace {

constexpr float kFloatDelay = 0.3f;
constexpr float kFloatHeight = 2.0f;
constexpr float kFloatSeconds = 2.0f;

}  // namespace

void CameraFacingBillboard::DeclareOperations(platform::OperationTable& table) {
    // Start invokes the method by this string, so the two must match.
    table.Add("DoTweening", &CameraFacingBillboard::DoTweening);
}

void CameraFacingBillboard::Awake() {
    m_Camera = platform::Camera::Main();
}

void CameraFacingBillboard::Start() {
    if (Tweening) Invoke("DoTweening", kFloatDelay);
}

void CameraFacingBillboard::LateUpdate() {
    if (!m_Camera) return;
    const platform::Transform& view = m_Camera->GetTransform();
    platform::Transform& self = GetTransform();
    // Aims along the camera's forward, not at its position, so labels anywhere on screen stay
    // parallel to one another.
    self.LookAt(self.Position() + view.Forward(), view.Up());
}

void CameraFacingBillboard::DoTweening() {
    platform::Tweens()
        .Move(GetGameObject(), GetTransform().Up() * kFloatHeight, kFloatSeconds)
        .Relative()
        .Ease(platform::Ease::EaseOutExpo)
        .IgnoreTimeScale();
}

/*
 * Update runs the clock that picks the target, and LateUpdate then places the camera, so a switch
 * takes effect in the same frame. Heading and height ease from the camera's present transform,
 * while the horizontal distance is applied in full each frame.
 */
#include "presentation/smooth_follow_main_menu.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/base/math.h"

namespace {

/// What a sum of float frame times may fall short of a whole number of seconds by; far below
/// a frame, so a switch never slips to the frame after.
constexpr float kFrameSumSlack = 1e-4f;

}  // namespace

void SmoothFollowMainMenu::DeclareOperations(platform::OperationTable& table) {
    table.Add("switchTarget", &SmoothFollowMainMenu::switchTarget);
}

void SmoothFollowMainMenu::switchTarget() {
    if (target.empty()) return;
    // Only slot 0 changes, so the camera turns to it at once only while targetIndex is 0.
    target[0] = extraTarget;
}

void SmoothFollowMainMenu::Update() {
    switchTime += platform::GameTime().deltaTime;
    if (switchTime + kFrameSumSlack < targetSwitchTime) return;
    switchTime = 0.0f;
    ++targetIndex;
    // An empty list also ends at index 0, which the range check in LateUpdate rejects.
    if (targetIndex >= static_cast<int>(target.size())) targetIndex = 0;
}

void SmoothFollowMainMenu::LateUpdate() {
    if (targetIndex < 0 || targetIndex >= static_cast<int>(target.size())) return;
    const platform::GameObject* followed = target[static_cast<std::size_t>(targetIndex)].Get();
    if (!followed) return;

    const float dt = platform::GameTime().deltaTime;
    const platform::Transform& shown = followed->GetTransform();
    platform::Transform& self = GetTransform();
    const platform::Vec3 at = shown.Position();
    const float wantedHeading = shown.EulerAngles().y;
    const float wantedHeight = at.y + height;

    // The angle eases the shorter way round, from 350 to 10 through 0; a 0.02 second frame covers
    // 3 × 0.02 = 6% of the gap.
    const float heading =
        platform::mathf::LerpAngle(self.EulerAngles().y, wantedHeading, rotationDamping * dt);
    const float currentHeight =
        platform::mathf::Lerp(self.Position().y, wantedHeight, heightDamping * dt);

    platform::Vec3 position =
        at - platform::Quat::Euler(0.0f, heading, 0.0f) * platform::Vec3::Forward() * distance;
    position.y = currentHeight;
    self.SetPosition(position);
    self.LookAt(at);
}

#pragma once

#include <string_view>

#include "platform/base/math.h"

namespace platform {
class GameObject;
}

/// The pickups and hazards the game scenes place around the player.
namespace content {

/// A first-aid box on the ground at `at` (its base), tagged "Usable" for the player's use ray.
platform::GameObject* HealthPickupItem(std::string_view name, platform::GameObject* parent,
                                       platform::Vec3 at);

/// Turns an enemy soldier into a suicide bomber: the charge's trigger under it, its fuse
/// sound, and the "SuicidePlay" animation its brain plays when the charge is armed.
platform::GameObject* BomberCharge(platform::GameObject* soldier);

/// The automatic-fire toggle on a settings panel: its green ("on") and red ("off") looks, each
/// a button that switches to the other.
platform::GameObject* AutoShootingToggle(platform::GameObject* panel);

/// The edge-climb trigger along the top of a tower whose roof is at `top`, `side` wide, and the
/// zone at the tower's foot on the `towards` side that switches it on.
void EdgeClimb(platform::GameObject* parent, platform::Vec3 top, float side,
               platform::Vec3 towards);

}  // namespace content

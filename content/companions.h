#pragma once

#include <string_view>

class GameManager;

namespace platform {
class GameObject;
}

namespace content {

/// The companion dog of the game scene `scene` and its level controller: which dog each story
/// level has, the enemies the dog hunts, and the dog's buttons on the gameplay display.
void Companions(std::string_view scene, GameManager& manager, platform::GameObject* world);

}  // namespace content

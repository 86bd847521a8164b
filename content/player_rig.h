#pragma once

class GameManager;

namespace platform {
class GameObject;
}

namespace content {

/// The first-person soldier of a game scene: the player with its body, camera, weapons and
/// display canvas, the "NPC Manager", and the player's buttons on the in-game canvas's
/// `gameplay` group. Fills the mission controller's player fields.
void PlayerRig(GameManager& manager, platform::GameObject* gameplay);

}  // namespace content

#pragma once

class GameManager;

namespace platform {
class GameObject;
}

namespace content {

/// The weapon-selection overlay of a game scene: the shop panel and the row of weapon buttons
/// that hands the chosen gun to the player. Its button to open it sits on `gameplay`.
void WeaponShop(GameManager& manager, platform::GameObject* gameplay);

}  // namespace content

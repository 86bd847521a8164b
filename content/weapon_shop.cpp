#include "content/weapon_shop.h"

#include "mission/game_manager.h"

namespace content {

void WeaponShop(GameManager&, platform::GameObject*) {}

}  // namespace content

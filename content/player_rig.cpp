#include "content/player_rig.h"

#include "mission/game_manager.h"

namespace content {

void PlayerRig(GameManager&, platform::GameObject*) {}

}  // namespace content

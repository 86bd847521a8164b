#include "content/career_map.h"

#include "mission/game_manager.h"

namespace content {

void CareerMap(GameManager&, platform::GameObject*) {}

}  // namespace content

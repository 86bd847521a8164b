#include "content/companions.h"

#include "mission/game_manager.h"

namespace content {

void Companions(std::string_view, GameManager&, platform::GameObject*) {}

}  // namespace content

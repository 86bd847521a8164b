#include "content/story_missions.h"

#include "mission/game_manager.h"

namespace content {

void StoryMissions(std::string_view, GameManager&, platform::GameObject*) {}

}  // namespace content

#include "content/lobby_panels.h"

#include "frontend/main_menu_script.h"

namespace content {

void RewardPanel(platform::GameObject*, MainMenuScript&) {}

}  // namespace content

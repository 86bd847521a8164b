#pragma once

class GameManager;

namespace platform {
class GameObject;
}

namespace content {

/// The heads-up mini-map in the top right corner of the `gameplay` group, centred on the
/// mission controller's player, which `PlayerRig` has made by then.
void MiniMapPanel(GameManager& manager, platform::GameObject* gameplay);

}  // namespace content

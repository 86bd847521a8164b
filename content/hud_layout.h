#pragma once

#include "platform/core/game_object.h"

namespace content {

/// Where the in-game display's pieces sit on a phone held sideways (canvas units of 1280 x 720):
/// the move stick bottom left, fire and the action buttons bottom right within the right thumb's
/// reach, the readouts along the top, the crosshair left to the player's aim. Only rectangles
/// and the readouts' shadow colour: what the pieces do is wired where they are made.
void LayOutHud(platform::GameObject* uiCanvas, platform::GameObject* playerCanvas);

}  // namespace content

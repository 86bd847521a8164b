#pragma once

#include "platform/core/game_object.h"

namespace content {

/// Lays out every lobby screen under `canvas` by hand in the menus' one theme: their places,
/// framed looks and the words their buttons read. Runs after LayOutLobby, whose places it keeps.
void LayOutLobbyScreens(platform::GameObject* canvas);

}  // namespace content

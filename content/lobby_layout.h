#pragma once

#include "platform/core/game_object.h"

namespace content {

/// Where the lobby's screens put their pieces where the automatic column would not do: the
/// coin count in the top corner, and the level screen's chapters down the left with the
/// chosen chapter's 24 levels in a grid of six by four beside them.
void LayOutLobby(platform::GameObject* canvas);

}  // namespace content

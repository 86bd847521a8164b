#pragma once

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace content {

/// The splash's part of the menus' loop, kept on into the lobby.
void SplashMusic();

/// The lobby's sound beside the game's sound player on `soundObject`: the screens' clicks,
/// coins, purchases and claims, and the menus' loop held low under each loading screen of
/// `scene`'s screens.
void LobbySound(platform::Scene& scene, platform::GameObject* soundObject);

}  // namespace content

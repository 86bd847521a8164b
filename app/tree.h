#pragma once

#include <ostream>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace app {

/// One line per object: path, active flag, tag, layer and component types.
void PrintObject(std::ostream& out, const platform::GameObject& object);
void PrintTree(std::ostream& out, const platform::Scene& scene);
/// The active scene, then the objects kept across loads (when there are any).
void PrintLoadedTree(std::ostream& out, platform::SceneManager& scenes);

/// An object by path in the active scene, else among the objects kept across loads.
platform::GameObject* FindByPath(platform::SceneManager& scenes, std::string_view path);

}  // namespace app

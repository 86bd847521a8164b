#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace platform {
struct WidgetBinding;
}

namespace app {

/// One line per object: path, active flag, tag, layer and component types; under it one line
/// per widget binding (see BindingLine), a held control's press and release followed to what
/// their buttons run, and whether a panel blocks touches.
void PrintObject(std::ostream& out, const platform::GameObject& object);
void PrintTree(std::ostream& out, const platform::Scene& scene);
/// The active scene, then the objects kept across loads (when there are any).
void PrintLoadedTree(std::ostream& out, platform::SceneManager& scenes);

/// What a widget binding calls, the way a reader looks for a rule:
/// `on click -> /GameManager @GameManager.OnMainMenu()`, with `!! why` after a binding that
/// would not run.
std::string BindingLine(const platform::WidgetBinding& binding);
/// Every binding in the scene that would not run, one line each: the widget's path and type,
/// then its BindingLine.
std::vector<std::string> BrokenBindings(const platform::Scene& scene);

/// An object by path in the active scene, else among the objects kept across loads.
platform::GameObject* FindByPath(platform::SceneManager& scenes, std::string_view path);

}  // namespace app

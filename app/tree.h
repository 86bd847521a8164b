#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/session.h"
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

/// A behaviour class and the shipped scenes (build-list names, in build order) that place it.
struct ClassUse {
    std::string name;
    /// Empty for a class a scene places that content::BehaviourClasses() lacks.
    std::string header;
    std::vector<std::string> scenes;
};

/// Every class of content::BehaviourClasses(), in its order, with the scenes that place it,
/// then any class a scene places that the list lacks. Each scene of the build list is built in
/// a fresh session as `soldier tree SCENE` builds it, once per game mode (career, story,
/// survival); a scene that places a class in some modes only is written with them:
/// "Harbour (story)". An object counts inactive or not; one kept across loads counts for the
/// scene that made it, not for every later one. Like every Session, each resets the process-wide
/// values (the mode flags included) as it starts.
std::vector<ClassUse> ClassesInUse(const SessionOptions& options);
/// A count of the classes in use and a Markdown table of them, one row per class.
void PrintClasses(std::ostream& out, const std::vector<ClassUse>& uses);

}  // namespace app

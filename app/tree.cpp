#include "app/tree.h"

namespace app {
namespace {

void PrintRecursive(std::ostream& out, const platform::GameObject& object) {
    PrintObject(out, object);
    for (const auto& child : object.Children()) PrintRecursive(out, *child);
}

}  // namespace

void PrintObject(std::ostream& out, const platform::GameObject& object) {
    out << object.Path() << "  active=" << (object.ActiveSelf() ? "true" : "false");
    if (object.ActiveSelf() && !object.ActiveInHierarchy()) out << " (parent inactive)";
    out << "  tag=" << object.Tag() << "  layer=" << object.Layer() << "  [";
    bool first = true;
    for (const auto& component : object.Components()) {
        out << (first ? "" : ", ") << component->TypeName();
        if (!component->Enabled()) out << " (disabled)";
        first = false;
    }
    out << "]\n";
}

void PrintTree(std::ostream& out, const platform::Scene& scene) {
    out << "scene \"" << scene.Name() << "\" (build index " << scene.BuildIndex() << ")\n";
    for (const auto& root : scene.Roots()) PrintRecursive(out, *root);
}

void PrintLoadedTree(std::ostream& out, platform::SceneManager& scenes) {
    PrintTree(out, scenes.ActiveScene());
    if (!scenes.PersistentScene().Roots().empty()) {
        out << "kept across loads:\n";
        for (const auto& root : scenes.PersistentScene().Roots()) PrintRecursive(out, *root);
    }
}

platform::GameObject* FindByPath(platform::SceneManager& scenes, std::string_view path) {
    if (platform::GameObject* found = scenes.ActiveScene().FindPath(path)) return found;
    return scenes.PersistentScene().FindPath(path);
}

}  // namespace app

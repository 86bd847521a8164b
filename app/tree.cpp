#include "app/tree.h"

#include <sstream>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/ui/ui.h"
#include "platform/view/keyframe_renderer.h"

namespace app {
namespace {

// The argument as a scenario's `call` would write it, so a line can be copied into one.
std::string ArgumentText(const platform::WidgetBinding& binding) {
    const platform::Arg& arg = binding.binding->argument;
    if (const float* f = std::get_if<float>(&arg)) {
        std::ostringstream text;
        text << *f;
        // Shown as a float even when whole, since the kind decides what the operation gets.
        if (text.str().find_first_of(".e") == std::string::npos) text << ".0";
        return text.str();
    }
    if (arg.index() != 0) return platform::ArgText(arg);
    if (binding.passed == platform::ArgKind::None) return "";
    return "the " + std::string(platform::ArgKindName(binding.passed)) + " value";
}

// A held control's press and release, each followed to what its button runs, so the control
// reads in one step like a button; the part's own path says what a scenario clicks for it.
void PrintHold(std::ostream& out, const platform::HoldButton& hold) {
    const std::pair<std::string_view, const platform::Handle<platform::Button>*> parts[] = {
        {"press", &hold.press}, {"release", &hold.release}};
    for (const auto& [event, part] : parts) {
        const platform::Button* button = part->Get();
        if (!button) {
            out << "    on " << event << " -> (no button)\n";
            continue;
        }
        const std::string via = "  via " + button->GetGameObject().Path();
        bool shown = false;
        for (platform::WidgetBinding binding : platform::BindingsOf(button->GetGameObject())) {
            if (binding.widget != button) continue;
            binding.event = event;
            out << "    " << BindingLine(binding) << via << "\n";
            shown = true;
        }
        if (!shown) out << "    on " << event << " -> (nothing bound)" << via << "\n";
    }
}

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
    for (const platform::WidgetBinding& binding : platform::BindingsOf(object)) {
        out << "    " << BindingLine(binding) << "\n";
    }
    if (const auto* hold = object.GetComponent<platform::HoldButton>()) PrintHold(out, *hold);
    if (const auto* panel = object.GetComponent<platform::Panel>())
        out << "    " << (panel->blocksTouches ? "blocks touches" : "lets touches through") << "\n";
    if (const auto* look = object.GetComponent<platform::KeyframeRenderer>(); look && !look->art.empty())
        out << "    art " << look->art << "\n";
}

std::string BindingLine(const platform::WidgetBinding& binding) {
    const platform::UiBinding& b = *binding.binding;
    const platform::GameObject* target = b.target.Get();
    std::string line = "on " + std::string(binding.event) + " -> " +
                       (target ? target->Path() : std::string("(no target)")) + " @" +
                       b.typeName + "." + b.operation + "(" + ArgumentText(binding) + ")";
    const std::string problem = platform::BindingProblem(binding);
    if (!problem.empty()) line += "  !! " + problem;
    return line;
}

std::vector<std::string> BrokenBindings(const platform::Scene& scene) {
    std::vector<std::string> broken;
    const auto walk = [&](const platform::GameObject& object, auto& self) -> void {
        for (const platform::WidgetBinding& binding : platform::BindingsOf(object)) {
            const std::string problem = platform::BindingProblem(binding);
            if (!problem.empty()) {
                broken.push_back(object.Path() + " " + std::string(binding.widget->TypeName()) +
                                 " " + BindingLine(binding));
            }
        }
        for (const auto& child : object.Children()) self(*child, self);
    };
    for (const auto& root : scene.Roots()) walk(*root, walk);
    return broken;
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

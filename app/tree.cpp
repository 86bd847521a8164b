/*
 * Turns live scenes into text: a dump of the object tree, a line for each widget binding, a list
 * of the bindings that would not run, and a table of which scenes place which behaviour class. The
 * tree printers walk depth first into PrintObject, which passes its bindings to BindingLine;
 * BrokenBindings uses the same line, so a binding reads alike in both. ClassesInUse instead builds
 * the scenes itself, one session per scene and mode, and writes the process-wide mode flags as it
 * goes; PrintClasses formats its result.
 */
#include "app/tree.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>
#include <variant>

#include "content/behaviour_classes.h"
#include "content/scenes.h"
#include "platform/ui/ui.h"
#include "platform/view/keyframe_renderer.h"
#include "state/level_manegs.h"

namespace app {
namespace {

// The argument as a scenario's `call` would write it, so a line can be copied into one.
std::string ArgumentText(const platform::WidgetBinding& binding) {
    const platform::Arg& arg = binding.binding->argument;
    if (const float* f = std::get_if<float>(&arg)) {
        // A value of 2 streams as "2" and leaves as "2.0"; 0.5 already has its point, and 1e+06
        // its exponent, so both stay as they are.
        std::ostringstream text;
        text << *f;
        // Shown as a float even when whole, since the kind decides what the operation gets.
        if (text.str().find_first_of(".e") == std::string::npos) text << ".0";
        return text.str();
    }
    // The variant's first alternative stands for no stored argument; the text then depends on
    // whether the widget passes a value of its own when it fires.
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
        // A missing button still gets a line, so the gap shows in the dump, and the rest of the
        // loop can use the pointer freely.
        if (!button) {
            out << "    on " << event << " -> (no button)\n";
            continue;
        }
        const std::string via = "  via " + button->GetGameObject().Path();
        bool shown = false;
        // Taken by value, since the event is overwritten below before the line is made.
        for (platform::WidgetBinding binding : platform::BindingsOf(button->GetGameObject())) {
            // BindingsOf covers the whole object, so bindings that belong to another widget beside
            // this button are passed over.
            if (binding.widget != button) continue;
            // BindingLine prints whatever event the binding carries; replacing it makes the line
            // read "on press" or "on release" instead of the button's own event.
            binding.event = event;
            out << "    " << BindingLine(binding) << via << "\n";
            shown = true;
        }
        if (!shown) out << "    on " << event << " -> (nothing bound)" << via << "\n";
    }
}

// A parent is printed before its children, and the lines are not indented by depth: the full path
// on each one tells where the object sits.
void PrintRecursive(std::ostream& out, const platform::GameObject& object) {
    PrintObject(out, object);
    for (const auto& child : object.Children()) PrintRecursive(out, *child);
}

}  // namespace

void PrintObject(std::ostream& out, const platform::GameObject& object) {
    out << object.Path() << "  active=" << (object.ActiveSelf() ? "true" : "false");
    // The object's own flag is on but an ancestor's is off, so "active=true" alone would mislead.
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
    // The binding pointer must be set: it is followed without a test, unlike the target, which may
    // be null and then reads "(no target)".
    const platform::UiBinding& b = *binding.binding;
    const platform::GameObject* target = b.target.Get();
    std::string line = "on " + std::string(binding.event) + " -> " +
                       (target ? target->Path() : std::string("(no target)")) + " @" +
                       b.typeName + "." + b.operation + "(" + ArgumentText(binding) + ")";
    // An empty problem means the binding would run; BrokenBindings applies the same test, so what
    // it lists is what carries the "!!" mark here.
    const std::string problem = platform::BindingProblem(binding);
    if (!problem.empty()) line += "  !! " + problem;
    return line;
}

std::vector<std::string> BrokenBindings(const platform::Scene& scene) {
    std::vector<std::string> broken;
    // The lambda is handed itself as `self` because it cannot name itself while being defined; the
    // written-out `void` return type is what lets it call itself before its body is complete.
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
    // The heading is left out along with the objects when nothing is kept.
    if (!scenes.PersistentScene().Roots().empty()) {
        out << "kept across loads:\n";
        for (const auto& root : scenes.PersistentScene().Roots()) PrintRecursive(out, *root);
    }
}

platform::GameObject* FindByPath(platform::SceneManager& scenes, std::string_view path) {
    // The active scene wins when both hold the same path.
    if (platform::GameObject* found = scenes.ActiveScene().FindPath(path)) return found;
    return scenes.PersistentScene().FindPath(path);
}

std::vector<ClassUse> ClassesInUse(const SessionOptions& options) {
    // The mode flags as the level and story screens set them before a game scene loads; a
    // scene may place more in one mode than another (the dogs come only with story missions).
    struct Mode {
        const char* name;
        bool story;
        bool survival;
    };
    static constexpr std::array<Mode, 3> kModes = {
        {{"career", false, false}, {"story", true, false}, {"survival", true, true}}};
    // Class -> scene (in build order) -> the modes it is placed in.
    using Modes = std::vector<std::string>;
    // The scenes sit in a vector, not a map, to keep build order; std::less<> lets the lookup
    // below take a string_view without building a string.
    std::map<std::string, std::vector<std::pair<std::string, Modes>>, std::less<>> placed;
    const auto walk = [&](const platform::GameObject& object, const std::string& scene,
                          const char* mode, auto& self) -> void {
        for (const auto& component : object.Components()) {
            auto& scenes = placed[std::string(component->TypeName())];
            // Looking at the last entry is enough to avoid duplicates, because the loops below
            // finish one scene, and within it one mode, before starting the next. Three objects of
            // a class in one scene under career leave one entry with the single mode "career".
            if (scenes.empty() || scenes.back().first != scene) scenes.push_back({scene, {}});
            Modes& modes = scenes.back().second;
            if (modes.empty() || modes.back() != mode) modes.push_back(mode);
        }
        for (const auto& child : object.Children()) self(*child, scene, mode, self);
    };
    const int count = static_cast<int>(content::BuildList().size());
    for (int index = 0; index < count; ++index) {
        for (const Mode& mode : kModes) {
            // A fresh session each time, so nothing an earlier scene made is still about; the
            // splash it opens on may keep objects, which belong to the splash alone.
            app::Session game(options);
            platform::SceneManager& scenes = game.Engine().scenes;
            // Set after the session is made, since its start resets these flags, and before
            // LoadScene, so that the scene is built under them.
            LevelManegs::StoryMode = mode.story;
            LevelManegs::SurvivalMode = mode.survival;
            std::set<std::string> keptBefore;
            // A fresh session already has scene 0 open, so that one is not loaded again; its set
            // stays empty and its kept objects count as its own.
            if (index > 0) {
                for (const auto& root : scenes.PersistentScene().Roots())
                    keptBefore.insert(root->Path());
                scenes.LoadScene(index);
                // Carries out the requested load now, so the walk below sees the new scene as the
                // active one.
                scenes.ApplyPendingSwitch();
            }
            const std::string name = scenes.NameOf(index);
            for (const auto& root : scenes.ActiveScene().Roots())
                walk(*root, name, mode.name, walk);
            for (const auto& root : scenes.PersistentScene().Roots()) {
                if (!keptBefore.contains(root->Path())) walk(*root, name, mode.name, walk);
            }
        }
    }
    // A scene named alone places the class in every mode; otherwise the modes follow it.
    const auto scenesOf = [&](std::string_view type) {
        std::vector<std::string> scenes;
        const auto found = placed.find(type);
        if (found == placed.end()) return scenes;
        for (const auto& [scene, modes] : found->second) {
            std::string entry = scene;
            // Modes {"career", "story"}, two of three, give "NAME (career, story)"; with all three
            // the bare name stands.
            if (modes.size() < kModes.size()) {
                entry += " (";
                for (std::size_t i = 0; i < modes.size(); ++i) entry += (i ? ", " : "") + modes[i];
                entry += ")";
            }
            scenes.push_back(std::move(entry));
        }
        // Taking the class out leaves in `placed` just those not yet reported, which the last loop
        // relies on; asking for the same name again would give an empty list.
        placed.erase(found);
        return scenes;
    };
    std::vector<ClassUse> uses;
    // A listed class that no scene places still gets its entry, with an empty scene list.
    for (const content::BehaviourClass& known : content::BehaviourClasses()) {
        uses.push_back({std::string(known.name), std::string(known.header), scenesOf(known.name)});
    }
    // What remains is missing from the list and comes out in name order, the map's own. Each pass
    // ends up erasing the entry it reads, which is what ends the loop.
    while (!placed.empty()) {
        const std::string name = placed.begin()->first;
        uses.push_back({name, "", scenesOf(name)});
    }
    return uses;
}

void PrintClasses(std::ostream& out, const std::vector<ClassUse>& uses) {
    // An empty scene list is what counts as unused: with 50 entries, 8 of them empty, the line
    // says 42 placed and 8 in none.
    const auto unused = std::count_if(uses.begin(), uses.end(),
                                      [](const ClassUse& use) { return use.scenes.empty(); });
    out << uses.size() << " behaviour classes, " << uses.size() - unused
        << " placed in a shipped scene, " << unused << " in none.\n\n";
    out << "| Class | Declared in | Shipped scenes that place it |\n|---|---|---|\n";
    for (const ClassUse& use : uses) {
        out << "| `" << use.name << "` | "
            << (use.header.empty() ? std::string("not in content/behaviour_classes.cpp")
                                   : "`" + use.header + "`")
            << " | ";
        for (std::size_t i = 0; i < use.scenes.size(); ++i) out << (i ? ", " : "") << use.scenes[i];
        out << (use.scenes.empty() ? "none" : "") << " |\n";
    }
}

}  // namespace app

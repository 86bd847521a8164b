// What the engine once told from an object's name is now marked by the content that builds
// the object. Every shipped screen is checked against the naming the scenes were built to: each
// container named "...Panel" blocks touches and nothing else does, each control with a
// "PointerDown" and a "PointerUp" button is held through exactly those two, and each emitter
// looks as the words in its name used to make it look.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "app/shipped_screens.h"
#include "app/tree.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"
#include "platform/view/particles.h"

namespace {

using platform::Button;
using platform::GameObject;

bool NamedAsPanel(const GameObject& object) {
    const std::string_view name = object.Name();
    return !platform::IsWidget(object) && name.size() > 5 && name.ends_with("Panel");
}

Button* PartButton(const GameObject& object, std::string_view part) {
    const GameObject* child = object.FindChild(part);
    return child ? child->GetComponent<Button>() : nullptr;
}

platform::ParticleLook LookNamed(std::string_view name) {
    using platform::ParticleLook;
    const auto has = [&](std::string_view word) {
        return name.find(word) != std::string_view::npos;
    };
    if (has("Muzzle") || has("Flash")) return ParticleLook::Flash;
    if (has("Explosion") || has("Blast") || has("Fire")) return ParticleLook::Fire;
    if (has("Blood")) return ParticleLook::Blood;
    if (has("Spark") || has("Hit") || has("Impact")) return ParticleLook::Sparks;
    if (has("Smoke") || has("Dead") || has("Dust")) return ParticleLook::Smoke;
    if (has("Debris")) return ParticleLook::Debris;
    return ParticleLook::Plain;
}

// A round's impact takes the look of what it struck (dust, chips, sparks or blood), whatever
// its emitter is called; every other emitter looks as its name says.
bool LooksAsNamed(std::string_view name, platform::ParticleLook look) {
    using platform::ParticleLook;
    if (LookNamed(name) == ParticleLook::Sparks)
        return look == ParticleLook::Sparks || look == ParticleLook::Dust || look == ParticleLook::Chips ||
               look == ParticleLook::Blood;
    return look == LookNamed(name);
}

// What differs on one object, or nothing.
std::string Mismatch(const GameObject& object) {
    std::string found;
    if (NamedAsPanel(object) != platform::BlocksTouches(object))
        found += NamedAsPanel(object) ? " is named a panel but blocks no touches"
                                      : " blocks touches but is not named a panel";
    Button* down = PartButton(object, "PointerDown");
    Button* up = PartButton(object, "PointerUp");
    const auto* hold = object.GetComponent<platform::HoldButton>();
    if (down && up) {
        if (!hold || hold->press.Get() != down || hold->release.Get() != up)
            found += " has PointerDown and PointerUp buttons but is not held through them";
    } else if (hold) {
        found += " is held but has no PointerDown and PointerUp buttons";
    }
    if (const auto* emitter = object.GetComponent<platform::ParticleSystem>();
        emitter && !LooksAsNamed(object.Name(), emitter->look))
        found += " is an emitter that no longer looks as its name said";
    return found.empty() ? found : object.Path() + found + "\n";
}

// Checks every object of the screens; counts the windows, held controls and emitters seen,
// so that a walk that found none fails rather than passing on nothing.
struct MarkCheck {
    int panels = 0;
    int holds = 0;
    int emitters = 0;

    void operator()(platform::SceneManager& scenes, const std::string& lines) {
        std::string mismatches;
        const auto walk = [&](const GameObject& object, auto& self) -> void {
            mismatches += Mismatch(object);
            panels += platform::BlocksTouches(object) ? 1 : 0;
            holds += object.GetComponent<platform::HoldButton>() ? 1 : 0;
            emitters += object.GetComponent<platform::ParticleSystem>() ? 1 : 0;
            for (const auto& child : object.Children()) self(*child, self);
        };
        for (const platform::Scene* scene : {&scenes.ActiveScene(), &scenes.PersistentScene()})
            for (const auto& root : scene->Roots()) walk(*root, walk);
        EXPECT_EQ(mismatches, "") << lines;
    }
};

TEST(OnceNamedRoles, EveryShippedScreenMarksWhatItsNamesUsedToSay) {
    MarkCheck check;
    app::test::ForEachSceneInEveryMode(std::ref(check));
    EXPECT_GT(check.panels, 0);
    EXPECT_GT(check.holds, 0);
    EXPECT_GT(check.emitters, 0);
}

TEST(OnceNamedRoles, EveryStoryMissionMarksWhatItsNamesUsedToSay) {
    MarkCheck check;
    app::test::ForEachStoryMission(std::ref(check));
    EXPECT_GT(check.panels, 0);
    EXPECT_GT(check.holds, 0);
    EXPECT_GT(check.emitters, 0);
}

// `soldier tree` follows a held control to what its press and release run in one step, with
// the part a scenario clicks for each, says which windows block touches and what art an
// object was given. What is under an object's first line, by path; the first line's
// components are other tests' business.
TEST(OnceNamedRoles, TheTreeShowsHeldControlsAndPanels) {
    app::SessionOptions options;
    options.manualClock = true;
    app::Session session(options);
    const std::string fire = "/UiCanvas/Gameplay/TouchControls/FireBtn";
    const std::pair<std::string, std::string> cases[] = {
        {fire, "    on press -> /Player @InputControl.fireDown()  via " + fire + "/PointerDown\n"
               "    on release -> /Player @InputControl.fireUp()  via " + fire + "/PointerUp\n"},
        {fire + "/PointerDown", "    on click -> /Player @InputControl.fireDown()\n"},
        {"/Panels/PausedPanel", "    blocks touches\n"},
        {"/Panels", ""},  // a canvas holding the windows, no window itself
        {"/World/Scenery/Palm 1/Art", "    art Palm\n"},  // the art the content gave it
    };
    app::test::Bring(session, "mode career 0\nload DesertOutpost",
                     [&](platform::SceneManager& scenes, const std::string&) {
                         for (const auto& [path, below] : cases) {
                             const GameObject* object = scenes.ActiveScene().FindPath(path);
                             ASSERT_NE(object, nullptr) << path;
                             std::ostringstream out;
                             app::PrintObject(out, *object);
                             const std::string printed = out.str();
                             EXPECT_EQ(printed.substr(printed.find('\n') + 1), below) << printed;
                         }
                     });
}

}  // namespace

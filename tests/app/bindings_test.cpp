// Every button, slider and drop-down of the shipped scenes calls something that is there: a
// binding with a misspelt type or operation is a dead control nobody sees until a player taps
// it, so the scenes are checked in every game mode and story mission by the same rule a press
// uses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/session.h"
#include "app/shipped_screens.h"
#include "app/tree.h"
#include "platform/core/game_object.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Every binding of the screen and of the objects kept across loads.
void ExpectBindingsResolve(platform::SceneManager& scenes, const std::string& lines) {
    EXPECT_EQ(Joined(app::BrokenBindings(scenes.ActiveScene())), "") << lines;
    EXPECT_EQ(Joined(app::BrokenBindings(scenes.PersistentScene())), "") << lines;
}

TEST(Bindings, EveryShippedBindingResolvesInEveryMode) {
    app::test::ForEachSceneInEveryMode(ExpectBindingsResolve);
}

TEST(Bindings, EveryStoryMissionsBindingsResolveInItsScene) {
    app::test::ForEachStoryMission(ExpectBindingsResolve);
}

class Receiver : public platform::Script<Receiver> {
public:
    static constexpr std::string_view kTypeName = "Receiver";
    static void DeclareOperations(platform::OperationTable& table) {
        table.Add("OnMainMenu", &Receiver::OnMainMenu);
        table.Add("SetLevel", &Receiver::SetLevel);
        table.Add("SetVolume", &Receiver::SetVolume);
    }
    void OnMainMenu() {}
    void SetLevel(int) {}
    void SetVolume(float) {}
};

// A scene with one binding of each fault beside bindings that are fine: only the faulty ones
// are reported, each with the widget that holds it.
TEST(Bindings, AFaultyBindingIsReportedWithItsWidget) {
    app::SessionOptions options;
    options.manualClock = true;
    app::Session session(options);
    platform::GameObject* target = platform::GameObject::Create("Target");
    target->AddComponent<Receiver>();
    platform::GameObject* panel = platform::GameObject::Create("Panel");
    const auto button = [&](std::string_view name, platform::GameObject* to, std::string_view type,
                            std::string_view operation, platform::Arg argument = {}) {
        platform::GameObject* object = platform::GameObject::Create(name, panel);
        object->AddComponent<platform::Button>()->AddClick(to, type, operation,
                                                           std::move(argument));
    };
    button("Back", target, "Receiver", "OnMainMenu");
    button("Level3", target, "Receiver", "SetLevel", 3);
    button("Loud", target, "Receiver", "SetVolume", 1);  // a whole number is a fine float
    button("Misspelt", target, "Receiver", "OnMainMneu");
    button("WrongType", target, "Reciever", "OnMainMenu");
    button("NoTarget", nullptr, "Receiver", "OnMainMenu");
    button("ExtraArgument", target, "Receiver", "OnMainMenu", 2);
    platform::GameObject* sliders = platform::GameObject::Create("Sliders", panel);
    auto* volume = sliders->AddComponent<platform::Slider>();
    volume->AddChange(target, "Receiver", "SetVolume");
    volume->AddChange(target, "Receiver", "SetLevel");  // a slider hands over a float
    platform::GameObject* levels = platform::GameObject::Create("Levels", panel);
    levels->AddComponent<platform::Dropdown>()->AddChange(target, "Receiver", "SetLevel");

    // Long lines are split into adjacent literals on purpose.
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    const std::vector<std::string> expected = {
        "/Panel/Misspelt Button on click -> /Target @Receiver.OnMainMneu()  !! names an "
        "operation Receiver does not have",
        "/Panel/WrongType Button on click -> /Target @Reciever.OnMainMenu()  !! finds no "
        "Reciever on /Target",
        "/Panel/NoTarget Button on click -> (no target) @Receiver.OnMainMenu()  !! has no "
        "target: it is unset or gone",
        "/Panel/ExtraArgument Button on click -> /Target @Receiver.OnMainMenu(2)  !! calls "
        "Receiver.OnMainMenu, which takes no argument, with int",
        "/Panel/Sliders Slider on value change -> /Target @Receiver.SetLevel(the float value)  "
        "!! calls Receiver.SetLevel, which takes int, with float",
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    EXPECT_EQ(Joined(app::BrokenBindings(session.Engine().scenes.ActiveScene())),
              Joined(expected));

    // The tree shows the same line under each widget, fine or not.
    std::ostringstream tree;
    app::PrintTree(tree, session.Engine().scenes.ActiveScene());
    EXPECT_NE(tree.str().find("/Panel/Level3  active=true  tag=Untagged  layer=0  [Button]\n"
                              "    on click -> /Target @Receiver.SetLevel(3)\n"),
              std::string::npos)
        << tree.str();
    EXPECT_NE(tree.str().find("    on value change -> /Target @Receiver.SetVolume(the float value)\n"),
              std::string::npos);
    EXPECT_NE(tree.str().find("    on click -> /Target @Receiver.OnMainMneu()  !! names an"),
              std::string::npos);
}

}  // namespace

// Every button, slider and drop-down of the shipped scenes calls something that is there: a
// binding with a misspelt type or operation is a dead control nobody sees until a player taps
// it, so the scenes are checked in every game mode by the same rule a press uses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/scenario.h"
#include "app/session.h"
#include "app/tree.h"
#include "content/scenes.h"
#include "frontend/level_selection_script.h"
#include "frontend/main_menu_script.h"
#include "platform/core/game_object.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Runs the lines (a mode and a load), two frames so that what the scripts make at start is
// there too, and checks every binding of the scene and of the objects kept across loads.
void ExpectBindingsResolveAfter(app::Session& session, const std::string& lines) {
    std::ostringstream out, err;
    app::ScenarioRunner runner(session, out, err);
    ASSERT_TRUE(runner.RunText(lines + "\nframes 2\n", "bindings.scn")) << err.str();
    platform::SceneManager& scenes = session.Engine().scenes;
    EXPECT_EQ(Joined(app::BrokenBindings(scenes.ActiveScene())), "") << lines;
    EXPECT_EQ(Joined(app::BrokenBindings(scenes.PersistentScene())), "") << lines;
}

TEST(Bindings, EveryShippedBindingResolvesInEveryMode) {
    const char* modes[] = {"mode career 0", "mode story 0", "mode survival"};
    for (const char* mode : modes) {
        app::SessionOptions options;
        options.manualClock = true;
        app::Session session(options);
        for (int index = 0; index < session.Engine().scenes.SceneCount(); ++index) {
            ExpectBindingsResolveAfter(session, std::string(mode) + "\nload " + std::to_string(index));
        }
    }
}

// A story mission builds what only it has (its dog and the dog's buttons), so each one is
// checked in the scene the lobby's story screen plays it in.
TEST(Bindings, EveryStoryMissionsBindingsResolveInItsScene) {
    app::SessionOptions options;
    options.manualClock = true;
    app::Session session(options);
    platform::SceneManager& scenes = session.Engine().scenes;
    ASSERT_TRUE(scenes.LoadScene(std::string(content::kLobby)));
    scenes.ApplyPendingSwitch();
    std::vector<std::string> missionScenes;
    for (const auto& root : scenes.ActiveScene().Roots()) {
        if (const auto* menu = root->GetComponent<MainMenuScript>()) {
            for (int mission = 0;; ++mission) {
                const auto scene = LevelSelectionScript::SceneOfMission(*menu, mission);
                if (!scene) break;
                missionScenes.push_back(*scene);
            }
        }
    }
    ASSERT_EQ(missionScenes.size(), 15u);
    for (std::size_t mission = 0; mission < missionScenes.size(); ++mission) {
        ExpectBindingsResolveAfter(session, "mode story " + std::to_string(mission) + "\nload " +
                                       missionScenes[mission]);
    }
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

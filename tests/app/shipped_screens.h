#pragma once

// Brings up every screen the game ships, for the tests that check a rule over all of them.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/session.h"
#include "content/scenes.h"
#include "frontend/level_selection_script.h"
#include "frontend/main_menu_script.h"
#include "platform/core/scene.h"

namespace app::test {

/// What a check is handed: the scenes as a screen left them after two frames (so what the
/// scripts make at start is there too), and the scenario lines that brought the screen up.
using ScreenCheck = std::function<void(platform::SceneManager& scenes, const std::string& lines)>;

/// Runs the lines and two frames in `session`, then the check.
inline void Bring(app::Session& session, const std::string& lines, const ScreenCheck& check) {
    std::ostringstream out, err;
    app::ScenarioRunner runner(session, out, err);
    ASSERT_TRUE(runner.RunText(lines + "\nframes 2\n", "screens.scn")) << err.str();
    check(session.Engine().scenes, lines);
}

/// Every scene of the game in every game mode.
inline void ForEachSceneInEveryMode(const ScreenCheck& check) {
    for (const char* mode : {"mode career 0", "mode story 0", "mode survival"}) {
        app::SessionOptions options;
        options.manualClock = true;
        app::Session session(options);
        for (int index = 0; index < session.Engine().scenes.SceneCount(); ++index)
            Bring(session, std::string(mode) + "\nload " + std::to_string(index), check);
    }
}

/// Each story mission in the scene the lobby's story screen plays it in: a mission builds what
/// only it has (its dog and the dog's buttons).
inline void ForEachStoryMission(const ScreenCheck& check) {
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
        Bring(session, "mode story " + std::to_string(mission) + "\nload " + missionScenes[mission],
              check);
    }
}

}  // namespace app::test

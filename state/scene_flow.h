#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {
class GameObject;
}

/// The scene names and build indices that several screens share, the waits before a load and
/// the one loading routine every screen uses.
namespace scene_flow {

inline constexpr int kSplashIndex = 0;
inline constexpr int kLobbyIndex = 1;
inline constexpr std::string_view kLobbyScene = "LobbyScene";

// Waits before a load, in seconds.
inline constexpr float kSplashDelay = 2.0f;          // scaled, delayed call "LoadMainMenu"
inline constexpr float kLevelScreenDelay = 12.0f;    // scaled, delayed call "LoadingDelay"
inline constexpr float kStoryDelay = 3.0f;           // scaled, delayed call "LoadingDelay2"
inline constexpr float kSurvivalDelay = 3.0f;        // scaled, delayed call "LoadingDelay3"
inline constexpr float kMissionButtonWait = 6.0f;    // real time, inside the button's routine
inline constexpr float kPanelFade = 1.0f;            // in-game panel manager's fade and call

/// The build index the "next" button of a won career level loads, from the level index after
/// it was raised by 1: chapters 0 ... 3 sit at indices 2 ... 5, chapters 4 ... 6 reuse 2 ... 4,
/// and everything from 168 on plays at index 2. A negative index (never produced by the game)
/// counts as chapter 0.
int CareerBuildIndex(int nextLevelIndex);

/// Scene names screens ask for that the shipped build list does not hold, because the screen
/// they mean lives inside the lobby here: while no scene of the name is in the build list, they
/// lead to the lobby opened on its career level screen.
inline constexpr std::string_view kLevelScreenNames[] = {"Levelselection", "LevelSelection"};

/// The build index a scene name a screen asks for leads to: the scene of that name, or the lobby
/// standing in for a name of kLevelScreenNames. Nothing for a name that leads nowhere.
std::optional<int> Destination(std::string_view sceneName);

/// Switches to where `sceneName` leads at the end of this frame; for a level screen name, the
/// lobby opens on its level screen. False, with an error line and the current scene staying, when
/// it leads nowhere: the caller then puts its loading panel away.
bool LoadScene(std::string_view sceneName);

/// The scene-loading routine: starts the asynchronous load of where the scene name leads (as
/// LoadScene), then waits one frame at a time until the load reports done. A name that leads
/// nowhere is logged and the routine ends with the current scene still there; a screen asks
/// Destination as well, so that its loading panel does not stay up for a load that cannot happen.
platform::Routine SceneLoading(std::string sceneName);
platform::Routine SceneLoading(int buildIndex);

/// Whether a screen's loading panel is up. Once a screen has started to leave (a load asked
/// for, or its wait under way), the panel covers it; the buttons under it that start a load,
/// choose what loads or spend coins do nothing then, so that a second quick press cannot
/// start a second load.
bool LoadUnderWay(const platform::Handle<platform::GameObject>& loadingPanel);

}  // namespace scene_flow

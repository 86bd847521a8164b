#pragma once

#include <string>
#include <string_view>

#include "platform/core/routine.h"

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

/// The scene-loading routine: starts the asynchronous load of the scene, then waits one frame
/// at a time until the load reports done. An unknown scene is logged and the routine ends with
/// the current scene still there.
platform::Routine SceneLoading(std::string sceneName);
platform::Routine SceneLoading(int buildIndex);

}  // namespace scene_flow

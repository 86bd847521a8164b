/*
 * Turns scene names and career level indices into build indices and starts the loads. Name lookups
 * try LobbyStandingIn first, so Destination and both name-based loaders agree on when the lobby
 * replaces a level screen. In that case the loaders also raise LevelManegs::OnLevelSelection,
 * while Destination only answers and changes no state.
 */
#include "state/scene_flow.h"

#include <array>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/level_manegs.h"

namespace scene_flow {
namespace {

// Build index by career chapter (level index / 24); chapters 7 and 8 and beyond play at 2.
constexpr std::array<int, 7> kChapterBuildIndex = {2, 3, 4, 5, 2, 3, 4};

bool IsLevelScreenName(std::string_view sceneName) {
    for (std::string_view name : kLevelScreenNames) {
        if (name == sceneName) return true;
    }
    return false;
}

/// The lobby's build index when `sceneName` is a level screen name that the lobby stands in
/// for: no scene of that name in the build list, and a lobby there.
std::optional<int> LobbyStandingIn(std::string_view sceneName) {
    const platform::SceneManager& scenes = platform::Scenes();
    // A real scene of that name wins over the lobby.
    if (!IsLevelScreenName(sceneName) || scenes.BuildIndexOf(sceneName) >= 0) return std::nullopt;
    const int lobby = scenes.BuildIndexOf(kLobbyScene);
    if (lobby < 0) return std::nullopt;
    return lobby;
}

}  // namespace

int CareerBuildIndex(int nextLevelIndex) {
    // Level 24 gives chapter 1 and build index 3, 167 gives chapter 6 and 4, and 168 gives chapter
    // 7, past the table, so 2. Without the clamp, -24 would give chapter -1 and read before the
    // array.
    const int chapter = nextLevelIndex < 0 ? 0 : nextLevelIndex / 24;
    if (chapter >= static_cast<int>(kChapterBuildIndex.size())) return 2;
    return kChapterBuildIndex[static_cast<std::size_t>(chapter)];
}

std::optional<int> Destination(std::string_view sceneName) {
    if (const std::optional<int> lobby = LobbyStandingIn(sceneName)) return lobby;
    const int index = platform::Scenes().BuildIndexOf(sceneName);
    if (index < 0) return std::nullopt;
    return index;
}

bool LoadScene(std::string_view sceneName) {
    const std::optional<int> lobby = LobbyStandingIn(sceneName);
    if (!lobby) return platform::Scenes().LoadScene(sceneName);
    if (!platform::Scenes().LoadScene(*lobby)) return false;
    // Set only once the load is accepted, so a failed one leaves no request for a later lobby
    // start.
    LevelManegs::OnLevelSelection = true;
    return true;
}

platform::Routine SceneLoading(std::string sceneName) {
    std::shared_ptr<platform::AsyncOperation> load;
    if (const std::optional<int> lobby = LobbyStandingIn(sceneName)) {
        load = platform::Scenes().LoadSceneAsync(*lobby);
        // A null operation leaves the flag alone and skips the wait below, which ends the routine
        // at once.
        if (load) LevelManegs::OnLevelSelection = true;
    } else {
        load = platform::Scenes().LoadSceneAsync(sceneName);
    }
    while (load && !load->IsDone()) co_await platform::NextFrame{};
}

platform::Routine SceneLoading(int buildIndex) {
    auto load = platform::Scenes().LoadSceneAsync(buildIndex);
    while (load && !load->IsDone()) co_await platform::NextFrame{};
}

bool LoadUnderWay(const platform::Handle<platform::GameObject>& loadingPanel) {
    return loadingPanel && loadingPanel->ActiveInHierarchy();
}

}  // namespace scene_flow

#include "state/scene_flow.h"

#include <array>

#include "platform/core/engine.h"

namespace scene_flow {
namespace {

// Build index by career chapter (level index / 24); chapters 7 and 8 and beyond play at 2.
constexpr std::array<int, 7> kChapterBuildIndex = {2, 3, 4, 5, 2, 3, 4};

}  // namespace

int CareerBuildIndex(int nextLevelIndex) {
    const int chapter = nextLevelIndex < 0 ? 0 : nextLevelIndex / 24;
    if (chapter >= static_cast<int>(kChapterBuildIndex.size())) return 2;
    return kChapterBuildIndex[static_cast<std::size_t>(chapter)];
}

platform::Routine SceneLoading(std::string sceneName) {
    auto load = platform::Scenes().LoadSceneAsync(sceneName);
    while (load && !load->IsDone()) co_await platform::NextFrame{};
}

platform::Routine SceneLoading(int buildIndex) {
    auto load = platform::Scenes().LoadSceneAsync(buildIndex);
    while (load && !load->IsDone()) co_await platform::NextFrame{};
}

}  // namespace scene_flow

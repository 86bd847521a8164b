#include "frontend/level_selection_script.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "frontend/main_menu_script.h"
#include "platform/core/engine.h"
#include "platform/store/prefs_store.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"
#include "state/scene_flow.h"

using platform::GameObject;
using platform::Handle;
using platform::SetActive;

namespace {

/// The lobby's scene field each story mission plays in, by mission index.
using SceneField = std::string MainMenuScript::*;
constexpr std::array<SceneField, 15> kMissionScene = {
    &MainMenuScript::Mission4, &MainMenuScript::Mission6, &MainMenuScript::Mission5,
    &MainMenuScript::Mission4, &MainMenuScript::Mission6, &MainMenuScript::Mission3,
    &MainMenuScript::Mission5, &MainMenuScript::Mission6, &MainMenuScript::Mission6,
    &MainMenuScript::Mission3, &MainMenuScript::Mission3, &MainMenuScript::Mission6,
    &MainMenuScript::Mission4, &MainMenuScript::Mission3, &MainMenuScript::Mission5,
};

/// Scroll positions for story progress 0 ... 14: the newest open mission comes into view.
constexpr std::array<float, 15> kScrollPosition = {
    0.0f,  0.0f,  0.0f,  0.08f, 0.14f, 0.2f,  0.3f,  0.4f,
    0.48f, 0.55f, 0.63f, 0.7f,  0.78f, 0.85f, 0.92f,
};

constexpr std::string_view kLock = "lock";
constexpr std::string_view kHover = "ImagMissionsHover";

void SetChildActive(const Handle<platform::Button>& button, std::string_view child, bool active) {
    if (!button) return;
    if (GameObject* found = button->GetGameObject().FindChild(child)) found->SetActive(active);
}

}  // namespace

void LevelSelectionScript::DeclareOperations(platform::OperationTable& table) {
    table.Add("SelectLevel", &LevelSelectionScript::SelectLevel);
    table.Add("PlayInStoryMode", &LevelSelectionScript::PlayInStoryMode);
    table.Add("PlayInSurvivalMode", &LevelSelectionScript::PlayInSurvivalMode);
    table.Add("unlockCampaignLevels", &LevelSelectionScript::unlockCampaignLevels);
    table.Add("LoadingDelay2", &LevelSelectionScript::LoadingDelay2);
    table.Add("LoadingDelay3", &LevelSelectionScript::LoadingDelay3);
    table.Add("SceneLoading", &LevelSelectionScript::SceneLoading);
}

int LevelSelectionScript::StoredProgress() const {
    return platform::Prefs().GetInt(keys::ObjectiveHandler, 0);
}

void LevelSelectionScript::Awake() {
    // The lobby may be entered from a paused game; the play delays count game time.
    platform::GameTime().SetTimeScale(1.0f);
    unlockCampaignLevels();
}

void LevelSelectionScript::OnEnable() {
    platform::GameTime().SetTimeScale(1.0f);
    const int progress = StoredProgress();
    if (MissionScroller)
        MissionScroller->SetHorizontalNormalizedPosition(ScrollPositionFor(progress));
    // With every mission won the progress points past the last button; the newest mission
    // that exists is selected instead, so play replays it rather than loading nothing.
    const int last = static_cast<int>(MissionslevelsHolder.size()) - 1;
    SelectLevel(std::max(0, std::min(progress, last)));
}

void LevelSelectionScript::OnDisable() {
    // Leaving the screen (its back button) before the wait is over gives the load up; the screen
    // must not open under the loading panel of a load that never came.
    CancelInvoke("LoadingDelay2");
    CancelInvoke("LoadingDelay3");
    GiveUpLoading();
}

void LevelSelectionScript::Start() {
    // Hides the play button the first selection showed: on the first visit it waits for a tap.
    SetActive(CampaignPlayBtn, false);
}

void LevelSelectionScript::unlockCampaignLevels() {
    const int count = static_cast<int>(MissionslevelsHolder.size());
    const int open = std::min(StoredProgress(), count - 1);
    for (int i = 0; i <= open; ++i) {
        const auto& button = MissionslevelsHolder[static_cast<std::size_t>(i)];
        if (!button) continue;
        button->interactable = true;
        SetChildActive(button, kLock, false);
    }
}

float LevelSelectionScript::ScrollPositionFor(int progress) {
    const int row = std::clamp(progress, 0, static_cast<int>(kScrollPosition.size()) - 1);
    return kScrollPosition[static_cast<std::size_t>(row)];
}

std::optional<std::string> LevelSelectionScript::SceneOfMission(const MainMenuScript& menu,
                                                                int index) {
    if (index < 0 || index >= static_cast<int>(kMissionScene.size())) return std::nullopt;
    return menu.*kMissionScene[static_cast<std::size_t>(index)];
}

void LevelSelectionScript::SelectLevel(int index) {
    // Under the loading panel the mission is chosen already; it must not change under the load.
    if (scene_flow::LoadUnderWay(Loading)) return;
    LevelManegs::Levelindex = index;
    for (std::size_t i = 0; i < MissionslevelsHolder.size(); ++i) {
        SetChildActive(MissionslevelsHolder[i], kHover, static_cast<int>(i) == index);
    }
    SetActive(CampaignPlayBtn, true);
}

void LevelSelectionScript::PlayInStoryMode() {
    if (scene_flow::LoadUnderWay(Loading)) return;
    LevelManegs::StoryMode = true;
    LevelManegs::SurvivalMode = false;
    SetActive(Fog, true);
    SetActive(Loading, true);
    Invoke("LoadingDelay2", scene_flow::kStoryDelay);
}

void LevelSelectionScript::PlayInSurvivalMode() {
    if (scene_flow::LoadUnderWay(Loading)) return;
    LevelManegs::StoryMode = true;
    LevelManegs::SurvivalMode = true;
    SetActive(Fog, true);
    SetActive(Loading, true);
    Invoke("LoadingDelay3", scene_flow::kSurvivalDelay);
}

void LevelSelectionScript::LoadingDelay2() {
    const MainMenuScript* menu = MainMenuScript::instance.Get();
    if (!menu) {
        platform::Logger().Error("LevelSelectionScript: no lobby controller to name the scene");
        GiveUpLoading();
        return;
    }
    const int index = LevelManegs::Levelindex;
    std::optional<std::string> scene = SceneOfMission(*menu, index);
    if (!scene) {
        platform::Logger().Warning("LevelSelectionScript: no story mission " +
                                   std::to_string(index) + ", nothing loaded");
        GiveUpLoading();
        return;
    }
    StartLoading(std::move(*scene));
}

void LevelSelectionScript::StartLoading(std::string scene) {
    const bool leads = scene_flow::Destination(scene).has_value();
    StartCoroutine("SceneLoading", std::move(scene));
    if (!leads) GiveUpLoading();
}

void LevelSelectionScript::GiveUpLoading() {
    SetActive(Fog, false);
    SetActive(Loading, false);
}

void LevelSelectionScript::LoadingDelay3() {
    LevelManegs::Levelindex = kSurvivalLevel;
    const MainMenuScript* menu = MainMenuScript::instance.Get();
    if (!menu) {
        platform::Logger().Error("LevelSelectionScript: no lobby controller to name the scene");
        GiveUpLoading();
        return;
    }
    StartLoading(menu->Mission5);
}

platform::Routine LevelSelectionScript::SceneLoading(std::string i) {
    return scene_flow::SceneLoading(std::move(i));
}

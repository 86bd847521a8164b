#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/script.h"
#include "platform/ui/ui.h"

class MainMenuScript;

/// The story and survival screen. Its play buttons set the mode flags (`LevelManegs::StoryMode`,
/// `LevelManegs::SurvivalMode`) for the next game scene.
class LevelSelectionScript : public platform::Script<LevelSelectionScript> {
public:
    static constexpr std::string_view kTypeName = "LevelSelectionScript";
    static void DeclareOperations(platform::OperationTable& table);

    /// The arena always plays this level index.
    static constexpr int kSurvivalLevel = 8;

    /// The story mission buttons in mission order (0 ... 14). Each has the children "lock"
    /// (shown while the mission is locked) and "ImagMissionsHover" (the selection highlight).
    std::vector<platform::Handle<platform::Button>> MissionslevelsHolder;
    platform::Handle<platform::ScrollRect> MissionScroller;
    /// The play button of the selected mission.
    platform::Handle<platform::GameObject> CampaignPlayBtn;
    platform::Handle<platform::GameObject> Fog;
    platform::Handle<platform::GameObject> Loading;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // The panel's controls.
    void SelectLevel(int index);
    void PlayInStoryMode();
    void PlayInSurvivalMode();

    /// Opens missions 0 ... "ObjectiveHandler"; never locks one.
    void unlockCampaignLevels();
    /// Delayed calls of the two play buttons: the story mission's scene, the arena's scene.
    void LoadingDelay2();
    void LoadingDelay3();
    platform::Routine SceneLoading(std::string i);

    /// Where the mission list is scrolled for a story progress value (0 left, 1 right).
    static float ScrollPositionFor(int progress);
    /// The scene name of story mission `index` as the lobby holds it, or nothing for an index
    /// that is no mission.
    static std::optional<std::string> SceneOfMission(const MainMenuScript& menu, int index);

private:
    int StoredProgress() const;
    /// Starts loading `scene`, or puts the loading panel away when it leads nowhere.
    void StartLoading(std::string scene);
    void GiveUpLoading();
};

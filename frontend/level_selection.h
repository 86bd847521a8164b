#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

namespace platform {
class AdsFacade;
struct VideoCompleteArgs;
}  // namespace platform

/// The career level screen: seven chapters of 24 levels, opened by progress, by the days
/// passed since the screen was first set up and by a rewarded video; a chosen level is played
/// in the scene of its chapter.
class LevelSelection : public platform::Script<LevelSelection> {
public:
    static constexpr std::string_view kTypeName = "LevelSelection";
    static void DeclareOperations(platform::OperationTable& table);

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<LevelSelection> instance;
    /// First set-up moment and last check moment of the chapter calendar.
    static inline std::optional<platform::DateTime> startDate;
    static inline std::optional<platform::DateTime> today;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        startDate.reset();
        today.reset();
        instance.Reset();
    }

    static constexpr int kChapters = 7;
    static constexpr std::string_view kLockedWarning =
        "Unlock !- This Chapter is currently locked. Play Atleast First 12 Levels of Previous "
        "Chapter, To Unlock the Glory of this Chapter!";

    /// Targets of the two countdowns: the first set-up moment plus one and plus two days.
    platform::DateTime currdateone;
    platform::DateTime currdatetwo;
    std::string timeformated;
    std::string timeformated1;
    int unlockMissionNum = 0;
    /// Position of the highest open level of the shown chapter.
    int unlockLevelNum = 0;
    /// The chapter a rewarded video is running for.
    int AdVideoMissionIndex = 0;

    /// One per chapter; each has its lock marker "LLock" as second child.
    std::vector<platform::Handle<platform::Button>> MissionHolder;
    std::vector<platform::Handle<platform::GameObject>> MissionHover;
    /// The level grid of each chapter: its children are the level buttons in level order, each
    /// with "hover", "LevelKaText" and "StarImage" children and a scale-tween pulse.
    std::vector<platform::Handle<platform::GameObject>> LevelObjHolder;
    // Level buttons and highlights per chapter: the first four are built from the grids at
    // start, the last three are set by the scene.
    std::vector<platform::Handle<platform::Button>> Mission1levelsHolder, Mission2levelsHolder,
        Mission3levelsHolder, Mission4levelsHolder, Mission5levelsHolder, Mission6levelsHolder,
        Mission7levelsHolder;
    std::vector<platform::Handle<platform::GameObject>> Mission1levelsHover, Mission2levelsHover,
        Mission3levelsHover, Mission4levelsHover, Mission5levelsHover, Mission6levelsHover,
        Mission7levelsHover;
    std::vector<platform::Handle<platform::GameObject>> Glow;
    platform::Handle<platform::Button> PlayBtn;
    platform::Handle<platform::Button> PlayBtn0;
    // The first countdown shows in timertxt, timertxt1 and timertxt4; the second in timertxt2
    // and timertxt3.
    platform::Handle<platform::Text> timertxt, timertxt1, timertxt4, timertxt2, timertxt3;
    platform::Handle<platform::GameObject> WarningObj;
    /// Carries the warning's text.
    platform::Handle<platform::GameObject> WarningText;
    platform::Handle<platform::GameObject> loading;
    platform::Handle<platform::GameObject> fog;
    platform::Handle<platform::GameObject> LevelSelectionPanel;
    platform::Handle<platform::Text> EarningText;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Bound to the screen's controls.
    void MapSelection(int index);
    void AdVideoUnlockMission(int Index);
    void SelectMission(int mission);
    void SelectMissionConfirmed();
    void WarningMsg(int mission);
    /// Puts the locked-chapter warning away (its close button).
    void CloseWarning();
    void LoadLevel(int levelNum);
    void Play();
    void BackButton();
    void FreeCash();

    /// Whole days from the first set-up moment to now, truncated toward zero; also stamps
    /// `today`. 0 while the calendar has no start.
    static int GetDaysPassed();

    void SetStartDate();
    void Add_Elements();
    void UpdateFirstCountdown();
    void UpdateSecondCountdown();
    void UnlockMission(int num);
    void UnlockLevels(int num);
    void updateAvailMissions(platform::AdsFacade& sender, const platform::VideoCompleteArgs& args);
    void delay();
    void LoadingDelay();
    /// Where the back control's wait ends: the lobby's main menu.
    void LoadingMainMenu();
    platform::Routine SceneLoading(std::string i);
    void Earning_Reward();

    /// Chapter `chapter`'s level buttons and highlights (Mission1levels... for chapter 0), or
    /// null outside 0 ... 6.
    std::vector<platform::Handle<platform::Button>>* LevelButtons(int chapter);
    std::vector<platform::Handle<platform::GameObject>>* LevelHovers(int chapter);

private:
    bool IsChapterOpen(int chapter) const;
    platform::GameObject* LevelButtonObject(int chapter, int position) const;
    void Unlock(int chapter);
};

/*
 * Runs the career level screen: open chapters and level progress live in the saved preferences,
 * are mirrored on the buttons, and a chosen level ends in a scene load. Awake fixes the calendar
 * start; Start then grants chapters by date, and UnlockMission with UnlockLevels paints the
 * result. The shared state is the saved UnlockedMission key, the selected chapter: SelectMission
 * writes it, and the painting, LoadLevel, LoadingDelay and Update read it back. A play runs
 * through SelectMission, LoadLevel, Play, LoadingDelay and SceneLoading. While the loading panel
 * raised by Play or BackButton is up, further chapter, level, play and back presses are turned
 * down.
 */
#include "frontend/level_selection.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "frontend/main_menu_script.h"
#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/prefs_store.h"
#include "platform/tween/tween.h"
#include "state/level_manegs.h"
#include "state/saved_moment.h"
#include "state/saved_keys.h"
#include "state/scene_flow.h"
#include "state/wallet.h"

using platform::GameObject;
using platform::Handle;
using platform::Prefs;
using platform::SetActive;

namespace {

/// The lobby's scene-name field each chapter plays in. Chapter 3 plays Mission5, and the last
/// three chapters reuse the first scene.
constexpr std::array<std::string MainMenuScript::*, LevelSelection::kChapters> kChapterScene = {
    &MainMenuScript::Mission1, &MainMenuScript::Mission2, &MainMenuScript::Mission3,
    &MainMenuScript::Mission5, &MainMenuScript::Mission1, &MainMenuScript::Mission1,
    &MainMenuScript::Mission1};

// Wait between choosing a level and the play button's return, handed to Invoke by LoadLevel.
constexpr float kPlayButtonDelay = 0.3f;
// Wait under the loading panel before BackButton's return to the lobby takes effect.
constexpr float kBackDelay = 5.0f;
constexpr int kFreeCash = 100;
/// Chapters the day-one rule opens; from the second whole day on, all of them open.
constexpr int kDayOneChapters = 2;

// Valid chapters are 0 to 6. The chapter often comes from the saved preferences, so it is checked
// here before it indexes one of the fixed arrays.
bool InChapterRange(int chapter) {
    return chapter >= 0 && chapter < LevelSelection::kChapters;
}

// Null for an index outside the list as well as for an entry without an object, so callers test
// one pointer. Together with the null-tolerant Show this lets a scene leave lists short or empty:
// highlighting position 0 of an empty list simply does nothing.
template <typename T>
T* At(const std::vector<Handle<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].Get();
}

void Show(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Hides or shows the button's whole object; whether it can be pressed is the separate
// `interactable` flag.
void Show(const Handle<platform::Button>& button, bool active) {
    if (button) button->GetGameObject().SetActive(active);
}

void ShowAll(const std::vector<Handle<GameObject>>& objects, bool active) {
    for (const auto& object : objects) SetActive(object, active);
}

// Progress is stored as one number running through all chapters, and this is the number of a
// chapter's first level. With 24 levels a chapter, chapter 2 starts at 48.
int ChapterBase(int chapter) {
    return chapter * LevelManegs::TotalLevels;
}

/// A countdown's span as it is shown: a target that has passed shows zeros, since by then its
/// chapters are open and a negative count would only confuse.
platform::TimeSpan Remaining(const platform::DateTime& target) {
    return std::max(target - platform::DeviceClock().Now(), platform::TimeSpan::Zero());
}

/// "05d-04h:03m:02s:01ms"; with `days` false and less than a day to go, "04h:03m:02s:01ms".
/// A longer span always shows its days, so a count of more than a day never passes for hours.
std::string CountdownText(const platform::TimeSpan& span, bool days) {
    // The 02 is a minimum width: 5 milliseconds print as "05ms" and 345 as "345ms", so the text
    // changes length while it runs. A span of 1 day and 4 hours takes the first form even when
    // `days` is false.
    char buffer[64];
    if (days || span.Days() > 0) {
        std::snprintf(buffer, sizeof buffer, "%02dd-%02dh:%02dm:%02ds:%02dms", span.Days(),
                      span.Hours(), span.Minutes(), span.Seconds(), span.Milliseconds());
    } else {
        std::snprintf(buffer, sizeof buffer, "%02dh:%02dm:%02ds:%02dms", span.Hours(),
                      span.Minutes(), span.Seconds(), span.Milliseconds());
    }
    return buffer;
}

void SetText(const Handle<platform::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

// "delay", "LoadingDelay", "LoadingMainMenu" and "SceneLoading" are also the strings given to
// Invoke and StartCoroutine below, so a name changed here has to change there too.
void LevelSelection::DeclareOperations(platform::OperationTable& table) {
    table.Add("MapSelection", &LevelSelection::MapSelection);
    table.Add("AdVideoUnlockMission", &LevelSelection::AdVideoUnlockMission);
    table.Add("SelectMission", &LevelSelection::SelectMission);
    table.Add("SelectMissionConfirmed", &LevelSelection::SelectMissionConfirmed);
    table.Add("WarningMsg", &LevelSelection::WarningMsg);
    table.Add("CloseWarning", &LevelSelection::CloseWarning);
    table.Add("LoadLevel", &LevelSelection::LoadLevel);
    table.Add("Play", &LevelSelection::Play);
    table.Add("BackButton", &LevelSelection::BackButton);
    table.Add("FreeCash", &LevelSelection::FreeCash);
    table.Add("UnlockMission", &LevelSelection::UnlockMission);
    table.Add("UnlockLevels", &LevelSelection::UnlockLevels);
    table.Add("delay", &LevelSelection::delay);
    table.Add("LoadingDelay", &LevelSelection::LoadingDelay);
    table.Add("LoadingMainMenu", &LevelSelection::LoadingMainMenu);
    table.Add("SceneLoading", &LevelSelection::SceneLoading);
    table.Add("Earning_Reward", &LevelSelection::Earning_Reward);
}

// ---- Creation and start ----------------------------------------------------------------------

void LevelSelection::Awake() {
    // The countdowns run on this screen; it must not go dark under them.
    platform::App().sleepTimeout = -1;
    instance = this;
    SetStartDate();
}

// Reads the first set-up moment, or stores the present one when there is none yet. It has to run
// before GetDaysPassed, which counts from startDate. When the saved text cannot be read, startDate
// stays empty and the two targets are not computed; both countdown methods test startDate before
// using them.
void LevelSelection::SetStartDate() {
    platform::PrefsStore& prefs = Prefs();
    if (prefs.HasKey(keys::DateInitialized)) {
        const std::string saved = prefs.GetString(keys::DateInitialized);
        startDate = platform::DateTime::Parse(saved);
        if (!startDate) {
            // The stored value is left as it is, so nothing of the player's calendar is lost;
            // this run simply opens nothing by date. A value of another type reads as
            // whichever default is asked for.
            const bool isText = prefs.GetString(keys::DateInitialized, "?") != "?" ||
                                prefs.GetString(keys::DateInitialized, "!") != "!";
            platform::Logger().Error(
                "LevelSelection: the saved first set-up moment " +
                std::string(keys::DateInitialized) + " cannot be read (" +
                (isText ? "\"" + saved + "\": " + platform::DateTime::ParseError(saved)
                        : std::string("it is not stored as text")) +
                "); no chapter opens by date and the countdowns stay off");
            return;
        }
        const platform::DateTime believed = SavedMomentNotAfter(
            *startDate, platform::DeviceClock().Now(), "LevelSelection", keys::DateInitialized);
        // Writes the moment back only when it was corrected, so later runs begin from the
        // corrected start and an ordinary start leaves the stored text alone.
        if (believed != *startDate) {
            startDate = believed;
            prefs.SetString(keys::DateInitialized, believed.ToText());
        }
    } else {
        startDate = platform::DeviceClock().Now();
        prefs.SetString(keys::DateInitialized, startDate->ToText());
    }
    // Computed after the correction above, so the countdown targets and the day count rest on the
    // same start.
    currdateone = startDate->AddDays(1);
    currdatetwo = startDate->AddDays(2);
}

int LevelSelection::GetDaysPassed() {
    // Stamped before the test, so `today` is up to date even when there is no start to count from.
    today = platform::DeviceClock().Now();
    if (!startDate) return 0;
    return (*today - *startDate).Days();
}

void LevelSelection::Start() {
    // The story screen sets these statics to true and they outlive it; without the reset a career
    // level could be started with a story mode still on.
    LevelManegs::StoryMode = false;
    LevelManegs::SurvivalMode = false;
    // Has to come before UnlockMission at the end, which opens the buttons and highlights
    // collected here.
    Add_Elements();
    platform::PrefsStore& prefs = Prefs();
    unlockMissionNum = prefs.GetInt(keys::UnlockedMission);

    // StartFirsted moves in steps: 0 before the first visit, 1 once the progress is seeded, 2 once
    // the day-one chapters are granted. Seeding puts each later chapter on its own first level,
    // for example 48 for chapter 2; chapter 0 needs none because its first level is 0.
    if (prefs.GetInt(keys::StartFirsted) == 0) {
        LogAnalyticsEvent("LevelSelection");
        prefs.SetInt(keys::StartFirsted, 1);
        for (int chapter = 1; chapter < kChapters; ++chapter) {
            prefs.SetInt(kChapterProgress[static_cast<std::size_t>(chapter)].key,
                         ChapterBase(chapter));
        }
    }

    // Whole days count: 30 hours after the set-up give 1 and open chapters 1 and 2, 50 hours give
    // 2 and open chapters 1 to 6. The second branch does not ask for StartFirsted, so a player who
    // stayed away on day one still gets everything. The value written is the chapter's own number
    // because IsChapterOpen compares against it.
    const int days = GetDaysPassed();
    if (days == 1 && prefs.GetInt(keys::StartFirsted, 1) == 1) {
        prefs.SetInt(keys::StartFirsted, 2);
        for (int chapter = 1; chapter <= kDayOneChapters; ++chapter) {
            prefs.SetInt(keys::Numbered(keys::AvailMissions, chapter), chapter);
        }
    } else if (days >= 2) {
        for (int chapter = 1; chapter < kChapters; ++chapter) {
            prefs.SetInt(keys::Numbered(keys::AvailMissions, chapter), chapter);
        }
    }

    // Closes every chapter button first, lock shown and highlight off, so that UnlockMission has
    // only to open what the save allows. Run the other way round, this loop would lock the open
    // chapters again.
    for (int chapter = 0; chapter < kChapters; ++chapter) {
        platform::Button* button = At(MissionHolder, chapter);
        if (!button) continue;
        button->interactable = false;
        Show(At(MissionHover, chapter), false);
        Show(button->GetGameObject().Child(1), true);
    }
    UnlockMission(unlockMissionNum);
}

// Fills the button and highlight lists of the first four chapters from their grids. Both lists get
// one entry per grid child, so position p means the same level in each, and a repeated call
// rebuilds them instead of appending. A chapter without a grid keeps the lists it has.
void LevelSelection::Add_Elements() {
    constexpr int kBuiltChapters = 4;
    for (int chapter = 0; chapter < kBuiltChapters; ++chapter) {
        GameObject* grid = At(LevelObjHolder, chapter);
        if (!grid) continue;
        auto& buttons = *LevelButtons(chapter);
        auto& hovers = *LevelHovers(chapter);
        buttons.assign(static_cast<std::size_t>(grid->ChildCount()), {});
        hovers.assign(static_cast<std::size_t>(grid->ChildCount()), {});
        for (int p = 0; p < grid->ChildCount(); ++p) {
            GameObject* level = grid->Child(p);
            buttons[static_cast<std::size_t>(p)] = level->GetComponent<platform::Button>();
            hovers[static_cast<std::size_t>(p)] = level->FindChild("hover");
            if (GameObject* label = level->FindChild("LevelKaText")) {
                if (auto* text = label->GetComponent<platform::Text>()) {
                    // Positions count from 0 and labels from 1: the child at position 0 reads "1".
                    text->text = std::to_string(p + 1);
                }
            }
        }
    }
}

// ---- Opening chapters and levels --------------------------------------------------------------

std::vector<Handle<platform::Button>>* LevelSelection::LevelButtons(int chapter) {
    // The table is built on each call because it holds the addresses of this instance's own
    // members.
    const std::array<std::vector<Handle<platform::Button>>*, kChapters> lists = {
        &Mission1levelsHolder, &Mission2levelsHolder, &Mission3levelsHolder, &Mission4levelsHolder,
        &Mission5levelsHolder, &Mission6levelsHolder, &Mission7levelsHolder};
    return InChapterRange(chapter) ? lists[static_cast<std::size_t>(chapter)] : nullptr;
}

std::vector<Handle<GameObject>>* LevelSelection::LevelHovers(int chapter) {
    const std::array<std::vector<Handle<GameObject>>*, kChapters> lists = {
        &Mission1levelsHover, &Mission2levelsHover, &Mission3levelsHover, &Mission4levelsHover,
        &Mission5levelsHover, &Mission6levelsHover, &Mission7levelsHover};
    return InChapterRange(chapter) ? lists[static_cast<std::size_t>(chapter)] : nullptr;
}

// A chapter is open when its AvailMissions entry holds its own number: chapter 3 needs a stored 3,
// and a 0 leaves it closed. Chapter 0 is answered first and needs no entry.
bool LevelSelection::IsChapterOpen(int chapter) const {
    if (chapter == 0) return true;
    if (!InChapterRange(chapter)) return false;
    return Prefs().GetInt(keys::Numbered(keys::AvailMissions, chapter)) == chapter;
}

// Goes through the grid rather than the button lists, so it also serves the chapters whose lists
// the scene fills. The result may be null.
GameObject* LevelSelection::LevelButtonObject(int chapter, int position) const {
    GameObject* grid = At(LevelObjHolder, chapter);
    return grid ? grid->Child(position) : nullptr;
}

// Changes the button alone; the saved entry that makes the chapter open is written by Start or
// updateAvailMissions.
void LevelSelection::Unlock(int chapter) {
    platform::Button* button = At(MissionHolder, chapter);
    if (!button) return;
    button->interactable = true;
    Show(button->GetGameObject().FindChild("LLock"), false);
}

// `num` picks the highlight and grid to show, while the levels to open come from the saved
// chapter. Start and SelectMission pass the value they read from that same key, which keeps the
// two in step.
void LevelSelection::UnlockMission(int num) {
    Unlock(0);
    Show(At(MissionHover, num), true);
    for (int chapter = 1; chapter < kChapters; ++chapter) {
        if (IsChapterOpen(chapter)) Unlock(chapter);
    }
    ShowAll(LevelObjHolder, false);
    Show(At(LevelObjHolder, num), true);

    platform::PrefsStore& prefs = Prefs();
    const int chapter = prefs.GetInt(keys::UnlockedMission);
    if (!InChapterRange(chapter)) {
        platform::Logger().Warning("LevelSelection: the selected chapter " +
                                   std::to_string(chapter) + " is not one of the screen's");
        return;
    }
    const std::string_view key = kChapterProgress[static_cast<std::size_t>(chapter)].key;
    int position = 0;
    if (chapter == 0) {
        position = prefs.GetInt(key);
    } else {
        // Another screen may have written a chapter's progress below its first level.
        if (prefs.GetInt(key) <= ChapterBase(chapter)) prefs.SetInt(key, ChapterBase(chapter));
        // Turns the running number into a position within the chapter: with 24 levels each, a
        // stored 53 in chapter 2 gives 53 - 48 = 5. A stored 0 was raised to 48 just above and
        // gives 0, so the position is never negative here.
        position = prefs.GetInt(key) - ChapterBase(chapter);
        if (chapter <= 2) {
            platform::Logger().Info("unlocknum" + std::to_string(chapter) + "-" +
                                    std::to_string(position));
        }
    }
    unlockLevelNum = position;
    UnlockLevels(position);
}

// `num` is a position within the saved chapter, not a running level number. The method opens
// positions 0 to `num` and closes none, so levels beyond keep the state they had.
void LevelSelection::UnlockLevels(int num) {
    const int chapter = Prefs().GetInt(keys::UnlockedMission);
    if (!InChapterRange(chapter)) return;
    auto& buttons = *LevelButtons(chapter);
    auto& hovers = *LevelHovers(chapter);
    // A chapter whose last level was won stores one past its end: every level is open then,
    // and the highlight stays on the last one.
    const int levels = static_cast<int>(buttons.size());
    // In a chapter of 24 levels a `num` of 24 becomes 23. The inner max keeps the upper bound at 0
    // for an empty list, since std::clamp must not be given an upper bound below the lower one.
    const int last = std::clamp(num, 0, std::max(levels - 1, 0));
    if (num != last) {
        platform::Logger().Info("LevelSelection: chapter " + std::to_string(chapter) +
                                " progress position " + std::to_string(num) + " shown as " +
                                std::to_string(last));
    }
    for (int p = 0; p <= last; ++p) {
        if (GameObject* level = LevelButtonObject(chapter, p)) {
            Show(level->FindChild("StarImage"), false);
        }
    }
    for (int p = 0; p <= last && p < levels; ++p) {
        if (platform::Button* button = At(buttons, p)) button->interactable = true;
    }
    ShowAll(hovers, false);
    Show(At(hovers, last), true);
    if (chapter >= 1) platform::Logger().Info("UnlockLevel :" + std::to_string(num));
}

// ---- Controls ---------------------------------------------------------------------------------

void LevelSelection::SelectMission(int mission) {
    // Under the loading panel the level is chosen already; a chapter pressed now would change
    // which scene the load goes to.
    if (scene_flow::LoadUnderWay(loading)) return;
    if (!InChapterRange(mission)) {
        platform::Logger().Warning("LevelSelection: no chapter " + std::to_string(mission));
        return;
    }
    // Only an open chapter's button can be pressed; anything else asking for a locked chapter
    // gets the same answer as its lock.
    if (!IsChapterOpen(mission)) {
        WarningMsg(0);
        return;
    }
    // Both play buttons go away while the selection changes. PlayBtn0 returns at the end of this
    // method, PlayBtn only after a level is chosen and `delay` has run.
    Show(PlayBtn, false);
    Show(PlayBtn0, false);
    ShowAll(LevelObjHolder, false);
    // UnlockMission turns a highlight on but none off, so the previous chapter's has to be cleared
    // here.
    ShowAll(MissionHover, false);
    Show(At(LevelObjHolder, mission), true);
    Show(At(MissionHover, mission), true);
    // Saved before UnlockMission is called, because that method and UnlockLevels take the chapter
    // from this key; the other order would open the previous chapter's levels.
    Prefs().SetInt(keys::UnlockedMission, mission);
    unlockMissionNum = Prefs().GetInt(keys::UnlockedMission);
    UnlockMission(unlockMissionNum);
    Show(PlayBtn0, true);
}

void LevelSelection::SelectMissionConfirmed() {
    if (MainMenuScript* menu = MainMenuScript::instance.Get()) {
        menu->EnableMenu(LevelSelectionPanel.Get());
    }
}

// Shows the locked-chapter warning for the argument 0 and ignores any other value.
void LevelSelection::WarningMsg(int mission) {
    if (mission != 0) return;
    if (WarningText) {
        if (auto* text = WarningText->GetComponent<platform::Text>()) {
            text->text = kLockedWarning;
        }
    }
    SetActive(WarningObj, true);
}

void LevelSelection::CloseWarning() {
    SetActive(WarningObj, false);
}

// Moves the glow and nothing else; the selected chapter stays as it is. An index outside the list
// leaves all glows off.
void LevelSelection::MapSelection(int index) {
    ShowAll(Glow, false);
    Show(At(Glow, index), true);
}

// Records the chosen level and highlights it; the load itself waits for Play.
void LevelSelection::LoadLevel(int levelNum) {
    if (scene_flow::LoadUnderWay(loading)) return;
    const int chapter = Prefs().GetInt(keys::UnlockedMission);
    // `levelNum` is a position within the chapter and Levelindex runs through all of them:
    // position 5 in chapter 2 becomes 5 + 2 * 24 = 53.
    LevelManegs::Levelindex = levelNum + chapter * LevelManegs::TotalLevels;
    if (auto* hovers = LevelHovers(chapter)) {
        ShowAll(*hovers, false);
        Show(At(*hovers, levelNum), true);
    }
    if (GameObject* level = LevelButtonObject(chapter, levelNum)) {
        if (auto* pulse = level->GetComponent<platform::TweenAnimation>()) pulse->SetEnabled(true);
    }
    Show(PlayBtn, false);
    Invoke("delay", kPlayButtonDelay);
}

void LevelSelection::delay() {
    Show(PlayBtn, true);
}

void LevelSelection::Play() {
    // A second press under the loading screen would start a second load, and the first-play
    // rule would send the two to different scenes.
    if (scene_flow::LoadUnderWay(loading)) return;
    SetActive(fog, true);
    // Raised before the wait begins, since the panel is what the LoadUnderWay checks are given; a
    // second press during the delay then ends at the check above.
    SetActive(loading, true);
    Invoke("LoadingDelay", scene_flow::kLevelScreenDelay);
    platform::Ads().ShowLevelSelectionAd();
}

void LevelSelection::LoadingDelay() {
    platform::PrefsStore& prefs = Prefs();
    // Names a field of the lobby controller and not yet a scene; the name is read once the
    // controller is found. The first play ever keeps this default whatever chapter is selected,
    // and so does a saved chapter outside 0 to 6.
    std::string MainMenuScript::*scene = kChapterScene[0];
    if (prefs.GetInt(keys::PlayFirstTime) == 0) {
        prefs.SetInt(keys::PlayFirstTime, 1);
    } else {
        const int chapter = prefs.GetInt(keys::UnlockedMission);
        if (InChapterRange(chapter)) scene = kChapterScene[static_cast<std::size_t>(chapter)];
    }
    MainMenuScript* menu = MainMenuScript::instance.Get();
    if (!menu) {
        platform::Logger().Error("LevelSelection: no lobby controller to name the level's scene");
        return;
    }
    StartCoroutine("SceneLoading", menu->*scene);
    // A scene name that leads nowhere has been logged by now; the screen is handed back.
    if (!scene_flow::Destination(menu->*scene)) {
        SetActive(loading, false);
        SetActive(fog, false);
    }
}

// An ordinary function that passes on the routine made by scene_flow; the name is moved along with
// it.
platform::Routine LevelSelection::SceneLoading(std::string i) {
    return scene_flow::SceneLoading(std::move(i));
}

void LevelSelection::BackButton() {
    if (scene_flow::LoadUnderWay(loading)) return;
    SetActive(loading, true);
    Invoke("LoadingMainMenu", kBackDelay);
}

// Takes the panels down before switching menus. If `loading` stayed up, the next visit to this
// screen would have its presses refused. Without a lobby controller the player simply remains on
// this screen.
void LevelSelection::LoadingMainMenu() {
    SetActive(loading, false);
    SetActive(fog, false);
    MainMenuScript* menu = MainMenuScript::instance.Get();
    if (menu && !menu->UIMenu.empty()) menu->EnableMenu(menu->UIMenu[0].Get());
}

void LevelSelection::FreeCash() {
    Coins().Earn(kFreeCash);
    Earning_Reward();
}

// Pays nothing itself: it has the wallet show its balance on the label. FreeCash therefore calls
// it after Earn, so that the new coins are included.
void LevelSelection::Earning_Reward() {
    Coins().ShowOn(EarningText);
}

// ---- Chapter video ----------------------------------------------------------------------------

void LevelSelection::AdVideoUnlockMission(int Index) {
    // Chapter 0 is refused along with numbers out of range, because it is open from the start.
    if (Index < 1 || Index >= kChapters) {
        platform::Logger().Warning("LevelSelection: no chapter " + std::to_string(Index) +
                                   " to open by video");
        return;
    }
    // Kept in a member because the reward arrives later, in updateAvailMissions, which reads the
    // chapter from here.
    AdVideoMissionIndex = Index;
    platform::AdsFacade& ads = platform::Ads();
    // Handlers left from an earlier request go first; otherwise one watched video would pay out
    // for that request as well.
    ads.ClearRewardHandlers();
    // The video may finish after this screen is gone, so the callback holds a handle it can test
    // instead of a bare pointer.
    Handle<LevelSelection> self = this;
    ads.AddVideoCompleteHandler(
        [self](platform::AdsFacade& sender, const platform::VideoCompleteArgs& args) {
            if (self) self->updateAvailMissions(sender, args);
        },
        this);
    ads.ShowRewardedVideo();
}

void LevelSelection::updateAvailMissions(platform::AdsFacade& sender,
                                         const platform::VideoCompleteArgs&) {
    const std::string key = keys::Numbered(keys::AvailMissions, AdVideoMissionIndex);
    // Stored before SelectMission is called, which asks IsChapterOpen and would answer a chapter
    // still locked with the warning. The entry is in the save from here on, even if SelectMission
    // returns early under the loading panel.
    Prefs().SetInt(key, AdVideoMissionIndex);
    SelectMission(Prefs().GetInt(key));
    SetActive(WarningObj, false);
    // The reward is spent; clearing the handler keeps a later video from granting this chapter
    // again.
    sender.ClearRewardHandlers();
}

// ---- Countdowns -------------------------------------------------------------------------------

void LevelSelection::Update() {
    // The selected chapter decides which labels run: both countdowns for chapters 0 to 2, the
    // two-day one alone for 3 and 4, none for 5 and 6, whose labels are not touched.
    const int chapter = Prefs().GetInt(keys::UnlockedMission);
    if (chapter <= 2) {
        UpdateFirstCountdown();
        UpdateSecondCountdown();
    } else if (chapter <= 4) {
        UpdateSecondCountdown();
    }
}

void LevelSelection::UpdateFirstCountdown() {
    if (!startDate) return;
    // Days are left out once less than a day remains, which for this one-day target is nearly the
    // whole time: "23h:59m:..." soon after the set-up.
    timeformated = CountdownText(Remaining(currdateone), false);
    SetText(timertxt, timeformated);
    SetText(timertxt1, timeformated);
    SetText(timertxt4, timeformated);
}

void LevelSelection::UpdateSecondCountdown() {
    if (!startDate) return;
    // Days are always shown here, so the last hours read "00d-05h:..." and the label keeps its
    // form across the day change.
    timeformated1 = CountdownText(Remaining(currdatetwo), true);
    SetText(timertxt2, timeformated1);
    SetText(timertxt3, timeformated1);
}

// The menu with the level list and the versus mode: its loading display on real time, the back
// key before and after the weapon step, the list's locks by the saved count, the enemy count
// that the versus mode needs, the scenes it asks for and its click sounds.
#include "frontend/menus_script_handler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sound_cues/sound_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/store/prefs_store.h"
#include "platform/test_fixture.h"
#include "platform/ui/ui.h"
#include "state/saved_keys.h"

using platform::GameObject;
using platform::Handle;

namespace {

// Simulated frames per second, used to turn the delays below into frame counts.
constexpr int kFps = 60;

class MenusScriptHandlerTest : public platform::test::EngineTest {
protected:
    MenusScriptHandlerTest() {
        // The two target scenes are empty: the name of the active scene is enough to tell which
        // one was asked for.
        engine.scenes.SetBuildList({
            {"Menus", [](platform::Scene&) {}},
            {std::string(Menus_Script_Handler::kLevelScene), [](platform::Scene&) {}},
            {std::string(Menus_Script_Handler::kVersusScene), [](platform::Scene&) {}},
        });
    }

    /// The menu's scene with `levels` entries in the level list (locked, lock images on) and
    /// `locks` lock images, the sound player tagged "Sound", and the main screen showing.
    /// The handler has woken; its start comes with the next frame.
    Menus_Script_Handler& Build(int levels = 5, std::optional<int> locks = std::nullopt) {
        engine.scenes.CreateEmptyScene("Menus");
        // The sound player keeps itself across scenes; a second menu scene finds the first one's.
        if (!clicks) {
            GameObject* sound = GameObject::Create("SoundManager");
            sound->SetTag("Sound");
            auto* source = sound->AddComponent<platform::AudioSource>();
            // Without this the source could play by itself on waking and spoil the click count.
            source->playOnAwake = false;
            auto* player = sound->AddComponent<::SoundManager>();
            player->buttonClickSound = platform::MakeClip("buttonClickSound", 0.2f);
            player->SoundAudioSource = source;
            // Kept for the whole test. A second Build sees it set and makes no second player, so
            // the click history carries on.
            clicks = source;
        }

        GameObject* canvas = GameObject::Create("Canvas");
        auto panel = [&](const std::string& name, bool shown, GameObject* parent) {
            GameObject* o = GameObject::Create(name, parent);
            o->SetActive(shown);
            return o;
        };
        // The handler wakes on this line, before its fields are filled, so waking can't use the
        // panels. They have to be in place before the next frame, when its start runs.
        menu = canvas->AddComponent<Menus_Script_Handler>();
        menu->loadingScreenObject = panel("loadingScreenObject", false, canvas);
        menu->main_menu_screen = panel("main_menu_screen", true, canvas);
        menu->gunselect = panel("gunselect", false, canvas);
        menu->gamemode = panel("gamemode", false, canvas);
        menu->level_selection = panel("level_selection", false, canvas);
        menu->CompEne_dialog = panel("CompEne_dialog", false, canvas);
        for (int i = 0; i < levels; ++i) {
            GameObject* entry =
                panel("Level" + std::to_string(i), true, menu->level_selection.Get());
            // Each entry begins locked, so an open one was opened by the code being tested.
            entry->AddComponent<platform::Button>()->interactable = false;
            menu->level.push_back(entry);
        }
        // Without a count of their own, the lock images match the levels one to one.
        for (int i = 0; i < locks.value_or(levels); ++i) {
            GameObject* lock = panel("Lock" + std::to_string(i), true, menu->level_selection.Get());
            lock->AddComponent<platform::Image>();
            menu->level2.push_back(lock);
        }
        GameObject* warning = panel("warningEnemy", false, menu->CompEne_dialog.Get());
        menu->warningEnemy = warning->AddComponent<platform::Image>();
        GameObject* list = panel("dropdown", true, menu->CompEne_dialog.Get());
        auto* dropdown = list->AddComponent<platform::Dropdown>();
        // The first option stands for no choice, which makes each later index equal to the number
        // it shows: index 4 reads "4".
        dropdown->options = {"Choose", "1", "2", "3",  "4",  "5", "6",
                             "7",      "8", "9", "10", "11", "12"};
        menu->dropdown = list;
        return *menu;
    }

    void Seconds(double s) { engine.Frames(static_cast<int>(s * kFps + 0.5)); }
    // The tap is only queued; the handler sees it in the frame that follows.
    void BackKey() {
        engine.Get<platform::Input>().QueueKeyTap(platform::Key::Escape);
        engine.Frame();
    }
    // Looks at the object's own switch and ignores its parents. An empty handle counts as not
    // shown.
    static bool Shown(const Handle<GameObject>& o) { return o && o->ActiveSelf(); }
    std::size_t Clicks() const { return clicks->History().size(); }
    std::string Scene() const { return engine.scenes.ActiveScene().Name(); }

    /// Which entries of the list are open: button interactable and lock image off.
    std::vector<bool> Open() const {
        std::vector<bool> open;
        for (std::size_t i = 0; i < menu->level.size(); ++i) {
            const bool button = menu->level[i]->GetComponent<platform::Button>()->interactable;
            // An entry without a lock image counts as still locked here, so this helper suits only
            // lists of equal length.
            const bool unlocked = i < menu->level2.size() &&
                                  !menu->level2[i]->GetComponent<platform::Image>()->Enabled();
            EXPECT_EQ(button, unlocked) << "entry " << i;
            open.push_back(button);
        }
        return open;
    }

    // A handle, since a new Build replaces the scene and the handler with it.
    Handle<Menus_Script_Handler> menu;
    Handle<platform::AudioSource> clicks;
};

TEST_F(MenusScriptHandlerTest, OpensUnfrozenAndShowsItsLoadingForFiveRealSeconds) {
    engine.time.SetTimeScale(0.0f);
    Build();
    // No frame has run yet, so the unfreezing happens on waking and not in the start.
    EXPECT_EQ(engine.time.TimeScale(), 1.0f);
    // Frozen again so that the loading display has to count real time; on game time it would never
    // go away.
    engine.time.SetTimeScale(0.0f);
    engine.Frame();
    EXPECT_EQ(menu->SoundManager.Get(), GameObject::FindWithTag("Sound"));
    EXPECT_TRUE(Shown(menu->loadingScreenObject));
    // 4.9 s are 294 frames and the next 0.2 s bring it to 306, which puts the five-second end,
    // 300, between the two checks.
    Seconds(4.9);
    EXPECT_TRUE(Shown(menu->loadingScreenObject));
    Seconds(0.2);
    EXPECT_FALSE(Shown(menu->loadingScreenObject));
}

TEST_F(MenusScriptHandlerTest, BackKeyQuitsFromTheFirstScreenAndReturnsThereAfterPlay) {
    Build();
    engine.Frame();
    menu->playButton();
    EXPECT_TRUE(menu->inLevelSelection);
    EXPECT_FALSE(Shown(menu->main_menu_screen));
    EXPECT_TRUE(Shown(menu->gunselect));

    // Shown by hand, so that the back key has an open list to close.
    menu->level_selection->SetActive(true);
    BackKey();
    EXPECT_FALSE(engine.application.QuitRequested());
    EXPECT_TRUE(Shown(menu->main_menu_screen));
    EXPECT_FALSE(Shown(menu->level_selection));
    // Still not the first screen as far as the key goes: it returns again instead of quitting.
    BackKey();
    EXPECT_FALSE(engine.application.QuitRequested());

    // Only this button clears the flag that playButton set. The back key leaves it alone, which is
    // why the key quits only after this call.
    menu->BackButton_lvlslction();
    EXPECT_FALSE(menu->inLevelSelection);
    BackKey();
    EXPECT_TRUE(engine.application.QuitRequested());
}

TEST_F(MenusScriptHandlerTest, BackKeyOnAFreshMenuQuitsAtOnce) {
    Build();
    engine.Frame();
    // Just one frame after the start the loading display is still up, and the key quits all the
    // same.
    BackKey();
    EXPECT_TRUE(engine.application.QuitRequested());
}

TEST_F(MenusScriptHandlerTest, LevelListOpensAsManyLevelsAsTheSavedCount) {
    struct Case {
        std::optional<int> unlockLevel;
        int levels;
        int locks;
        std::vector<bool> open;
    };
    // An absent count works as 1, so the first level is open on a new save. A stored 0 or a
    // negative count opens nothing.
    const Case cases[] = {
        {std::nullopt, 5, 5, {true, false, false, false, false}},
        {3, 5, 5, {true, true, true, false, false}},
        {0, 5, 5, {false, false, false, false, false}},
        {-2, 5, 5, {false, false, false, false, false}},
        // A count beyond the list opens the whole list.
        {9, 5, 5, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlockLevel ? std::to_string(*c.unlockLevel) : "absent");
        // Removes the count of the previous case, without which the absent case would not be
        // absent.
        engine.prefs->DeleteAll();
        if (c.unlockLevel) engine.prefs->SetInt(keys::unlockLevel, *c.unlockLevel);
        // A new scene for each case puts all entries back to locked.
        Build(c.levels, c.locks);
        engine.Frame();
        menu->level_selection_initaliztion();
        // The stored number is kept as it is: 9 stays 9 with five levels, and -2 stays -2. Only
        // the walk through the list is bounded.
        EXPECT_EQ(menu->playerPrefUnlockValue, c.unlockLevel.value_or(1));
        EXPECT_EQ(Open(), c.open);
    }
}

TEST_F(MenusScriptHandlerTest, LevelCheckCopesWithALockListShorterThanTheLevels) {
    // Four levels are open but only two have lock images, so the last two must open without
    // looking up a lock.
    engine.prefs->SetInt(keys::unlockLevel, 4);
    Build(4, 2);
    engine.Frame();
    const std::size_t before = Clicks();
    menu->levelCheck();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(menu->level[static_cast<std::size_t>(i)]
                        ->GetComponent<platform::Button>()
                        ->interactable);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(
            menu->level2[static_cast<std::size_t>(i)]->GetComponent<platform::Image>()->Enabled());
    }
    // A click is heard only in the frame after the press, so the count is compared once that frame
    // has run.
    engine.Frame();
    EXPECT_EQ(Clicks(), before);  // no button of its own
}

TEST_F(MenusScriptHandlerTest, PlayLevelStoresTheLevelAndLoadsTheLevelScene) {
    Build();
    // Outlasts the five-second opening display, so the loading screen seen next was put up by
    // PlayLevel.
    Seconds(6);
    // The number is stored as passed, without comparing it to the list: 7 is accepted though the
    // list has five entries.
    menu->PlayLevel(7);
    EXPECT_TRUE(Shown(menu->loadingScreenObject));
    EXPECT_EQ(engine.prefs->GetInt(keys::Selected_level, -1), 7);
    engine.Frame();
    EXPECT_EQ(Scene(), Menus_Script_Handler::kLevelScene);
}

TEST_F(MenusScriptHandlerTest, VersusModeRefusesToStartWithoutAnEnemyCount) {
    Build();
    engine.Frame();
    menu->VSMode_btn();
    // The warning has to disappear on real time, even while the game is frozen.
    engine.time.SetTimeScale(0.0f);
    menu->enemy_input();
    EXPECT_TRUE(menu->warningEnemy->GetGameObject().ActiveSelf());
    // A refusal leaves nothing behind: no count is saved and no scene switch is waiting.
    EXPECT_FALSE(engine.prefs->HasKey(keys::enemiesSpawn));
    EXPECT_FALSE(engine.scenes.HasPendingSwitch());
    // The warning lasts about three seconds: still there after 2.9 s and gone by 3.1 s.
    Seconds(2.9);
    EXPECT_TRUE(menu->warningEnemy->GetGameObject().ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(menu->warningEnemy->GetGameObject().ActiveSelf());
    EXPECT_EQ(Scene(), "Menus");
}

TEST_F(MenusScriptHandlerTest, VersusModeStoresTheEnemyCountAndLoadsItsScene) {
    Build();
    Seconds(6);
    // Picks the option at index 4, so the saved index is also the number of enemies the player
    // read.
    menu->dropdown->GetComponent<platform::Dropdown>()->SetValue(4);
    menu->enemy_input();
    EXPECT_EQ(engine.prefs->GetInt(keys::enemiesSpawn, 0), 4);
    EXPECT_TRUE(Shown(menu->loadingScreenObject));
    EXPECT_FALSE(menu->warningEnemy->GetGameObject().ActiveSelf());
    engine.Frame();
    EXPECT_EQ(Scene(), Menus_Script_Handler::kVersusScene);
}

TEST_F(MenusScriptHandlerTest, AMissingSceneIsLoggedAndTheMenuStays) {
    // Replaces the fixture's list, leaving the level scene out.
    engine.scenes.SetBuildList({{"Menus", [](platform::Scene&) {}}});
    Build();
    engine.Frame();
    menu->PlayLevel(2);
    engine.Frame();
    EXPECT_EQ(Scene(), "Menus");
    EXPECT_TRUE(Logged("LevelModeScene"));
    // The chosen level is saved whether or not its scene can be loaded.
    EXPECT_EQ(engine.prefs->GetInt(keys::Selected_level, -1), 2);
}

TEST_F(MenusScriptHandlerTest, PanelButtonsSwitchTheirPanelsAndEachPlaysTheClick) {
    Build();
    engine.Frame();
    struct Step {
        const char* name;
        void (Menus_Script_Handler::*press)();
        Handle<GameObject> Menus_Script_Handler::*shows;
        Handle<GameObject> Menus_Script_Handler::*hides;
    };
    // The order matters: each later step hides the panel that the step before it showed, so its
    // check for a hidden panel has something to prove.
    const Step steps[] = {
        {"lvlmodebtn", &Menus_Script_Handler::lvlmodebtn, &Menus_Script_Handler::level_selection,
         &Menus_Script_Handler::gamemode},
        {"BackButton_lvlslction", &Menus_Script_Handler::BackButton_lvlslction,
         &Menus_Script_Handler::gamemode, &Menus_Script_Handler::level_selection},
        {"VSMode_btn", &Menus_Script_Handler::VSMode_btn, &Menus_Script_Handler::CompEne_dialog,
         &Menus_Script_Handler::gamemode},
        {"CompEnedialogbackbtn", &Menus_Script_Handler::CompEnedialogbackbtn,
         &Menus_Script_Handler::gamemode, &Menus_Script_Handler::CompEne_dialog},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::size_t before = Clicks();
        ((*menu).*s.press)();
        EXPECT_TRUE(Shown((*menu).*s.shows));
        EXPECT_FALSE(Shown((*menu).*s.hides));
        // The click is played in this frame, not during the press itself.
        engine.Frame();
        // Exactly one click per press. This is an ASSERT because the next line follows LastPlayed,
        // which needs something to have been played.
        ASSERT_EQ(Clicks(), before + 1);
        EXPECT_EQ(clicks->LastPlayed()->clip, "buttonClickSound");
    }

    menu->OnRateUsMarket();
    EXPECT_EQ(engine.application.OpenedAddresses().back(),
              "market://details?id=" + engine.application.identifier);
    menu->MoreAppsClick();
    EXPECT_EQ(engine.application.OpenedAddresses().back(), menu->moreAppsAddress);
    // One address from each of the two calls, so none of the panel buttons above opened a page.
    EXPECT_EQ(engine.application.OpenedAddresses().size(), 2u);
}

}  // namespace

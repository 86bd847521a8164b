/*
 * Moves the player from the main menu through weapon, level and versus panels to one of two
 * scenes. Choices reach the next scene through the preference store: PlayLevel writes the selected
 * level and enemy_input the enemy count, both before loading. levelCheck reads the saved unlock
 * count and opens that many level buttons. inLevelSelection decides whether the back key steps
 * back or quits, and timed displays run as routines in real time.
 */
#include "frontend/menus_script_handler.h"

#include <algorithm>

#include "sound_cues/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/store/prefs_store.h"
#include "state/saved_keys.h"

using platform::Prefs;
using platform::SetActive;

// "loadScreenDisplay" and "warningmsg" are started by these strings further down, so the names
// have to agree.
void Menus_Script_Handler::DeclareOperations(platform::OperationTable& table) {
    table.Add("playButton", &Menus_Script_Handler::playButton);
    table.Add("backButton", &Menus_Script_Handler::backButton);
    table.Add("level_selection_initaliztion", &Menus_Script_Handler::level_selection_initaliztion);
    table.Add("levelCheck", &Menus_Script_Handler::levelCheck);
    table.Add("PlayLevel", &Menus_Script_Handler::PlayLevel);
    table.Add("lvlmodebtn", &Menus_Script_Handler::lvlmodebtn);
    table.Add("BackButton_lvlslction", &Menus_Script_Handler::BackButton_lvlslction);
    table.Add("VSMode_btn", &Menus_Script_Handler::VSMode_btn);
    table.Add("CompEnedialogbackbtn", &Menus_Script_Handler::CompEnedialogbackbtn);
    table.Add("enemy_input", &Menus_Script_Handler::enemy_input);
    table.Add("OnRateUsMarket", &Menus_Script_Handler::OnRateUsMarket);
    table.Add("MoreAppsClick", &Menus_Script_Handler::MoreAppsClick);
    table.Add("loadScreenDisplay", &Menus_Script_Handler::loadScreenDisplay);
    table.Add("warningmsg", &Menus_Script_Handler::warningmsg);
}

void Menus_Script_Handler::Awake() {
    // The menu may be entered from a paused game.
    platform::GameTime().SetTimeScale(1.0f);
}

// The tagged object is looked up once and kept; ClickSound relies on it. The loading display then
// covers the menu for its first moments.
void Menus_Script_Handler::Start() {
    SoundManager = platform::GameObject::FindWithTag("Sound");
    if (!SoundManager) {
        platform::Logger().Warning("Menus_Script_Handler on " + GetGameObject().Path() +
                                   " found no object tagged \"Sound\"; its buttons stay silent");
    }
    StartCoroutine("loadScreenDisplay");
}

// The back key quits until playButton sets inLevelSelection. From then on it calls backButton,
// which keeps the flag set, so repeated presses return to the main menu without quitting until
// BackButton_lvlslction clears it.
void Menus_Script_Handler::Update() {
    if (!platform::Engine::Current().Get<platform::Input>().GetKeyDown(platform::Key::Escape)) {
        return;
    }
    if (inLevelSelection) {
        backButton();
    } else {
        platform::App().Quit();
    }
}

platform::Routine Menus_Script_Handler::loadScreenDisplay() {
    SetActive(loadingScreenObject, true);
    // Real time: the display must come down even under a frozen time scale.
    co_await platform::WaitForSecondsRealtime{kLoadingSeconds};
    SetActive(loadingScreenObject, false);
}

// `timer` is in real seconds. The notice is tested after the wait, since it may have gone in the
// meantime.
platform::Routine Menus_Script_Handler::warningmsg(float timer) {
    co_await platform::WaitForSecondsRealtime{timer};
    if (warningEnemy) warningEnemy->GetGameObject().SetActive(false);
}

void Menus_Script_Handler::ClickSound() const {
    if (!SoundManager) return;
    // The member SoundManager hides the class of the same name, so the leading :: is needed to
    // name the component type. An object without that component plays nothing.
    if (auto* player = SoundManager->GetComponent<::SoundManager>()) player->PlaySound(kClickSound);
}

// Sets the flag that turns the back key from quitting to stepping back, and brings the level
// buttons up to date before the weapon panel appears.
void Menus_Script_Handler::playButton() {
    ClickSound();
    SetActive(main_menu_screen, false);
    inLevelSelection = true;
    platform::GameTime().SetTimeScale(1.0f);
    levelCheck();
    SetActive(gunselect, true);
}

void Menus_Script_Handler::backButton() {
    ClickSound();
    SetActive(main_menu_screen, true);
    SetActive(level_selection, false);
    // Stays set: only BackButton_lvlslction lets the back key quit again.
    inLevelSelection = true;
}

void Menus_Script_Handler::level_selection_initaliztion() {
    platform::GameTime().SetTimeScale(1.0f);
    levelCheck();
}

// Opens levels and never locks one again. With 3 saved, ten buttons and two lock images, buttons 0
// to 2 become pressable and both images go off. A missing key reads as 1, which opens the first
// level on a new save; 0 or less opens nothing.
void Menus_Script_Handler::levelCheck() {
    const int n = Prefs().GetInt(keys::unlockLevel, 1);
    playerPrefUnlockValue = n;
    // A saved count beyond the list opens the whole list; the two lists may differ in length.
    const int buttons = std::min(n, static_cast<int>(level.size()));
    for (int i = 0; i < buttons; ++i) {
        const auto& entry = level[static_cast<std::size_t>(i)];
        // An empty slot is skipped but still counts, so the later entries keep their level
        // numbers.
        if (!entry) continue;
        if (auto* button = entry->GetComponent<platform::Button>()) button->interactable = true;
    }
    const int locks = std::min(n, static_cast<int>(level2.size()));
    for (int i = 0; i < locks; ++i) {
        const auto& entry = level2[static_cast<std::size_t>(i)];
        if (!entry) continue;
        // Disables just the image component; the lock's object stays active.
        if (auto* image = entry->GetComponent<platform::Image>()) image->SetEnabled(false);
    }
}

// The number is stored as given, without a check against the unlock count; levelCheck's button
// states are what limit the choice. It is written before the load so that the new scene can find
// it.
void Menus_Script_Handler::PlayLevel(int levelNumber) {
    ClickSound();
    SetActive(loadingScreenObject, true);
    Prefs().SetInt(keys::Selected_level, levelNumber);
    platform::Scenes().LoadScene(kLevelScene);
}

// The mode panel gives way to the level list here and to the versus dialog in VSMode_btn; each has
// its own back button that restores it.
void Menus_Script_Handler::lvlmodebtn() {
    ClickSound();
    SetActive(gamemode, false);
    SetActive(level_selection, true);
}

void Menus_Script_Handler::BackButton_lvlslction() {
    ClickSound();
    SetActive(level_selection, false);
    SetActive(gamemode, true);
    inLevelSelection = false;
}

void Menus_Script_Handler::VSMode_btn() {
    ClickSound();
    SetActive(CompEne_dialog, true);
    SetActive(gamemode, false);
}

void Menus_Script_Handler::CompEnedialogbackbtn() {
    ClickSound();
    SetActive(CompEne_dialog, false);
    SetActive(gamemode, true);
}

// A value of 0 counts as no choice and brings up the notice, and a missing drop-down is treated
// the same way after its error line. A value of 3 stores 3 enemies and loads the versus scene.
void Menus_Script_Handler::enemy_input() {
    ClickSound();
    const platform::Dropdown* list =
        dropdown ? dropdown->GetComponent<platform::Dropdown>() : nullptr;
    if (!list) {
        platform::Logger().Error("Menus_Script_Handler on " + GetGameObject().Path() +
                                 " has no enemy-count drop-down; the versus mode stays closed");
    }
    const int count = list ? list->Value() : 0;
    if (count > 0) {
        Prefs().SetInt(keys::enemiesSpawn, count);
        // Started before the load so that the loading display is already up when the scene
        // changes.
        StartCoroutine("loadScreenDisplay");
        platform::Scenes().LoadScene(kVersusScene);
        return;
    }
    if (warningEnemy) warningEnemy->GetGameObject().SetActive(true);
    // A second tap restarts the notice's time instead of letting the first one cut it short.
    StopCoroutine("warningmsg");
    StartCoroutine("warningmsg", kWarningSeconds);
}

void Menus_Script_Handler::OnRateUsMarket() {
    ClickSound();
    // Prefix and identifier are joined with nothing between them, so storePagePrefix has to end
    // exactly where the identifier begins.
    platform::App().OpenURL(storePagePrefix + platform::App().identifier);
}

void Menus_Script_Handler::MoreAppsClick() {
    ClickSound();
    // The bare application identifier is no address the device could open, so it is not sent.
    platform::App().OpenURL(moreAppsAddress);
}

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

/// A menu of its own scene: a main screen, a weapon-select step, a game-mode panel, a numbered
/// level list opened by the saved count of open levels, a versus mode that asks for an enemy
/// count, a rating link and a loading display. It plays levels in "LevelModeScene" and the
/// versus mode in "VsModeScene".
class Menus_Script_Handler : public platform::Script<Menus_Script_Handler> {
public:
    static constexpr std::string_view kTypeName = "Menus_Script_Handler";
    static void DeclareOperations(platform::OperationTable& table);

    static constexpr std::string_view kLevelScene = "LevelModeScene";
    static constexpr std::string_view kVersusScene = "VsModeScene";
    /// Real seconds the loading display stays up.
    static constexpr float kLoadingSeconds = 5.0f;
    /// Real seconds the enemy-count notice stays up.
    static constexpr float kWarningSeconds = 3.0f;
    /// The sound player's button click.
    static constexpr int kClickSound = 0;

    platform::Handle<platform::GameObject> loadingScreenObject;
    platform::Handle<platform::GameObject> main_menu_screen;
    platform::Handle<platform::GameObject> level_selection;
    platform::Handle<platform::GameObject> gamemode;
    /// The versus-mode dialog.
    platform::Handle<platform::GameObject> CompEne_dialog;
    platform::Handle<platform::GameObject> gunselect;
    /// The level list in level order; each object carries a Button.
    std::vector<platform::Handle<platform::GameObject>> level;
    /// The lock image of the same level; each object carries an Image.
    std::vector<platform::Handle<platform::GameObject>> level2;
    /// The notice to choose an enemy count.
    platform::Handle<platform::Image> warningEnemy;
    /// Carries the Dropdown of the enemy count; entry 0 means none chosen.
    platform::Handle<platform::GameObject> dropdown;
    /// Where the developer's store page is (a setting).
    std::string moreAppsAddress = "market://search?q=pub:Soldier+Studio";
    std::string storePagePrefix = "market://details?id=";

    /// The object tagged "Sound", looked up before the first frame.
    platform::Handle<platform::GameObject> SoundManager;
    /// The number of open levels last read.
    int playerPrefUnlockValue = 0;
    /// True from the weapon-select step on: the back key then returns to the main screen
    /// instead of quitting.
    bool inLevelSelection = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void playButton();
    void backButton();
    void level_selection_initaliztion();
    /// Opens levels 0 ... "unlockLevel" - 1 of the list.
    void levelCheck();
    void PlayLevel(int levelNumber);
    void lvlmodebtn();
    void BackButton_lvlslction();
    void VSMode_btn();
    void CompEnedialogbackbtn();
    /// Starts the versus mode with the chosen enemy count, or shows the notice when none is.
    void enemy_input();
    void OnRateUsMarket();
    void MoreAppsClick();

    platform::Routine loadScreenDisplay();
    platform::Routine warningmsg(float timer);

private:
    void ClickSound() const;
};

/*
 * Resets the static values of fourteen game classes by calling ResetStatics on each, so that one
 * process can play several games in a row.
 */
#include "app/process_state.h"

#include "frontend/gun_selection.h"
#include "frontend/gun_selection_script.h"
#include "frontend/gun_selection_script1.h"
#include "frontend/level_selection.h"
#include "frontend/main_menu_script.h"
#include "meta/daily_reward.h"
#include "meta/game_settings_manager.h"
#include "mission/enemies_gen_pp_vs_mode.h"
#include "mission/game_controller_map.h"
#include "mission/game_manager.h"
#include "mission/objectives_handler.h"
#include "mission/time_controller.h"
#include "mission/ui_manager.h"
#include "state/level_manegs.h"

// A class that gains static state needs its own call here, or its values carry over from one
// scenario to the next when `soldier run` is given several files.
void ResetProcessState() {
    LevelManegs::ResetStatics();
    MainMenuScript::ResetStatics();
    TimeController::ResetStatics();
    GunSelectionScript1::ResetStatics();
    GunSelectionScript::ResetStatics();
    GunSelection::ResetStatics();
    LevelSelection::ResetStatics();
    DailyReward::ResetStatics();
    GameManager::ResetStatics();
    ObjectivesHandler::ResetStatics();
    GameControllerMap::ResetStatics();
    EnemiesGen_PPvsMode::ResetStatics();
    UIManager::ResetStatics();
    GameSettingsManager::ResetStatics();
}

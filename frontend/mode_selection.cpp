/*
 * Backs a menu whose two mode buttons share one path: raise the loading display, save the mode
 * text, then load the matching scene in a coroutine. The exit dialog follows isExit, which the
 * back key flips and the dialog's refusal clears. The remaining buttons pass the address they
 * receive to the application.
 */
#include "frontend/mode_selection.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/store/prefs_store.h"
#include "state/saved_keys.h"
#include "state/scene_flow.h"

using platform::SetActive;

void ModeSelection::DeclareOperations(platform::OperationTable& table) {
    table.Add("TrainingMode", &ModeSelection::TrainingMode);
    table.Add("CarrierMode", &ModeSelection::CarrierMode);
    table.Add("YesExit", &ModeSelection::YesExit);
    table.Add("NoExit", &ModeSelection::NoExit);
    table.Add("MoreApps", &ModeSelection::MoreApps);
    table.Add("Rateus", &ModeSelection::Rateus);
    table.Add("PrivacyPolicy", &ModeSelection::PrivacyPolicy);
}

void ModeSelection::Start() {
    platform::App().sleepTimeout = -1;
    // The chooser may be entered from a paused game.
    platform::GameTime().SetTimeScale(1.0f);
}

void ModeSelection::Update() {
    if (!platform::Engine::Current().Get<platform::Input>().GetKeyDown(platform::Key::Escape)) {
        return;
    }
    isExit = !isExit;
    SetActive(exitDlg, isExit);
}

void ModeSelection::Choose(std::string_view mode, std::string_view scene) {
    // The display goes up and the mode is stored before the load starts, so neither depends on how
    // far the coroutine gets.
    SetActive(loading, true);
    platform::Prefs().SetString(keys::Mode, mode);
    StartCoroutine(scene_flow::SceneLoading(std::string(scene)));
}

void ModeSelection::TrainingMode() {
    Choose(kTrainingMode, kTrainingScene);
}

void ModeSelection::CarrierMode() {
    Choose(kCarrierMode, kCarrierScene);
}

void ModeSelection::NoExit() {
    SetActive(exitDlg, false);
    // The flag must fall with the dialog: left true, the next back press would flip it to false
    // and open nothing.
    isExit = false;
}

void ModeSelection::YesExit() {
    platform::App().Quit();
}

void ModeSelection::MoreApps(const std::string& moreApps) {
    platform::App().OpenURL(moreApps);
}

void ModeSelection::Rateus(const std::string& rateUs) {
    platform::App().OpenURL(rateUs);
}

void ModeSelection::PrivacyPolicy(const std::string& Policy) {
    platform::App().OpenURL(Policy);
}

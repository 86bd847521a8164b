#include "frontend/main_menu_script.h"

#include "platform/engine.h"
#include "state/saved_keys.h"

void MainMenuScript::DeclareOperations(platform::OperationTable& table) {
    table.Add("EnableMenu", &MainMenuScript::EnableMenu);
}

void MainMenuScript::Awake() { instance = this; }

void MainMenuScript::Start() {
    instance = this;
    // The lobby may be entered from a paused game.
    platform::GameTime().SetTimeScale(1.0f);
    if (!UIMenu.empty()) platform::SetActive(UIMenu[0], false);
    if (EarningText) EarningText->text = std::to_string(platform::Prefs().GetInt(keys::TotalEarning));
    if (OnStoryLevelSelection) {
        platform::SetActive(fog, false);
        if (static_cast<int>(UIMenu.size()) > kStoryPanel && UIMenu[kStoryPanel]) {
            EnableMenu(UIMenu[kStoryPanel].Get());
        } else {
            platform::Logger().Error("MainMenuScript has no story mission panel (menu panel 8)");
        }
        OnStoryLevelSelection = false;
    }
}

void MainMenuScript::EnableMenu(platform::GameObject* Obj) {
    if (!Obj) return;
    if (Obj->ActiveSelf()) Obj->SetActive(false);
    for (auto& panel : UIMenu) platform::SetActive(panel, false);
    Obj->SetActive(true);
}

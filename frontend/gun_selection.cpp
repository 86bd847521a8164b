#include "frontend/gun_selection.h"

#include <cstddef>
#include <string>

#include "platform/core/application.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/prefs_store.h"
#include "state/saved_keys.h"
#include "state/scene_flow.h"
#include "state/wallet.h"

using platform::Prefs;

namespace {

/// Shows only entry `shown` of `list`.
void ShowOnly(const std::vector<platform::Handle<platform::GameObject>>& list, int shown) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        platform::SetActive(list[i], static_cast<int>(i) == shown);
    }
}

template <typename T>
bool Holds(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size());
}

}  // namespace

void GunSelection::DeclareOperations(platform::OperationTable& table) {
    table.Add("SelectGun", &GunSelection::SelectGun);
    table.Add("Play", &GunSelection::Play);
    table.Add("ShowDialogs", &GunSelection::ShowDialogs);
    table.Add("EnableMenu", &GunSelection::EnableMenu);
    table.Add("No", &GunSelection::No);
    table.Add("Back", &GunSelection::Back);
    table.Add("Onloading", &GunSelection::Onloading);
    table.Add("Watch_Video", &GunSelection::Watch_Video);
}

std::string GunSelection::KeyOf(int weapon) {
    return keys::Numbered(keys::Gun, weapon + 1);
}

void GunSelection::Awake() {
    Prefs().SetInt(KeyOf(0), 1);
    const int last = Prefs().GetInt(keys::Gun, 0);
    // A weapon this store no longer has (a save from a longer list) falls back to the free one.
    SelectGun(Holds(GunsList, last) ? last : 0);
}

void GunSelection::Start() {
    platform::Audio().SetVolume(1.0f);
    platform::GameTime().SetTimeScale(1.0f);
    platform::App().sleepTimeout = -1;
    isLocked = false;
    Coins().ShowOn(totalEarningTxt);
}

void GunSelection::Update() {
    platform::SetActive(Lock, isLocked);
    platform::SetActive(BuyButton, isLocked);
    platform::SetActive(playButton, !isLocked);
    isLocked = Prefs().GetInt(KeyOf(activeObjectIdx), 0) != 1;
}

void GunSelection::SelectGun(int _index) {
    if (!Holds(GunsList, _index)) {
        platform::Logger().Error("GunSelection: no weapon " + std::to_string(_index));
        return;
    }
    activeObjectIdx = _index;
    ShowOnly(GunsList, _index);
    ShowOnly(Specifications, _index);
    ShowOnly(Glow, _index);
    if (GunPrice && Holds(GunsPrice, _index))
        GunPrice->text = std::to_string(GunsPrice[static_cast<std::size_t>(_index)]);
}

void GunSelection::Play() {
    if (scene_flow::LoadUnderWay(loadingpanel)) return;
    if (isLocked) {
        ShowDialogs();
        return;
    }
    EnableMenu(loadingpanel.Get());
    Prefs().SetInt(keys::Gun, activeObjectIdx);
    platform::Logger().Info("Gun :" + std::to_string(Prefs().GetInt(keys::Gun, 0)));
    Invoke("Onloading", kLoadingSeconds);
}

void GunSelection::ShowDialogs() {
    const int k = activeObjectIdx;
    // The buy button follows the lock a frame or two late; a press on it for a weapon already
    // owned is a second press of one purchase, not a wish to buy with coins that are gone.
    if (Prefs().GetInt(KeyOf(k), 0) == 1) return;
    // Weapon 0 is every player's and never sold.
    const bool forSale = k >= 1 && Holds(GunsPrice, k);
    if (forSale) {
        const int price = GunsPrice[static_cast<std::size_t>(k)];
        if (Prefs().GetInt(KeyOf(k), 0) == 0 && Coins().Spend(price, KeyOf(k))) {
            Prefs().SetInt(KeyOf(k), 1);
            isLocked = true;
            return;
        }
    }
    EnableMenu(insuficientCash.Get());
}

void GunSelection::EnableMenu(platform::GameObject* obj) {
    if (!obj) return;
    if (obj->ActiveSelf()) {
        obj->SetActive(false);
        return;
    }
    platform::SetActive(weaponselection, false);
    platform::SetActive(MainMenu, false);
    platform::SetActive(insuficientCash, false);
    platform::SetActive(loadingpanel, false);
    obj->SetActive(true);
}

void GunSelection::No() {
    platform::SetActive(insuficientCash, false);
    // The notice came in through EnableMenu, which put the selection away with the models and
    // buttons inside it; without it the store would stand empty.
    platform::SetActive(weaponselection, true);
    if (Holds(GunsList, activeObjectIdx))
        platform::SetActive(GunsList[static_cast<std::size_t>(activeObjectIdx)], true);
}

void GunSelection::Back() {
    GoToLevelScreen();
}

void GunSelection::Onloading() {
    GoToLevelScreen();
}

void GunSelection::GoToLevelScreen() {
    if (scene_flow::LoadScene(kLevelScene)) return;
    // Nowhere to go: the player is handed the store back rather than a loading panel for good.
    platform::SetActive(loadingpanel, false);
    platform::SetActive(weaponselection, true);
}

#include "frontend/gun_selection_script1.h"

#include <array>
#include <cstddef>
#include <string>

#include "frontend/selected_weapons.h"
#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/prefs_store.h"
#include "state/saved_keys.h"
#include "state/wallet.h"

using platform::Handle;
using platform::Image;
using platform::Prefs;
using platform::Text;

namespace {

using Shop = GunSelectionScript1;

/// One weapon of the shop, by shop index. The M1991 every player owns has no key, no price and
/// no price label.
struct ShopRow {
    std::string_view key;
    int Shop::*price;
    Handle<Text> Shop::*priceText;
    Handle<Image> Shop::*image;
    std::string_view purchaseLine;
};

constexpr std::array<ShopRow, 9> kShopRows = {{
    {{}, nullptr, nullptr, &Shop::M1991_img, {}},
    {keys::ShopWeapons[0], &Shop::priceofmachinegun, &Shop::PriceOfMachingun, &Shop::Machinegun_img,
     "TotalEarning >= priceofmachinegun"},
    {keys::ShopWeapons[1], &Shop::priceofAk47, &Shop::PriceOfAk47, &Shop::Ak47_img,
     "TotalEarning >= priceofAk47"},
    {keys::ShopWeapons[2], &Shop::priceofSniper, &Shop::PriceOfSniper, &Shop::Sniper_img,
     "TotalEarning >= priceofSniper"},
    {keys::ShopWeapons[3], &Shop::priceofShotGun, &Shop::PriceOfShotGun, &Shop::ShotGun_img,
     "TotalEarning >= priceofShotGun"},
    {keys::ShopWeapons[4], &Shop::priceofMP5, &Shop::PriceOfMP5, &Shop::MP5_img,
     "TotalEarning >= priceofMP5"},
    {keys::ShopWeapons[5], &Shop::priceofSmg, &Shop::PriceOfSMG, &Shop::SMG_img,
     "TotalEarning >= priceofSmg"},
    {keys::ShopWeapons[6], &Shop::priceofScRifle, &Shop::PriceOfSCRifle, &Shop::SCRifle_img,
     "TotalEarning >= priceofScRifle"},
    {keys::ShopWeapons[7], &Shop::priceofHmg, &Shop::PriceOfHMG, &Shop::HMG_img,
     "TotalEarning >= priceofHmg"},
}};

/// The row of a shop index, or null past the table (a scene with more models than weapons).
const ShopRow* RowOf(int index) {
    if (index < 0 || index >= static_cast<int>(kShopRows.size())) return nullptr;
    return &kShopRows[static_cast<std::size_t>(index)];
}

template <typename Widget>
void Show(const Handle<Widget>& widget, bool shown) {
    if (widget) widget->GetGameObject().SetActive(shown);
}

}  // namespace

void GunSelectionScript1::DeclareOperations(platform::OperationTable& table) {
    table.Add("Btn_GunSelction", &GunSelectionScript1::Btn_GunSelction);
    table.Add("Back_Btn_GunSelction", &GunSelectionScript1::Back_Btn_GunSelction);
    table.Add("Previous", &GunSelectionScript1::Previous);
    table.Add("Next", &GunSelectionScript1::Next);
    table.Add("Buy_Weapon", &GunSelectionScript1::Buy_Weapon);
    table.Add("RewardedVideo", &GunSelectionScript1::RewardedVideo);
    table.Add("LessCoins", &GunSelectionScript1::LessCoins);
}

void GunSelectionScript1::Start() {
    platform::SetActive(Buy, false);
    Coins().ShowOn(TotalEarning);
}

void GunSelectionScript1::Click() {
    if (SoundManager) SoundManager->Play();
}

void GunSelectionScript1::Btn_GunSelction() {
    Click();
    platform::SetActive(gunselection, true);
}

void GunSelectionScript1::Back_Btn_GunSelction() {
    platform::SetActive(gunselection, false);
    Click();
    if (auto* row = GetComponent<SelectedWeapons>()) row->UnlockWeapons();
    Prefs().SetInt(keys::GunIndex, index);
}

void GunSelectionScript1::Previous() {
    Page(-1);
}
void GunSelectionScript1::Next() {
    Page(1);
}

void GunSelectionScript1::Page(int step) {
    Click();
    for (const ShopRow& row : kShopRows) {
        if (row.priceText) Show(this->*row.priceText, false);
        Show(this->*row.image, false);
    }
    const int count = static_cast<int>(Guns.size());
    // Without models there is nothing to page through; the weapon on show stays.
    if (count == 0) {
        ShowWeapon();
        return;
    }
    if (index >= 0 && index < count)
        platform::SetActive(Guns[static_cast<std::size_t>(index)], false);
    index = ((index + step) % count + count) % count;
    ShowWeapon();
    platform::SetActive(Guns[static_cast<std::size_t>(index)], true);
}

void GunSelectionScript1::ShowWeapon() {
    const ShopRow* row = RowOf(index);
    if (!row) {
        // A model with no weapon behind it can be neither bought nor chosen.
        platform::SetActive(Buy, false);
        platform::SetActive(select, false);
        return;
    }
    Show(this->*row->image, true);
    if (row->key.empty()) {
        platform::SetActive(Buy, false);
        platform::SetActive(select, true);
        return;
    }
    const bool owned = Prefs().GetInt(row->key, 0) == 1;
    Show(this->*row->priceText, !owned);
    platform::SetActive(Buy, !owned);
    platform::SetActive(select, owned);
}

void GunSelectionScript1::Buy_Weapon() {
    Click();
    const ShopRow* row = RowOf(index);
    // A key another writer set to something other than 0 or 1 shows as for sale, yet is not
    // sold: only a weapon whose key reads 0 can be bought.
    const bool sold = row && !row->key.empty() && Prefs().GetInt(row->key, 0) == 0 &&
                      Coins().Spend(this->*row->price, row->key);
    // A fresh notice stays its full second, not what was left of an earlier press's.
    StopCoroutine("LessCoins");
    if (!sold) {
        Show(NoEnoughCoins, true);
        StartCoroutine("LessCoins");
        return;
    }
    platform::Logger().Info(row->purchaseLine);
    platform::SetActive(select, true);
    platform::SetActive(Buy, false);
    Show(this->*row->priceText, false);
    Prefs().SetInt(row->key, 1);
    TotalEarningM = Coins().Balance();
    StartCoroutine("LessCoins");
}

platform::Routine GunSelectionScript1::LessCoins() {
    co_await platform::WaitForSeconds{kNoticeSeconds};
    Show(NoEnoughCoins, false);
}

void GunSelectionScript1::RewardedVideo() {
    platform::AdsFacade& ads = platform::Ads();
    ads.ClearRewardHandlers();
    Handle<GunSelectionScript1> self = this;
    ads.AddVideoCompleteHandler(
        [self](platform::AdsFacade& sender, const platform::VideoCompleteArgs& args) {
            if (self) self->earningtext(sender, args);
        },
        this);
    ads.ShowRewardedVideo();
}

void GunSelectionScript1::earningtext(platform::AdsFacade& sender,
                                      const platform::VideoCompleteArgs&) {
    Coins().Earn(kVideoCoins);
    sender.ClearRewardHandlers();
}

/*
 * Runs the in-game shop panel: opening and closing it, paging round the weapons, buying with coins
 * and earning coins from a video. Previous and Next both go through Page, which clears the old
 * weapon's display, moves index and lets ShowWeapon pick the buttons from the saved ownership key.
 * Buy_Weapon works on the offer at that index, and closing the panel saves the index. Guns and
 * offers must stay in the same order, as BuildShopPanel fills them in one loop.
 */
#include "frontend/gun_selection_script1.h"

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

namespace {

// Takes both pictures and price labels. The empty-handle test is needed because BuildShopPanel
// gives a free weapon no price label.
template <typename Widget>
void Show(const Handle<Widget>& widget, bool shown) {
    if (widget) widget->GetGameObject().SetActive(shown);
}

}  // namespace

// BuildShopPanel binds its buttons to these strings, odd spellings included, so a name changed
// here has to change there as well.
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
    // WeaponShop puts SelectedWeapons on the same object as this script, which is why GetComponent
    // finds it. The call comes at closing, after any purchase made in the panel has written its
    // key.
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
    // Each offer's label and picture is hidden, not just the current one's, because ShowWeapon
    // afterwards touches only the weapon at the new index.
    for (const WeaponOffer& offer : offers) {
        Show(offer.price, false);
        Show(offer.image, false);
    }
    const int count = static_cast<int>(Guns.size());
    // Without models there is nothing to page through; the weapon on show stays.
    if (count == 0) {
        ShowWeapon();
        return;
    }
    if (index >= 0 && index < count)
        platform::SetActive(Guns[static_cast<std::size_t>(index)], false);
    // Adding count before the second remainder keeps the result from going negative, as C++ gives
    // -1 % 4 as -1. With four models, stepping back from 0 gives -1, then 3, so it wraps to the
    // last; stepping on from 3 gives 4, then 0.
    index = ((index + step) % count + count) % count;
    ShowWeapon();
    platform::SetActive(Guns[static_cast<std::size_t>(index)], true);
}

// Sets the buttons for the weapon at index but leaves other weapons' pictures and labels alone, so
// a caller that changes index has to hide those first, as Page does.
void GunSelectionScript1::ShowWeapon() {
    const WeaponOffer* offer = OfferAt(offers, index);
    if (!offer) {
        // A model with no weapon behind it can be neither bought nor chosen.
        platform::SetActive(Buy, false);
        platform::SetActive(select, false);
        return;
    }
    Show(offer->image, true);
    if (offer->Free()) {
        platform::SetActive(Buy, false);
        platform::SetActive(select, true);
        return;
    }
    const bool owned = Prefs().GetInt(offer->weapon.shop.key, 0) == 1;
    Show(offer->price, !owned);
    platform::SetActive(Buy, !owned);
    platform::SetActive(select, owned);
}

void GunSelectionScript1::Buy_Weapon() {
    Click();
    const WeaponOffer* offer = OfferAt(offers, index);
    // A key another writer set to something other than 0 or 1 shows as for sale, yet is not
    // sold: only a weapon whose key reads 0 can be bought.
    const bool sold = offer && !offer->Free() && Prefs().GetInt(offer->weapon.shop.key, 0) == 0 &&
                      Coins().Spend(offer->weapon.shop.price, offer->weapon.shop.key);
    // A fresh notice stays its full second, not what was left of an earlier press's.
    StopCoroutine("LessCoins");
    if (!sold) {
        Show(NoEnoughCoins, true);
        StartCoroutine("LessCoins");
        return;
    }
    platform::Logger().Info("TotalEarning >= " + std::string(offer->weapon.shop.priceName));
    platform::SetActive(select, true);
    platform::SetActive(Buy, false);
    Show(offer->price, false);
    // Once this reads 1, another press on the same weapon fails the test above before Spend is
    // tried, so it is paid for once.
    Prefs().SetInt(offer->weapon.shop.key, 1);
    TotalEarningM = Coins().Balance();
    // A notice from an earlier failed press may still be up, and its timer was stopped above.
    // Without a new one it would stay on screen after the purchase.
    StartCoroutine("LessCoins");
}

platform::Routine GunSelectionScript1::LessCoins() {
    co_await platform::WaitForSeconds{kNoticeSeconds};
    Show(NoEnoughCoins, false);
}

void GunSelectionScript1::RewardedVideo() {
    platform::AdsFacade& ads = platform::Ads();
    // Clearing before adding leaves one handler however often the button is pressed, so one
    // finished video pays once.
    ads.ClearRewardHandlers();
    Handle<GunSelectionScript1> self = this;
    ads.AddVideoCompleteHandler(
        [self](platform::AdsFacade& sender, const platform::VideoCompleteArgs& args) {
            // The handle is tested when the video ends, since the script may have been destroyed
            // along with its scene by then.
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

/*
 * Pages through the weapons on offer, sells them for coins and saves the chosen one. ChangeWeapon
 * moves index and redraws model, picture, price and buttons from the offer found there; Buy_Weapon
 * and SelectWeapon then act on that same index. Guns and offers are read with one index, so both
 * must keep the same order. Ownership lives in Prefs under each offer's key, where 1 means owned,
 * and is read afresh for each redraw and purchase.
 */
#include "frontend/gun_selection_script.h"

#include <cstddef>
#include <string>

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

void Show(const Handle<Image>& image, bool shown) {
    if (image) image->GetGameObject().SetActive(shown);
}

void Write(const Handle<platform::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

// Buy_Weapon starts and stops the notice's timer by the name LessCoins, so that string and the one
// here have to change together.
void GunSelectionScript::DeclareOperations(platform::OperationTable& table) {
    table.Add("ChangeWeapon", &GunSelectionScript::ChangeWeapon);
    table.Add("Buy_Weapon", &GunSelectionScript::Buy_Weapon);
    table.Add("SetMetSet", &GunSelectionScript::SetMetSet);
    table.Add("SelectWeapon", &GunSelectionScript::SelectWeapon);
    table.Add("Back_Btn_GunSelction", &GunSelectionScript::Back_Btn_GunSelction);
    table.Add("OnLoading", &GunSelectionScript::OnLoading);
    table.Add("RewardedVideo", &GunSelectionScript::RewardedVideo);
    table.Add("LessCoins", &GunSelectionScript::LessCoins);
}

void GunSelectionScript::Start() {
    platform::SetActive(Buy, false);
    Coins().ShowOn(TotalEarning);
    // A step of 0 moves nothing but runs the whole redraw, which brings the model, price and
    // buttons in line with the saved keys.
    ChangeWeapon(0);
}

void GunSelectionScript::ChangeWeapon(int Index) {
    for (const WeaponOffer& offer : offers) Show(offer.image, false);
    const int count = static_cast<int>(Guns.size());
    if (count == 0) return;
    const int wanted = index + Index;
    // The arrows hide at the ends, yet a stale binding or a scripted call may still step past
    // one: the weapon on show stays rather than indexing outside the models.
    if (wanted >= 0 && wanted < count) {
        // The old model goes off while index still names it; once index is overwritten, nothing
        // here remembers which model was out.
        if (index >= 0 && index < count)
            platform::SetActive(Guns[static_cast<std::size_t>(index)], false);
        index = wanted;
    }
    // With three models the arrow hides at index 2. One more step of 1 would make wanted 3, which
    // the range test drops, so index stays 2 and the same weapon is drawn again.
    platform::SetActive(NextBtn, index != count - 1);
    platform::SetActive(Guns[static_cast<std::size_t>(index)], true);

    const WeaponOffer* offer = OfferAt(offers, index);
    if (!offer) return;
    Show(offer->image, true);
    if (offer->Free()) {
        platform::SetActive(PreviousBtn, false);
        Write(PriceofGun, "0");
        platform::SetActive(Buy, false);
        platform::SetActive(select, true);
        return;
    }
    platform::SetActive(PreviousBtn, true);
    const bool owned = Prefs().GetInt(offer->weapon.shop.key, 0) == 1;
    // An owned weapon costs nothing more; left alone, the label would show the price of the
    // weapon paged away from.
    Write(PriceofGun, owned ? "0" : std::to_string(offer->weapon.shop.price));
    platform::SetActive(Buy, !owned);
    platform::SetActive(select, owned);
}

void GunSelectionScript::Buy_Weapon() {
    const WeaponOffer* offer = OfferAt(offers, index);
    const bool forSale = offer && !offer->Free() && Prefs().GetInt(offer->weapon.shop.key, 0) == 0;
    // Spend is reached only when the key reads 0, so a second press after a purchase finds 1 and
    // takes no more coins.
    if (forSale && Coins().Spend(offer->weapon.shop.price, offer->weapon.shop.key)) {
        Prefs().SetInt(offer->weapon.shop.key, 1);
        TotalEarningM = Coins().Balance();
        SetMetSet();
    } else {
        if (NoEnoughCoins) NoEnoughCoins->GetGameObject().SetActive(true);
        // A fresh notice stays its full second, not what was left of an earlier press's.
        StopCoroutine("LessCoins");
        StartCoroutine("LessCoins");
    }
}

void GunSelectionScript::SetMetSet() {
    platform::SetActive(select, true);
    platform::SetActive(Buy, false);
}

void GunSelectionScript::SelectWeapon() {
    // The in-game shop writes its index to this same key when its panel closes, so both stores
    // must list the weapons in one order.
    Prefs().SetInt(keys::GunIndex, index);
}

void GunSelectionScript::Back_Btn_GunSelction() {
    platform::SetActive(gunselection, false);
}

void GunSelectionScript::OnLoading() {
    platform::SetActive(MainLoading, true);
    platform::SetActive(GunsObject, false);
}

platform::Routine GunSelectionScript::LessCoins() {
    co_await platform::WaitForSeconds{kNoticeSeconds};
    Show(NoEnoughCoins, false);
}

void GunSelectionScript::RewardedVideo() {
    platform::AdsFacade& ads = platform::Ads();
    // Handlers from an earlier press go first; otherwise two presses could leave two handlers on
    // one video and pay 200 coins instead of 100.
    ads.ClearRewardHandlers();
    // The video ends some time later, when this script may be gone, so the callback tests a handle
    // instead of keeping a bare pointer.
    Handle<GunSelectionScript> self = this;
    ads.AddVideoCompleteHandler(
        [self](platform::AdsFacade& sender, const platform::VideoCompleteArgs& args) {
            if (self) self->earningtext(sender, args);
        },
        this);
    ads.ShowRewardedVideo();
}

void GunSelectionScript::earningtext(platform::AdsFacade& sender,
                                     const platform::VideoCompleteArgs&) {
    Coins().Earn(kVideoCoins);
    // Dropping the handler once it has paid keeps a later video from paying through it again.
    sender.ClearRewardHandlers();
}

/*
 * Steps a carousel of vehicles, saves the chosen one and sells locked ones for coins. Awake
 * records where each vehicle stands before an arrow can move it; both arrows then change the
 * index, hide everything and show one vehicle lifted from its recorded place. Ownership lives in
 * the saved preferences, one key a vehicle, while isLocked is the flag that decides whether the
 * play and buy buttons act. The other lists run parallel to vehicleList by index.
 */
#include "meta/car_selection.h"

#include <array>
#include <cstddef>
#include <string>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/prefs_store.h"
#include "platform/tween/tween.h"
#include "state/saved_keys.h"
#include "state/scene_flow.h"
#include "state/wallet.h"

using platform::Prefs;

namespace {

// The parallel lists may be shorter than vehicleList, so an index is tested here before At reads
// them.
template <typename T>
bool Holds(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size());
}

// Does no range check: the index must have passed Holds or come from vehicleList's own bounds,
// since a negative one would turn into a huge size_t.
template <typename T>
const T& At(const std::vector<T>& list, int i) {
    return list[static_cast<std::size_t>(i)];
}

/// The ownership key of vehicle `index`.
std::string KeyOf(int index) {
    // Keys count from 1 and the list from 0, so index 2 is owned under number 3. The bare key
    // without a number holds the chosen vehicle instead.
    return keys::Numbered(keys::Vehicle, index + 1);
}

}  // namespace

void CarSelection::DeclareOperations(platform::OperationTable& table) {
    table.Add("LeftFun", &CarSelection::LeftFun);
    table.Add("RightFun", &CarSelection::RightFun);
    table.Add("BuyFun", &CarSelection::BuyFun);
    table.Add("NextBtnFun", &CarSelection::NextBtnFun);
    table.Add("showAd", &CarSelection::showAd);
    table.Add("RateUs", &CarSelection::RateUs);
    table.Add("MoreApps", &CarSelection::MoreApps);
}

void CarSelection::Awake() {
    // Taken at once: an arrow pressed before the first frame already lifts a vehicle.
    restingPlaces_.clear();
    for (const auto& vehicle : vehicleList) {
        // An empty handle still adds a zero entry, which keeps the indexes in step with
        // vehicleList.
        restingPlaces_.push_back(vehicle ? vehicle->GetTransform().Position()
                                         : platform::Vec3::Zero());
    }
}

void CarSelection::Start() {
    platform::Logger().Info("thisval");
    platform::App().sleepTimeout = -1;
    platform::GameTime().SetTimeScale(1.0f);
    isLocked = false;
    Coins().ShowOn(totalEarningTxt);
    // Written at every start, so the first vehicle is always owned.
    Prefs().SetInt(KeyOf(0), 1);
}

void CarSelection::LeftFun() {
    const int count = static_cast<int>(vehicleList.size());
    // With no vehicles the wrap below would give index -1, which At cannot take.
    if (count == 0) return;
    // With four vehicles, 0 wraps to 3.
    activeObjectIdx = activeObjectIdx <= 0 ? count - 1 : activeObjectIdx - 1;
    HideAll();
    ShowVehicle(activeObjectIdx);
}

void CarSelection::RightFun() {
    const int count = static_cast<int>(vehicleList.size());
    if (count == 0) return;
    activeObjectIdx = activeObjectIdx >= count - 1 ? 0 : activeObjectIdx + 1;
    HideAll();
    ShowVehicle(activeObjectIdx);
}

void CarSelection::HideAll() {
    for (int i = 0; i < static_cast<int>(vehicleList.size()); ++i) {
        if (Holds(Car_Prices, i)) platform::SetActive(At(Car_Prices, i), false);
        platform::SetActive(At(vehicleList, i), false);
        if (Holds(Car_Specs, i)) platform::SetActive(At(Car_Specs, i), false);
    }
}

platform::Vec3 CarSelection::RestingPlace(int n) const {
    if (Holds(restingPlaces_, n)) return At(restingPlaces_, n);
    const auto& vehicle = At(vehicleList, n);
    return vehicle ? vehicle->GetTransform().Position() : platform::Vec3::Zero();
}

// Expects HideAll to have run and n to lie within vehicleList.
void CarSelection::ShowVehicle(int n) {
    if (Holds(carspec, n)) {
        const CarSpecs& figures = At(carspec, n);
        const std::array<int, 3> values = {figures.accel, figures.handling, figures.grip};
        for (std::size_t bar = 0; bar < values.size() && bar < tweenobjs.size(); ++bar) {
            platform::GameObject* object = tweenobjs[bar].Get();
            if (!object) continue;
            // A quick second press must not leave two tweens fighting over one bar.
            platform::Tweens().Cancel(*object);
            // A figure of 75 moves its bar to local x 0.75.
            platform::Tweens()
                .MoveLocalX(*object, static_cast<float>(values[bar]) / 100.0f, kBarSeconds)
                .Delay(kBarDelay)
                .Ease(platform::Ease::EaseInOutSine);
        }
    }
    if (platform::GameObject* vehicle = At(vehicleList, n).Get()) {
        // Lifted from its resting place, not from wherever the last showing left it: lifting
        // from there would float it higher with every lap of the carousel.
        const platform::Vec3 rest = RestingPlace(n);
        vehicle->GetTransform().SetPosition({rest.x, rest.y + kShowLift, rest.z});
        vehicle->SetActive(true);
    }
    if (Holds(Car_Prices, n)) platform::SetActive(At(Car_Prices, n), true);
}

void CarSelection::NextBtnFun() {
    if (isLocked || scene_flow::LoadUnderWay(loading)) return;
    platform::SetActive(loading, true);
    // Saved 1-based before the load, and it stays saved even if the load is refused.
    Prefs().SetInt(keys::Vehicle, activeObjectIdx + 1);
    if (!scene_flow::LoadScene(kLevelScene)) platform::SetActive(loading, false);
}

void CarSelection::ApplyLocks() {
    platform::SetActive(playbtn, true);
    platform::SetActive(buyBtn, false);
    isLocked = false;
    // An absent key reads as 0 and so counts as locked.
    if (Prefs().GetInt(KeyOf(activeObjectIdx), 0) == 0) {
        platform::SetActive(playbtn, false);
        platform::SetActive(buyBtn, true);
        isLocked = true;
    }
}

void CarSelection::BuyFun() {
    if (!isLocked) return;
    const std::array<int, 3> prices = {Vehicle2Price, Vehicle3Price, Vehicle4Price};
    // Prices begin at the second vehicle: index 1 reads prices[0], while index 0 gives -1 and is
    // not for sale.
    const int i = activeObjectIdx - 1;
    const bool forSale = i >= 0 && i < static_cast<int>(prices.size());
    // A vehicle asks for more coins than its price: exactly the price is not enough.
    if (forSale && prices[static_cast<std::size_t>(i)] < Coins().Balance() &&
        Prefs().GetInt(KeyOf(activeObjectIdx), 0) == 0 &&
        Coins().Spend(prices[static_cast<std::size_t>(i)], KeyOf(activeObjectIdx))) {
        // Reached only once Spend, the last test in the chain, has succeeded, so a refused payment
        // grants nothing.
        Prefs().SetInt(KeyOf(activeObjectIdx), 1);
        platform::SetActive(playbtn, true);
        platform::SetActive(buyBtn, false);
        isLocked = false;
        return;
    }
    if (platform::GameObject* panel = insuficientCash.Get()) {
        platform::Tweens().Cancel(*panel);
        platform::Tweens().MoveLocalX(*panel, 0.0f, 1.0f).Ease(platform::Ease::EaseInOutBounce);
        // Started together with the slide in, so the delay must outlast that one-second move or
        // the two would pull the panel both ways.
        platform::Tweens().MoveLocalX(*panel, kCashPanelOut, 1.0f).Delay(kCashPanelStay);
    }
}

void CarSelection::showAd() {
    Prefs().SetInt(keys::freeCash, 0);
    Prefs().SetInt(keys::FreeCashAdds, 1);
}

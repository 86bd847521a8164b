/*
 * Keeps one weapon of a rack switched on and times the change to another. Number keys, the wheel
 * and the next and previous calls all end in SelectWeapon, which moves `currentWeapon` at once,
 * puts everything away and sets a deadline; Update notices the deadline and CompleteSwitch brings
 * the new weapon out. ShowOnlyCurrent works from `currentWeapon`, `hidden_` and `switching_`, so
 * those must be set before it is called.
 */
#include "platform/kits/weapon_rig/weapon_rack.h"

#include <array>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/kits/combat/combat_hooks.h"

namespace platform {
namespace {

constexpr std::array kNumberKeys = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4, Key::Alpha5,
                                    Key::Alpha6, Key::Alpha7, Key::Alpha8, Key::Alpha9};

}  // namespace

void WeaponRack::DeclareOperations(OperationTable& table) {
    table.Add("SelectWeapon", &WeaponRack::SelectWeapon);
    table.Add("NextWeapon", &WeaponRack::NextWeapon);
    table.Add("PreviousWeapon", &WeaponRack::PreviousWeapon);
    table.Add("HideWeapons", &WeaponRack::HideWeapons);
    table.Add("ShowWeapons", &WeaponRack::ShowWeapons);
}

// `holdingCarrier_` starts false in the copy, so it does not hand input back to a carrier that the
// original is still holding.
WeaponRack::WeaponRack(const WeaponRack& other)
    : Script(other),
      weapons(other.weapons),
      currentWeapon(other.currentWeapon),
      switchTime(other.switchTime),
      selectByInput(other.selectByInput),
      holdCarrierWhileSwitching(other.holdCarrierWhileSwitching) {}

void WeaponRack::Start() {
    const int count = static_cast<int>(weapons.size());
    if (count > 0 && (currentWeapon < 0 || currentWeapon >= count)) {
        Logger().Warning("WeaponRack on " + GetGameObject().Path() + ": weapon " +
                         std::to_string(currentWeapon) + " does not exist; weapon 0 is out");
        currentWeapon = 0;
    }
    ShowOnlyCurrent();
}

void WeaponRack::Update() {
    // Runs ahead of the input and pause checks, so a switch begun from code also ends on a rack
    // that ignores input. The epsilon lets a frame that lands a hair short of the deadline count.
    if (switching_ && GameTime().time + kTimeEpsilon >= switchDoneAt_) CompleteSwitch();
    if (!selectByInput || GameTime().Paused()) return;
    Input& input = Engine::Current().Get<Input>();
    for (std::size_t i = 0; i < kNumberKeys.size() && i < weapons.size(); ++i) {
        if (input.GetKeyDown(kNumberKeys[i])) {
            SelectWeapon(static_cast<int>(i));
            // A key press takes the frame, so the wheel cannot ask for a second weapon in it.
            return;
        }
    }
    const std::string& scroll = CurrentKitRules().input.rigWeaponScroll;
    const float wheel = scroll.empty() ? 0.0f : input.GetAxisRaw(scroll);
    if (wheel > 0.0f) NextWeapon();
    if (wheel < 0.0f) PreviousWeapon();
}

void WeaponRack::OnDisable() {
    // A rack switched off mid-change must not leave its carrier frozen; the change itself
    // completes once the rack runs again.
    ReleaseCarrier();
}

void WeaponRack::SelectWeapon(int index) {
    if (index < 0 || index >= static_cast<int>(weapons.size()) ||
        !weapons[static_cast<std::size_t>(index)]) {
        Logger().Warning("WeaponRack on " + GetGameObject().Path() + ": no weapon " +
                         std::to_string(index));
        return;
    }
    if (switching_ || index == currentWeapon) return;
    if (const RackCarrier* carrier = Carrier(); carrier && carrier->LadderInReach()) return;
    currentWeapon = index;
    switching_ = true;
    // With `switching_` already set this turns every weapon off, the new one included.
    ShowOnlyCurrent();
    switchDoneAt_ = GameTime().time + static_cast<double>(switchTime);
    if (holdCarrierWhileSwitching) {
        if (RackCarrier* carrier = Carrier()) {
            carrier->SetRespondsToInput(false);
            holdingCarrier_ = true;
        }
    }
    // No delay: finishes in this call instead of at the next Update, and after the hold above so
    // that the carrier is released too.
    if (switchTime <= 0.0f) CompleteSwitch();
}

void WeaponRack::NextWeapon() {
    Step(1);
}

void WeaponRack::PreviousWeapon() {
    Step(-1);
}

void WeaponRack::Step(int direction) {
    const int count = static_cast<int>(weapons.size());
    if (switching_ || count == 0) return;
    for (int k = 1; k < count; ++k) {
        // The remainder of a negative number is not positive in C++, hence the added count:
        // stepping back from 0 of 3, -1 % 3 is -1, and adding 3 gives 2.
        const int i = ((currentWeapon + direction * k) % count + count) % count;
        if (weapons[static_cast<std::size_t>(i)]) {
            SelectWeapon(i);
            return;
        }
    }
}

void WeaponRack::HideWeapons() {
    if (hidden_) return;
    hidden_ = true;
    ShowOnlyCurrent();
}

void WeaponRack::ShowWeapons() {
    if (!hidden_) return;
    hidden_ = false;
    ShowOnlyCurrent();
}

GameObject* WeaponRack::CurrentWeapon() const {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<std::size_t>(currentWeapon)].Get();
}

bool WeaponRack::CarrierRunning() const {
    const RackCarrier* carrier = Carrier();
    return carrier && carrier->IsRunning();
}

bool WeaponRack::WeaponsReady() const {
    if (hidden_ || switching_ || !CurrentWeapon()) return false;
    const RackCarrier* carrier = Carrier();
    // With no carrier found, the rack counts as standing still.
    return !carrier || (!carrier->IsRunning() && !carrier->LadderInReach());
}

void WeaponRack::ShowOnlyCurrent() {
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        SetActive(weapons[i], static_cast<int>(i) == currentWeapon && !hidden_ && !switching_);
    }
}

RackCarrier* WeaponRack::Carrier() const {
    return GetGameObject().GetComponentInParent<RackCarrier>();
}

void WeaponRack::CompleteSwitch() {
    switching_ = false;
    // Shows nothing if the rack was hidden meanwhile; ShowWeapons then brings the weapon out.
    ShowOnlyCurrent();
    ReleaseCarrier();
}

void WeaponRack::ReleaseCarrier() {
    // Only a hold this rack took is undone; otherwise the carrier's input setting is left alone.
    if (!holdingCarrier_) return;
    holdingCarrier_ = false;
    if (RackCarrier* carrier = Carrier()) carrier->SetRespondsToInput(true);
}

}  // namespace platform

/*
 * Keeps the automatic-fire preference and the panel's two looks in step: enabling shows the saved
 * value, and the two toggle operations save first, then show. A missing preference counts as on.
 */
#include "player/auto_shooting.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/saved_keys.h"

namespace {

constexpr int kOn = 1;
constexpr int kOff = 0;

}  // namespace

void AutoShooting::DeclareOperations(platform::OperationTable& table) {
    table.Add("AutoShootingOn", &AutoShooting::AutoShootingOn);
    table.Add("AutoShootingOff", &AutoShooting::AutoShootingOff);
}

void AutoShooting::OnEnable() {
    // Written back so the key exists from the first time the panel is opened.
    const int value = platform::Prefs().GetInt(keys::AutoShootingValue, kOn);
    platform::Prefs().SetInt(keys::AutoShootingValue, value);
    Show(value);
}

void AutoShooting::AutoShootingOn() {
    platform::Prefs().SetInt(keys::AutoShootingValue, kOn);
    Show(kOn);
}

void AutoShooting::AutoShootingOff() {
    platform::Prefs().SetInt(keys::AutoShootingValue, kOff);
    Show(kOff);
}

void AutoShooting::Show(int value) {
    platform::SetActive(GreenButton, value == kOn);
    // A stored value other than 1 shows the red look, so the two are not on together.
    platform::SetActive(RedButton, value != kOn);
}

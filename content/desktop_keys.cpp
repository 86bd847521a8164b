#include "content/desktop_keys.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/window/key_shortcut.h"

namespace content {
namespace {

using platform::Key;

struct DesktopKey {
    std::string_view button;
    std::initializer_list<Key> keys;
};

// Each key opens a window from play and the same key closes it again: Escape and P pause and
// resume, Tab opens and closes the weapon overlay, B opens the briefing and Return starts from it.
// Escape also turns down what a window offers (the ammunition, the shop's overlay). Grenades,
// reloads and the rest are held controls: the input mapper's keys hold them.
const DesktopKey kDesktopKeys[] = {
    {"/UiCanvas/PauseButton", {Key::Escape, Key::P}},
    {"/Panels/PausedPanel/ResumeButton", {Key::Escape, Key::P}},
    {"/UiCanvas/Gameplay/BriefingButton", {Key::B}},
    {"/Panels/MissionPanel/StartButton", {Key::Return, Key::B}},
    {"/UiCanvas/Gameplay/HealthBtn", {Key::H}},
    {"/UiCanvas/Gameplay/TouchControls/SwitchWeaponBtn", {Key::Q}},
    {"/UiCanvas/Gameplay/GunsButton", {Key::Tab}},
    {"/GunsCanvas/CloseButton", {Key::Tab, Key::Escape}},
    {"/PlayerRoot/PlayerCanvas/Revival/ReviveButton", {Key::Return}},
    {"/UiCanvas/Gameplay/BuyMoreBulets/Window/Buttons/WatchVideo", {Key::Return}},
    {"/UiCanvas/Gameplay/BuyMoreBulets/Window/Buttons/CrossButton", {Key::Escape}},
};

}  // namespace

void GiveDesktopKeys(platform::Scene& scene) {
    for (const DesktopKey& entry : kDesktopKeys) {
        platform::GameObject* button = scene.FindPath(entry.button);
        if (!button) {
            platform::Engine::Current().log.Error("no button " + std::string(entry.button) + " for its desktop keys");
            continue;
        }
        button->AddComponent<platform::KeyShortcut>()->keys.assign(entry.keys.begin(), entry.keys.end());
    }
}

}  // namespace content

/*
 * Builds the menus' sound objects: a looping music player, and a second player with the clips for
 * clicks, coins, purchases and claims. The splash and the lobby make their music object through
 * one helper and differ in the flag they pass. The lobby also walks the scene's whole tree once
 * and gives its music object the loading panels it found, so the screens must be in the scene
 * before their sound is made.
 */
#include "content/menu_sound.h"

#include <vector>

#include "content/pieces.h"
#include "frontend/gun_selection.h"
#include "frontend/level_selection.h"
#include "frontend/level_selection_script.h"
#include "frontend/main_menu_script.h"
#include "meta/car_selection.h"
#include "platform/audio/audio.h"
#include "sound_cues/menu_music.h"
#include "sound_cues/screen_sounds.h"

namespace content {
namespace {

/// Long enough that the atmosphere's pass is not heard coming round.
constexpr float kMenuLoopSeconds = 30.0f;

// Leaves the source silent on waking: it is handed to the MenuMusic component instead of starting
// by itself.
MenuMusic* MusicNode(bool carriedOn) {
    platform::GameObject* object = Node("MenuMusic");
    auto* source = object->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->SetClip(platform::MakeClip("MenuMusic", kMenuLoopSeconds));
    auto* music = object->AddComponent<MenuMusic>();
    music->source = source;
    music->carriedOn = carriedOn;
    return music;
}

/// Every screen's loading panel in `object`'s subtree.
void LoadingScreens(const platform::GameObject& object, std::vector<platform::Handle<platform::GameObject>>& out) {
    const auto add = [&out](const platform::Handle<platform::GameObject>& screen) {
        if (screen) out.push_back(screen);
    };
    // The checks are independent, so an object carrying two kinds of screen gives both panels, and
    // its children are searched either way. A screen with no panel set adds nothing; a panel
    // shared by two screens is listed twice.
    if (const auto* menu = object.GetComponent<MainMenuScript>()) add(menu->loadingPanel);
    if (const auto* levels = object.GetComponent<LevelSelection>()) add(levels->loading);
    if (const auto* story = object.GetComponent<LevelSelectionScript>()) add(story->Loading);
    if (const auto* store = object.GetComponent<GunSelection>()) add(store->loadingpanel);
    if (const auto* cars = object.GetComponent<CarSelection>()) add(cars->loading);
    for (const auto& child : object.Children()) LoadingScreens(*child, out);
}

}  // namespace

void SplashMusic() { MusicNode(true); }

void LobbySound(platform::Scene& scene, platform::GameObject* soundObject) {
    platform::GameObject* object = Node("ScreenSounds", soundObject);
    auto* source = object->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    auto* sounds = object->AddComponent<ScreenSounds>();
    sounds->source = source;
    sounds->click = platform::MakeClip("ButtonClick", 0.2f);
    sounds->coins = platform::MakeClip("Coins", 0.3f);
    sounds->purchase = platform::MakeClip("Purchase", 1.0f);
    sounds->claim = platform::MakeClip("RewardClaim", 2.5f);

    std::vector<platform::Handle<platform::GameObject>> loading;
    for (const auto& root : scene.Roots()) LoadingScreens(*root, loading);
    MusicNode(false)->loadingScreens = std::move(loading);
}

}  // namespace content

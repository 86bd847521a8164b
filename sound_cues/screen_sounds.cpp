#include "sound_cues/screen_sounds.h"

#include <array>
#include <cstddef>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_events.h"
#include "sound_cues/sound_switches.h"
#include "state/wallet.h"

namespace {

struct CueSound {
    ScreenCue cue;
    platform::ClipRef ScreenSounds::*clip;
    float volume;
};

constexpr std::array<CueSound, 4> kCues{{
    {ScreenCue::Click, &ScreenSounds::click, 0.8f},
    {ScreenCue::Coins, &ScreenSounds::coins, 0.9f},
    {ScreenCue::Purchase, &ScreenSounds::purchase, 1.0f},
    {ScreenCue::Claim, &ScreenSounds::claim, 1.0f},
}};
// Play looks a cue up by its number.
static_assert([] {
    for (std::size_t i = 0; i < kCues.size(); ++i)
        if (static_cast<std::size_t>(kCues[i].cue) != i) return false;
    return true;
}());

ScreenSounds* Player() {
    platform::GameObject* sound = platform::GameObject::FindWithTag("Sound");
    return sound ? sound->GetComponentInChildren<ScreenSounds>() : nullptr;
}

/// A press in a window of its own clicks; the controls laid over play (which pass touches
/// through to the game) do not.
bool InWindow(const platform::Button& button) {
    for (const platform::GameObject* o = &button.GetGameObject(); o; o = o->Parent()) {
        if (const auto* panel = o->GetComponent<platform::Panel>(); panel && panel->blocksTouches) return true;
    }
    return false;
}

/// Whether some source started `clip` in this very frame: the press's own screen clicked.
bool StartedThisFrame(const platform::ClipRef& clip) {
    const double now = platform::GameTime().realtimeSinceStartup;
    for (const auto& source : platform::Audio().Sources()) {
        if (!source) continue;
        const platform::PlayRecord* last = source->LastPlayed();
        if (last && last->at == now && last->clip == clip->name) return true;
    }
    return false;
}

void Pressed(const platform::UiEvent& event) {
    if (event.kind != platform::UiEvent::Kind::Click) return;
    const auto* button = static_cast<const platform::Button*>(event.target.Get());
    if (!button || !InWindow(*button)) return;
    ScreenSounds* player = Player();
    if (!player || !player->click || StartedThisFrame(player->click)) return;
    player->Play(ScreenCue::Click);
}

void CoinsMoved(CoinChange change) {
    PlayScreenCue(change == CoinChange::Earned ? ScreenCue::Coins : ScreenCue::Purchase);
}

}  // namespace

void ScreenSounds::OnEnable() {
    // Both look the player up at each event, so whichever copy of the sound player is kept
    // (or none) is the one heard.
    platform::Engine& engine = platform::Engine::Current();
    engine.Get<platform::UiEvents>().taken = Pressed;
    engine.Get<Wallet>().changed = CoinsMoved;
}

void ScreenSounds::Play(ScreenCue cue) {
    if (EffectsSwitchedOff() || !source || !source->IsActiveAndEnabled()) return;
    const CueSound& sound = kCues[static_cast<std::size_t>(cue)];
    if (const platform::ClipRef& clip = this->*sound.clip) source->PlayOneShot(clip, sound.volume);
}

void PlayScreenCue(ScreenCue cue) {
    if (ScreenSounds* player = Player()) player->Play(cue);
}

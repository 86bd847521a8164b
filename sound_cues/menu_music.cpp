/*
 * Keeps one menu loop going across scene loads and glides its volume. Start settles which copy
 * plays: when the carried copy has the same clip, it takes over this one's screens, volumes and
 * scene name; otherwise it is stopped and destroyed. Update then drives the copy that is not idle,
 * switching and fading its source.
 */
#include "sound_cues/menu_music.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "sound_cues/sound_switches.h"

MenuMusic* MenuMusic::Carried() const {
    for (const auto& root : platform::Scenes().PersistentScene().Roots()) {
        if (auto* kept = root->GetComponent<MenuMusic>(); kept && kept != this && !kept->idle_) return kept;
    }
    return nullptr;
}

float MenuMusic::Wanted() const {
    for (const auto& screen : loadingScreens)
        if (screen && screen->ActiveInHierarchy()) return loadingVolume;
    return volume;
}

void MenuMusic::Start() {
    playsFor_ = platform::Scenes().ActiveScene().Name();
    MenuMusic* kept = Carried();
    const auto clipName = [](const MenuMusic& music) {
        return music.source && music.source->Clip() ? music.source->Clip()->name : std::string();
    };
    // An unset source or clip gives an empty name, which must not count as a match between two
    // copies.
    if (kept && !clipName(*this).empty() && clipName(*kept) == clipName(*this)) {
        kept->playsFor_ = playsFor_;
        kept->loadingScreens = loadingScreens;
        kept->volume = volume;
        kept->loadingVolume = loadingVolume;
        idle_ = true;
        return;
    }
    if (kept) {
        // Marked idle first, so Carried skips it and its Update cannot start the source again.
        kept->idle_ = true;
        if (kept->source) kept->source->Stop();
        platform::Destroy(&kept->GetGameObject());
    }
    if (carriedOn) platform::DontDestroyOnLoad(&GetGameObject());
    if (source) source->SetVolume(0.0f);
}

void MenuMusic::Update() {
    if (!source || idle_) return;
    // Carried into a scene that did not take it up (a level): it ends there.
    if (carriedOn && platform::Scenes().ActiveScene().Name() != playsFor_) {
        source->Stop();
        idle_ = true;
        platform::Destroy(&GetGameObject());
        return;
    }
    const bool off = MusicSwitchedOff();
    if (off && source->IsPlaying()) source->Stop();
    if (!off && !source->IsPlaying()) {
        // Comes in from nothing, never at once.
        source->SetVolume(0.0f);
        source->Play();
    }
    const float target = Wanted();
    // Scaled by the louder volume: at 0.6 and 0.15 the rate is 0.6 / 0.6 = 1 per second, so coming
    // in takes 0.6 s and the move between the two 0.45 s.
    const float step = platform::GameTime().unscaledDeltaTime / kGlideSeconds * std::max(volume, loadingVolume);
    const float now = source->Volume();
    source->SetVolume(now < target ? std::min(target, now + step) : std::max(target, now - step));
}

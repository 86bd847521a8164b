/*
 * Answers from the saved preferences on every call and keeps no copy, so a changed setting counts
 * at the next question; an absent key reads as 0, which leaves the sound on.
 */
#include "sound_cues/sound_switches.h"

#include "platform/core/engine.h"
#include "platform/store/prefs_store.h"
#include "state/saved_keys.h"

namespace {

constexpr int kSwitchedOff = 1;

}  // namespace

bool MusicSwitchedOff() {
    return platform::Prefs().GetInt(keys::MusicStatus, 0) == kSwitchedOff;
}

bool EffectsSwitchedOff() {
    const platform::PrefsStore& prefs = platform::Prefs();
    return prefs.GetInt(keys::SoundStatus, 0) == kSwitchedOff || prefs.GetInt(keys::Sound, 0) == kSwitchedOff;
}

#pragma once

#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

/// What the screens sound for.
enum class ScreenCue {
    /// A button of a screen or window pressed.
    Click,
    /// Coins coming in.
    Coins,
    /// Coins paid for something in a store.
    Purchase,
    /// A reward of the calendar claimed.
    Claim,
};

/// The screens' own sounds, one for every screen: a click for each press of a button in a
/// window (a lobby screen, the pause or result windows; the controls of play stay quiet), a
/// coin sound whenever coins are earned, a till's ring for every purchase, and the calendar's
/// claim. Lives with the game's one sound player (under the object tagged "Sound") and hears
/// the presses and the coins wherever they come from, so no screen has to ask for them. A
/// screen that already clicked for a press this frame is not clicked over. Nothing sounds while
/// the player has switched the sounds off.
class ScreenSounds : public platform::Script<ScreenSounds> {
public:
    static constexpr std::string_view kTypeName = "ScreenSounds";

    platform::ClipRef click;
    platform::ClipRef coins;
    platform::ClipRef purchase;
    platform::ClipRef claim;
    /// Where they play: a source of their own, so that none cuts off the numbered sounds.
    platform::Handle<platform::AudioSource> source;

    void OnEnable() override;

    void Play(ScreenCue cue);
};

/// Plays `cue` on the game's screen sounds, when there are any.
void PlayScreenCue(ScreenCue cue);

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"

namespace platform {

/// The rate every sound of the game is made and mixed at.
inline constexpr int kSoundRate = 48000;

/// The character a clip's sound is made with, chosen from its name.
enum class SoundKind {
    PistolShot,      // short and bright
    SmgShot,         // bright and tight
    RifleShot,       // mid
    SniperShot,      // a long boom
    ShotgunShot,     // wide
    MachineGunShot,  // deep
    Swing,           // a blade through the air
    Reload,          // metal clicks
    DryClick,
    Thud,            // a jump, a footstep, a punch
    Grunt,           // pain and death
    Bark,
    Growl,
    Explosion,
    Tick,            // buttons, hit markers
    Coins,
    Beep,            // pickups, the bomber's fuse
    Chime,           // health, rising notes
    Whoosh,          // slow motion, sliding panels
    RisingMelody,    // a won level
    FallingMelody,   // a lost one
    Pad,             // a soft held chord that loops: the menus' music
    Voice,           // radio-like voice-overs: every name not listed elsewhere
};

SoundKind KindOfClip(std::string_view name);

/// The sound of clip `name`, mono at kSoundRate, exactly `seconds` long (rounded to samples;
/// nothing for no length). Made from the name alone, so the same name and length always give
/// the same samples; the loudest sample stays below 1.
std::vector<float> SynthesizeClip(std::string_view name, float seconds);

}  // namespace platform

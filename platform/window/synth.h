#pragma once

#include <map>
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
    Voice,           // radio-like voice-overs: every name not listed elsewhere
};

SoundKind KindOfClip(std::string_view name);

/// The sound of clip `name`, mono at kSoundRate, exactly `seconds` long (rounded to samples;
/// nothing for no length). Made from the name alone, so the same name and length always give
/// the same samples; the loudest sample stays below 1.
std::vector<float> SynthesizeClip(std::string_view name, float seconds);

/// Each clip's sound, made at its first use and kept for the run. Keyed by name and length:
/// clips are made afresh by every scene that names them, and equal clips share one sound.
/// The returned samples stay where they are for the bank's lifetime.
class SoundBank {
public:
    const std::vector<float>& Samples(std::string_view name, float seconds);
    const std::vector<float>& Samples(const AudioClip& clip) { return Samples(clip.name, clip.length); }
    /// How many sounds have been made.
    std::size_t Size() const { return made_; }

private:
    std::map<std::string, std::map<float, std::vector<float>>, std::less<>> sounds_;
    std::size_t made_ = 0;
};

}  // namespace platform

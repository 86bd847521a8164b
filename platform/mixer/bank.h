#pragma once

#include <cstddef>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/mixer/library.h"
#include "platform/mixer/synth.h"

namespace platform {

/// Each clip's sound. With a library, a clip the library has a sound for plays it (a variant
/// picked afresh at each call when there are several); every other clip, and one whose
/// recording cannot be had, plays the sound made from its name, made at its first use and kept
/// for the run. Made sounds are keyed by name and length: clips are made afresh by every scene
/// that names them, and equal clips share one sound. The returned samples stay where they are
/// for the bank's lifetime (and the library's); a recording may run past the clip's length, and
/// the mixer ends it there.
class SoundBank {
public:
    explicit SoundBank(SoundLibrary* library = nullptr) : library_(library) {}

    const std::vector<float>& Samples(std::string_view name, float seconds);
    const std::vector<float>& Samples(const AudioClip& clip) { return Samples(clip.name, clip.length); }
    /// How many sounds have been made from names.
    std::size_t Size() const { return made_; }
    SoundLibrary* Library() const { return library_; }

private:
    SoundLibrary* library_ = nullptr;
    /// Its own random source, so which variant plays never moves the game's.
    std::minstd_rand pick_{0x50D};
    std::map<std::string, std::map<float, std::vector<float>>, std::less<>> sounds_;
    std::size_t made_ = 0;
};

}  // namespace platform

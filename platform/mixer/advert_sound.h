#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace platform {

/// What a full-screen advert sounds like over the held game: a soft loop of its own, made like
/// the other made sounds, as a video plays its own sound on a phone, so the seconds under an
/// advert are not dead air while the game's sources stand still. Interleaved stereo floats at
/// kSoundRate, as AudioMixer::Mix gives them; a steady call reuses its buffer.
class AdvertSound {
public:
    static constexpr float kLoopSeconds = 8.0f;
    static constexpr float kVolume = 0.4f;

    AdvertSound();

    /// The next `seconds` of the loop (at most AudioMixer::kLongestChunk). Valid until the next
    /// call.
    std::span<const float> Next(double seconds);

private:
    std::vector<float> loop_;
    std::vector<float> out_;
    std::size_t at_ = 0;
    double carry_ = 0.0;
};

}  // namespace platform

/*
 * Feeds a synthesised loop out in stereo chunks, remembering the loop position and the leftover
 * fraction of a frame between calls.
 */
#include "platform/mixer/advert_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/mixer/mixer.h"
#include "platform/mixer/synth.h"

namespace platform {

AdvertSound::AdvertSound() : loop_(SynthesizeClip("AdvertMusic", kLoopSeconds)) {
    out_.reserve(static_cast<std::size_t>(AudioMixer::kLongestChunk * kSoundRate + 2.0) * AudioMixer::kChannels);
}

std::span<const float> AdvertSound::Next(double seconds) {
    // A NaN would pass through the clamp and stay in `carry_` for good.
    if (!std::isfinite(seconds)) seconds = 0.0;
    const double wanted = std::clamp(seconds, 0.0, AudioMixer::kLongestChunk) * kSoundRate + carry_;
    const auto frames = static_cast<std::size_t>(std::floor(wanted));
    // 735.6 frames wanted gives 735 now and 0.6 towards the next call, so short calls do not
    // drift.
    carry_ = wanted - static_cast<double>(frames);
    out_.resize(frames * AudioMixer::kChannels);
    for (std::size_t i = 0; i < frames; ++i) {
        const float sample = loop_.empty() ? 0.0f : kVolume * loop_[at_];
        if (!loop_.empty()) at_ = (at_ + 1) % loop_.size();
        out_[2 * i] = out_[2 * i + 1] = sample;
    }
    return out_;
}

}  // namespace platform

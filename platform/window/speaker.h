#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/log.h"

namespace platform {

/// The default sound output, fed a mixed chunk each frame (interleaved stereo floats at
/// kSoundRate). Only a short queue is kept ahead of what is heard, so a shot sounds as it is
/// fired. A machine without a sound device plays on in silence, with one line in the log.
class Speaker {
public:
    /// The most sound queued ahead; a chunk that would go past it is left out.
    static constexpr double kMostQueuedSeconds = 0.1;
    /// Silence put ahead of the first chunk after the queue ran dry, so frames that come a
    /// little late do not starve it again at once.
    static constexpr double kLeadSeconds = 0.03;

    explicit Speaker(Log& log);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    bool Ready() const { return device_ != 0; }
    void Queue(std::span<const float> interleaved);

private:
    std::uint32_t device_ = 0;
    std::vector<float> lead_;
};

}  // namespace platform

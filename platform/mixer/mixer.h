#pragma once

// The mixer module: what the audio sources play turned into stereo samples (here), from recordings
// in the sound archive, lines spoken by the voice synthesiser or sounds made from a clip's name. It
// owns the decoding, the made sounds and the mix. It never opens a sound device: the window's
// speaker plays what it mixes, and tests read the samples.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/view/camera.h"
#include "platform/mixer/bank.h"

namespace platform {

/// Turns what the engine's audio sources play into sound: each call mixes the next stretch of
/// real time into interleaved stereo floats at kSoundRate, for the speaker to queue.
///
/// A source's main clip follows the source (its start, its position, its pitch and loop, its end
/// or Stop); a one-shot starts from the new records of the source's history and plays to its
/// end unless Stop cuts it. Each sound is heard at the source's volume (nothing when muted),
/// placed by its distance and side from the ear as far as its spatial blend says, times the
/// listener's volume; the listener's pause and the source's hold it silent. At most kMaxVoices
/// sound at once: the clips sources hold (music, ambience, engines) first, then the loudest
/// one-shots, no more than kMaxSameSound copies of one sound; and a limiter keeps the sum below full scale. A steady frame
/// reuses its buffers.
///
/// Sounds come from the bank: the library's recordings and spoken lines where it has them, made
/// sounds otherwise. A recording longer than its clip fades out over kEndFade at the clip's end.
/// Nothing here needs a window or a sound device: tests read what Mix returns.
class AudioMixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 32;
    /// The most copies of one sound heard at once (a machine gun's shots ring on over each
    /// other).
    static constexpr int kMaxSameSound = 6;
    /// The most one call mixes: a longer stall is not made up for.
    static constexpr double kLongestChunk = 0.25;
    /// Within this distance a positioned sound is at full volume; farther it falls off as
    /// kNearDistance / distance, down to nothing at kFarDistance.
    static constexpr float kNearDistance = 4.0f;
    static constexpr float kFarDistance = 150.0f;

    /// How long a recording that runs past its clip's end takes to fade out there.
    static constexpr double kEndFade = 0.01;

    /// `library` (may be null: only made sounds) must outlive the mixer.
    explicit AudioMixer(Engine& engine, SoundLibrary* library = nullptr);

    /// Mixes the next `seconds` of the engine's sources, heard from `ear` (null: everything is
    /// heard flat). Valid until the next call.
    std::span<const float> Mix(const Camera* ear, double seconds);

    /// Sounds playing (heard or not), and of the last call's audible ones, how many were heard
    /// and how many the voice limit left out.
    int Voices() const { return static_cast<int>(voices_.size()); }
    int VoicesHeard() const { return heard_; }
    int VoicesDropped() const { return dropped_; }

    SoundBank& Bank() { return bank_; }

private:
    struct Voice {
        Handle<AudioSource> source;
        const std::vector<float>* samples = nullptr;
        ClipRef clip;  // the main clip it plays; null for a one-shot
        double position = 0.0;  // seconds into the clip
        double length = 0.0;
        bool oneShot = false;
        float scale = 1.0f;  // a one-shot's volume at its start
        double pitch = 1.0;  // clip seconds per real second, this call
        std::uint64_t order = 0;
        float left = 0.0f, right = 0.0f;  // this call's gains
        float lastLeft = 0.0f, lastRight = 0.0f;
        bool begun = false;  // has been mixed from at least once
        bool held = false;
        bool done = false;
    };
    struct Tracked {
        Handle<AudioSource> source;
        std::uint64_t starts = 0;
    };

    void Follow(AudioSource& source, Tracked& tracked, double chunk, const Camera* ear);
    Voice* MainVoice(const AudioSource& source);
    void StartMain(AudioSource& source, double position);
    void Place(const AudioSource& source, const Camera* ear, float& left, float& right) const;
    void Render(Voice& voice, int frames, bool audible);
    void Limit(int frames);

    Engine& engine_;
    SoundBank bank_;
    std::vector<Voice> voices_;
    std::vector<Tracked> tracked_;
    std::vector<int> order_;
    std::vector<std::pair<const std::vector<float>*, int>> sameCount_;
    std::vector<float> out_;
    double carry_ = 0.0;
    double lastMix_ = -1.0;
    std::uint64_t started_ = 0;
    float limiterGain_ = 1.0f;
    int heard_ = 0;
    int dropped_ = 0;
};

}  // namespace platform

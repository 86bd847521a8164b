#include "platform/mixer/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace platform {
namespace {

constexpr double kRate = static_cast<double>(kSoundRate);
/// How far the mixer's place in a clip may drift from its source's before it jumps to it, and
/// how close to its end a sound must be for a stopped source to let it finish: the source
/// counts real frame time, the mixer samples, and the two round differently.
constexpr double kSlack = 0.03;
/// Where the limiter starts to hold the sum back, and how fast it lets go again.
constexpr float kLimit = 0.9f;
constexpr double kReleaseSeconds = 0.25;

/// `time` moved back by `step`, inside [0, length] (wrapped round for a loop).
double Behind(double time, double step, double length, bool loop) {
    const double p = time - step;
    if (length <= 0.0) return 0.0;
    if (loop) return p - std::floor(p / length) * length;
    return std::clamp(p, 0.0, length);
}

float SampleAt(const std::vector<float>& samples, double at, bool loop) {
    const std::size_t n = samples.size();
    if (n == 0 || at < 0.0) return 0.0f;
    const auto first = static_cast<std::size_t>(at);
    if (first >= n) return 0.0f;
    const float frac = static_cast<float>(at - static_cast<double>(first));
    const std::size_t next = first + 1 < n ? first + 1 : (loop ? 0 : n);
    const float b = next < n ? samples[next] : 0.0f;
    return samples[first] + (b - samples[first]) * frac;
}

}  // namespace

AudioMixer::AudioMixer(Engine& engine, SoundLibrary* library) : engine_(engine), bank_(library) {
    voices_.reserve(256);
    tracked_.reserve(256);
    order_.reserve(256);
    sameCount_.reserve(64);
    out_.reserve(static_cast<std::size_t>(kLongestChunk * kRate + 2.0) * kChannels);
}

AudioMixer::Voice* AudioMixer::MainVoice(const AudioSource& source) {
    for (Voice& voice : voices_) {
        if (!voice.oneShot && !voice.done && voice.source.Get() == &source) return &voice;
    }
    return nullptr;
}

void AudioMixer::StartMain(AudioSource& source, double position) {
    Voice* voice = MainVoice(source);
    if (!voice) {
        voices_.emplace_back();
        voice = &voices_.back();
        voice->source = &source;
    }
    const ClipRef& clip = source.Clip();
    voice->clip = clip;
    voice->samples = &bank_.Samples(*clip);
    voice->length = clip->length;
    voice->position = position;
    voice->order = ++started_;
    voice->begun = false;
}

void AudioMixer::Follow(AudioSource& source, Tracked& tracked, double chunk, const Camera* ear) {
    const double pitch = source.Pitch();
    const double step = pitch * chunk;
    const double reach = std::abs(step) + kSlack;

    // What the source started since the last call: one-shots begin, a Play restarts the clip.
    const auto& history = source.History();
    const std::size_t fresh =
        static_cast<std::size_t>(std::min<std::uint64_t>(source.Starts() - tracked.starts, history.size()));
    tracked.starts = source.Starts();
    bool restart = false;
    for (std::size_t i = history.size() - fresh; i < history.size(); ++i) {
        const PlayRecord& record = history[i];
        if (!record.oneShot) {
            restart = true;
            continue;
        }
        Voice& voice = voices_.emplace_back();
        voice.source = &source;
        voice.samples = &bank_.Samples(record.clip, record.length);
        voice.length = record.length;
        voice.oneShot = true;
        voice.scale = record.volume;
        voice.order = ++started_;
    }

    const ClipRef& clip = source.Clip();
    const double length = clip ? static_cast<double>(clip->length) : 0.0;
    if (restart && clip) {
        StartMain(source, pitch < 0.0 ? length : 0.0);
    } else if (source.IsPlaying() && clip) {
        Voice* main = MainVoice(source);
        const double behind = Behind(source.Time(), step, length, source.loop);
        if (!main || main->clip != clip) {
            StartMain(source, behind);
        } else {
            double drift = std::abs(Behind(main->position, -step, length, source.loop) - source.Time());
            if (source.loop) drift = std::min(drift, length - drift);
            if (drift > kSlack) main->position = behind;
        }
    }
    if (Voice* main = MainVoice(source)) {
        main->pitch = pitch;
        main->held = source.IsPaused();
        if (!source.IsPlaying() && !source.IsPaused()) {
            // Stopped: only a clip that was about to end anyway plays its last moment out.
            const double remaining = pitch >= 0.0 ? main->length - main->position : main->position;
            if (source.loop || main->clip != clip || remaining > reach) main->done = true;
        }
    }

    // The source forgets a one-shot when it ends or at Stop. Those nearly at their end finish;
    // of the others, only as many as the source still plays go on, the newest.
    const int allowed = source.OneShotsPlaying();
    int going = 0;
    for (auto voice = voices_.rbegin(); voice != voices_.rend(); ++voice) {
        if (!voice->oneShot || voice->done || voice->source.Get() != &source) continue;
        voice->pitch = std::abs(pitch);
        voice->held = source.IsPaused();
        const double remaining = voice->length - voice->position;
        if (remaining > (voice->held ? kSlack : reach) && ++going > allowed) voice->done = true;
    }

    float left = 0.0f, right = 0.0f;
    Place(source, ear, left, right);
    const float listener = source.ignoreListenerVolume ? 1.0f : engine_.Get<AudioSystem>().Volume();
    for (Voice& voice : voices_) {
        if (voice.done || voice.source.Get() != &source) continue;
        const float volume = source.mute ? 0.0f : (voice.oneShot ? voice.scale : source.Volume());
        voice.left = left * volume * listener;
        voice.right = right * volume * listener;
    }
}

void AudioMixer::Place(const AudioSource& source, const Camera* ear, float& left, float& right) const {
    left = right = 1.0f;
    const float blend = source.SpatialBlend();
    if (!ear || blend <= 0.0f) return;
    const Transform& head = ear->GetGameObject().GetTransform();
    const Vec3 offset = source.GetGameObject().GetTransform().Position() - head.Position();
    const float distance = offset.Magnitude();
    float falloff = distance <= kNearDistance ? 1.0f : kNearDistance / distance;
    // The last quarter before the far distance fades out, so nothing drops away at once.
    falloff *= std::clamp((kFarDistance - distance) / (0.25f * kFarDistance), 0.0f, 1.0f);
    const float side = distance > 1e-4f ? Vec3::Dot(offset / distance, head.Right()) : 0.0f;
    const float pan = blend * std::clamp(side, -1.0f, 1.0f);
    const float gain = (1.0f - blend) + blend * falloff;
    left = gain * std::min(1.0f, 1.0f - pan);
    right = gain * std::min(1.0f, 1.0f + pan);
}

void AudioMixer::Render(Voice& voice, int frames, bool audible) {
    const std::vector<float>& samples = *voice.samples;
    const double end = voice.length * kRate;
    const bool loop = !voice.oneShot && voice.source && voice.source->loop;
    if (end <= 0.0) {
        if (!loop) voice.done = true;
        return;
    }
    double at = voice.position * kRate;
    const double step = voice.pitch;
    // Forwards a clip ends at its length, backwards at its start.
    const auto over = [&](double a) { return step >= 0.0 ? a >= end : a <= 0.0; };
    if (!voice.begun) {
        // A new sound starts at its level (unless left out from its start); later changes glide
        // over a call.
        voice.lastLeft = audible ? voice.left : 0.0f;
        voice.lastRight = audible ? voice.right : 0.0f;
        voice.begun = true;
    }
    // One the voice limit leaves out fades away over this call, and fades back in when heard.
    const float toLeft = audible ? voice.left : 0.0f;
    const float toRight = audible ? voice.right : 0.0f;
    const bool mixed = audible || voice.lastLeft > 0.0f || voice.lastRight > 0.0f;
    const float invFrames = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
    // A recording that would go on past the clip's end fades out just before it, so it never
    // stops with a click.
    const double fadeFrames = kEndFade * kRate;
    const double fadeFrom = !loop && step > 0.0 && static_cast<double>(samples.size()) > end + 1.0
                                ? std::max(0.0, end - fadeFrames)
                                : end + 1.0;
    for (int i = 0; i < frames; ++i) {
        if (loop) {
            at -= std::floor(at / end) * end;
        } else if (over(at)) {
            voice.done = true;
            break;
        }
        if (mixed) {
            float sample = SampleAt(samples, at, loop);
            if (at > fadeFrom) sample *= static_cast<float>(std::max(0.0, (end - at) / fadeFrames));
            const float t = static_cast<float>(i + 1) * invFrames;
            out_[2 * i] += sample * (voice.lastLeft + (toLeft - voice.lastLeft) * t);
            out_[2 * i + 1] += sample * (voice.lastRight + (toRight - voice.lastRight) * t);
        }
        at += step;
    }
    if (!loop && over(at)) voice.done = true;
    voice.position = at / kRate;
    voice.lastLeft = toLeft;
    voice.lastRight = toRight;
}

void AudioMixer::Limit(int frames) {
    const float release = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * kRate)));
    for (int i = 0; i < frames; ++i) {
        float& l = out_[2 * i];
        float& r = out_[2 * i + 1];
        const float peak = std::max(std::abs(l), std::abs(r));
        const float needed = peak * limiterGain_ > kLimit ? kLimit / peak : 1.0f;
        // Holds back at once, lets go slowly, so a burst of fire never clips and never pumps.
        if (needed < limiterGain_) limiterGain_ = needed;
        else limiterGain_ += (1.0f - limiterGain_) * release;
        l *= limiterGain_;
        r *= limiterGain_;
        // What the release lets through above the limit bends softly under full scale.
        for (float* s : {&l, &r}) {
            const float a = std::abs(*s);
            if (a > kLimit) *s = std::copysign(kLimit + (1.0f - kLimit) * std::tanh((a - kLimit) / (1.0f - kLimit)), *s);
        }
    }
}

std::span<const float> AudioMixer::Mix(const Camera* ear, double seconds) {
    if (!std::isfinite(seconds)) seconds = 0.0;
    const double wanted = std::clamp(seconds, 0.0, kLongestChunk) * kRate + carry_;
    const int frames = static_cast<int>(std::floor(wanted));
    carry_ = wanted - frames;
    out_.resize(static_cast<std::size_t>(frames) * kChannels);
    std::fill(out_.begin(), out_.end(), 0.0f);
    heard_ = dropped_ = 0;
    AudioSystem* system = engine_.Find<AudioSystem>();
    if (!system) return out_;
    const double chunk = frames / kRate;

    std::erase_if(tracked_, [](const Tracked& t) { return !t.source; });
    for (Voice& voice : voices_) voice.held = true;  // till its source is seen below
    for (const Handle<AudioSource>& handle : system->Sources()) {
        AudioSource* source = handle.Get();
        if (!source || !source->IsActiveAndEnabled()) continue;
        auto tracked = std::find_if(tracked_.begin(), tracked_.end(),
                                    [&](const Tracked& t) { return t.source.Get() == source; });
        if (tracked == tracked_.end()) {
            // A source new to the mixer: what it started since the last call is new too.
            std::uint64_t fresh = 0;
            for (const PlayRecord& record : source->History()) fresh += record.at > lastMix_ ? 1 : 0;
            tracked_.push_back(Tracked{handle, source->Starts() - fresh});
            tracked = tracked_.end() - 1;
        }
        Follow(*source, *tracked, chunk, ear);
    }
    lastMix_ = engine_.time.realtimeSinceStartup;
    // Voices whose source went away or was switched off are over.
    for (Voice& voice : voices_) {
        AudioSource* source = voice.source.Get();
        if (!source || !source->IsActiveAndEnabled()) voice.done = true;
    }

    if (!system->Paused()) {
        order_.clear();
        for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
            const Voice& voice = voices_[static_cast<std::size_t>(i)];
            if (!voice.done && !voice.held && voice.pitch != 0.0 && std::max(voice.left, voice.right) > 0.0f)
                order_.push_back(i);
        }
        // Clips that hold (music, ambience, engines) come before one-shots, so a burst of fire
        // never pushes them out; then the louder, then the newer. One sound is heard at most
        // kMaxSameSound times at once: the oldest copies of a rapid burst give way.
        const auto before = [this](int a, int b) {
            const Voice& x = voices_[static_cast<std::size_t>(a)];
            const Voice& y = voices_[static_cast<std::size_t>(b)];
            if (x.oneShot != y.oneShot) return !x.oneShot;
            const float lx = std::max(x.left, x.right), ly = std::max(y.left, y.right);
            return lx != ly ? lx > ly : x.order > y.order;
        };
        std::sort(order_.begin(), order_.end(), before);
        int kept = 0;
        sameCount_.clear();
        for (int index : order_) {
            const Voice& voice = voices_[static_cast<std::size_t>(index)];
            if (kept >= kMaxVoices) break;
            if (voice.oneShot) {
                auto same = std::find_if(sameCount_.begin(), sameCount_.end(),
                                         [&](const auto& c) { return c.first == voice.samples; });
                if (same == sameCount_.end()) same = sameCount_.insert(sameCount_.end(), {voice.samples, 0});
                if (++same->second > kMaxSameSound) continue;
            }
            order_[static_cast<std::size_t>(kept++)] = index;
        }
        dropped_ = static_cast<int>(order_.size()) - kept;
        order_.resize(static_cast<std::size_t>(kept));
        heard_ = static_cast<int>(order_.size());
        // Every voice moves on; only the heard ones are mixed in.
        for (Voice& voice : voices_) {
            if (voice.done || voice.held) continue;
            const int index = static_cast<int>(&voice - voices_.data());
            Render(voice, frames, std::find(order_.begin(), order_.end(), index) != order_.end());
        }
        Limit(frames);
    }
    std::erase_if(voices_, [](const Voice& voice) { return voice.done; });
    return out_;
}

}  // namespace platform

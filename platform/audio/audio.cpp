/*
 * Keeps the playing state of sound sources and moves it forward in real time. Enabling a source
 * registers it with the audio system, whose frame hook calls Advance on it; disabling stops it and
 * takes it off the list. The main clip has one position that loops or ends, while one-shots sit in
 * a separate list until each has run its length. Both kinds of start pass through Record, which
 * feeds the bounded history and the running count.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/base/math.h"
#include "platform/core/time.h"

namespace platform {
namespace {

// Clamping cannot repair a NaN, so a non-finite value gives the fallback. The setters pass their
// current value, which makes such a call change nothing.
float ClampedOr(float value, float min, float max, float fallback) {
    return std::isfinite(value) ? mathf::Clamp(value, min, max) : fallback;
}

double ClipLength(const ClipRef& clip) {
    return clip ? static_cast<double>(clip->length) : 0.0;
}

}  // namespace

ClipRef MakeClip(std::string name, float lengthSeconds) {
    const float length = std::isfinite(lengthSeconds) ? std::max(0.0f, lengthSeconds) : 0.0f;
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), length});
}

// ---------------------------------------------------------------- AudioSource

void AudioSource::DeclareOperations(OperationTable& table) {
    table.Add("Play", &AudioSource::Play);
    table.Add("Stop", &AudioSource::Stop);
    table.Add("Pause", &AudioSource::Pause);
    table.Add("UnPause", &AudioSource::UnPause);
}

AudioSource::AudioSource(const AudioSource& other)
    : Script(other),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      ignoreListenerVolume(other.ignoreListenerVolume),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      spatialBlend_(other.spatialBlend_) {}

void AudioSource::SetClip(ClipRef clip) {
    // Clips are compared by identity, not by name. Setting the same one again leaves playback
    // undisturbed.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = ClampedOr(volume, 0.0f, 1.0f, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = ClampedOr(pitch, -3.0f, 3.0f, pitch_);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = ClampedOr(blend, 0.0f, 1.0f, spatialBlend_);
}

// True means the caller must drop the request; the warning has then been logged.
bool AudioSource::Refused(std::string_view what) const {
    if (IsActiveAndEnabled()) return false;
    Logger().Warning("AudioSource on " + GetGameObject().Path() + " is not active and enabled; " +
                     std::string(what) + " ignored");
    return true;
}

// The pitch is the source's at this moment, and a one-shot is never recorded as looping. After 40
// starts the history holds the last 32 while starts_ reads 40.
void AudioSource::Record(const AudioClip& clip, float volume, bool oneShot) {
    history_.push_back(PlayRecord{clip.name, volume, pitch_, oneShot, !oneShot && loop,
                                  GameTime().realtimeSinceStartup, clip.length});
    ++starts_;
    if (history_.size() > kHistoryLength) history_.pop_front();
}

void AudioSource::Play() {
    // The clip is tested first, so a source without one returns without a warning even when
    // inactive.
    if (!clip_ || Refused("Play")) return;
    playing_ = true;
    paused_ = false;
    // Played backwards from 0, the clip would count as finished at the first step, so a negative
    // pitch begins at the end.
    position_ = pitch_ < 0.0f ? ClipLength(clip_) : 0.0;
    Record(*clip_, volume_, false);
}

void AudioSource::PlayOneShot(const ClipRef& clip, float volumeScale) {
    if (Refused("PlayOneShot")) return;
    if (!clip) {
        Logger().Warning("PlayOneShot on " + GetGameObject().Path() + " was given no clip");
        return;
    }
    oneShots_.push_back(OneShot{clip, 0.0});
    // The scale has no upper limit: volume 0.5 with scale 3 is recorded as 1.5.
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    Record(*clip, volume_ * scale, true);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    oneShots_.clear();
}

// The flag is set even when nothing plays. One-shots started meanwhile are recorded but stay at 0
// until UnPause or Play clears it.
void AudioSource::Pause() {
    paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    // Without a clip the length is 0, so the position becomes 0.
    position_ = std::clamp(static_cast<double>(seconds), 0.0, ClipLength(clip_));
}

void AudioSource::OnEnable() {
    Audio().Add(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    // The engine or its audio system may already be gone when a source is disabled, so both are
    // checked before leaving the list.
    if (Engine::HasCurrent()) {
        if (AudioSystem* system = Engine::Current().Find<AudioSystem>()) system->Remove(*this);
    }
}

void AudioSource::Advance(double realSeconds) {
    if (paused_) return;
    // The sign carries the direction: 0.5 s at pitch -2 is a step of -1 s.
    const double step = realSeconds * static_cast<double>(pitch_);
    if (playing_) {
        const double length = ClipLength(clip_);
        position_ += step;
        // Flooring wraps both ways. For a 2 s clip, 2.5 becomes 0.5, and -0.5 becomes 1.5 because
        // the floor of -0.25 is -1.
        if (loop) {
            // A clip with no length loops in place rather than dividing by zero.
            position_ = length > 0.0 ? position_ - std::floor(position_ / length) * length : 0.0;
        } else if ((step >= 0.0 && position_ + kTimeEpsilon >= length) ||
                   (step < 0.0 && position_ <= kTimeEpsilon)) {
            playing_ = false;
            position_ = 0.0;
        }
    }
    // A one-shot sounds through once at the source's pitch, whichever way it points.
    const double magnitude = std::abs(step);
    for (auto& shot : oneShots_) shot.position += magnitude;
    // The clip reference in each one-shot keeps its length available until here. A one-shot of
    // zero length goes at the first step.
    std::erase_if(oneShots_, [](const OneShot& shot) {
        return shot.position + kTimeEpsilon >= ClipLength(shot.clip);
    });
}

// ---------------------------------------------------------------- AudioSystem

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    // The hook holds a bare pointer to this system, which must therefore stay alive and in place
    // for as long as the engine runs its hooks.
    engine.AddFrameHook(FrameStage::Audio, [this] { Step(); });
}

void AudioSystem::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        engine_.log.Error("Listener volume must be a finite value; kept " +
                          std::to_string(volume_));
        return;
    }
    volume_ = mathf::Clamp01(volume);
}

void AudioSystem::Add(AudioSource& source) {
    // A source listed twice would advance twice a frame, so adding it again does nothing.
    const auto same = [&](const Handle<AudioSource>& h) { return h.Get() == &source; };
    if (std::none_of(sources_.begin(), sources_.end(), same)) sources_.emplace_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    std::erase_if(sources_, [&](const Handle<AudioSource>& h) { return h.Get() == &source; });
}

void AudioSystem::Step() {
    // Handles of destroyed sources are dropped before the pause check, so they do not pile up
    // while paused and the loop below never follows a null one.
    std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
    if (paused_) return;
    // Unscaled time keeps sound moving at its normal rate when the game's time scale is lowered or
    // 0.
    const double real = engine_.time.unscaledDeltaTime;
    for (const auto& source : sources_) {
        if (source->IsActiveAndEnabled()) source->Advance(real);
    }
}

}  // namespace platform

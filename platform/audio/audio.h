#pragma once

// The audio module: clips, the sources that play them on scene objects and the listener that hears
// them. It owns what plays, where it stands in its clip and a record of every start, so tests and
// scenarios can tell what was heard. It never makes a sound: the sound module mixes what the
// sources play and the window's speaker plays it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {

/// A sound asset. Headless runs know only its name and how long it lasts.
struct AudioClip {
    std::string name;
    /// Seconds at pitch 1.
    float length = 0.0f;
};

/// Clips are shared by every field and source that names them, and never change once made.
using ClipRef = std::shared_ptr<const AudioClip>;

/// A clip of `lengthSeconds` (a negative or non-finite length counts as 0).
ClipRef MakeClip(std::string name, float lengthSeconds);

/// One start of a sound on a source, kept so tests and scenarios can tell what was heard.
struct PlayRecord {
    std::string clip;
    /// The source's volume at the start, times the one-shot's scale for a one-shot.
    float volume = 1.0f;
    float pitch = 1.0f;
    bool oneShot = false;
    bool loop = false;
    /// Real seconds since startup when it started.
    double at = 0.0;
    /// The clip's length, in seconds at pitch 1.
    float length = 0.0f;
};

/// Plays clips on a scene object. Headless, a source keeps state and timing only: the main
/// clip's position advances with real time times the pitch (sound is not slowed by the time
/// scale) once a frame at `FrameStage::Audio`, after scripts' Update, delayed calls, step
/// routines and tweens. A source that is disabled or whose object is inactive plays nothing,
/// and stops when it gets there.
class AudioSource : public Script<AudioSource> {
public:
    static constexpr std::string_view kTypeName = "AudioSource";
    static void DeclareOperations(OperationTable& table);

    AudioSource() = default;
    /// A copy takes the settings, not what the original is playing or has played.
    AudioSource(const AudioSource& other);

    /// Repeats the main clip until stopped.
    bool loop = false;
    /// Plays the clip each time the source becomes active and enabled.
    bool playOnAwake = true;
    /// Keeps playing, silently.
    bool mute = false;
    /// Heard at its own volume whatever the listener's: what must be heard while the game's
    /// sound is turned down (a countdown over a muted, frozen game).
    bool ignoreListenerVolume = false;

    const ClipRef& Clip() const { return clip_; }
    /// Putting on another clip stops the one playing (one-shots go on).
    void SetClip(ClipRef clip);

    float Volume() const { return volume_; }
    /// Clamped to [0, 1].
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    /// Clamped to [-3, 3]; a negative pitch plays the clip backwards, 0 holds it still.
    void SetPitch(float pitch);
    /// 0 is flat (interface sounds), 1 fully positioned in the world. Clamped to [0, 1].
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);

    /// Starts the clip from its start (from its end at a negative pitch). Without a clip nothing
    /// plays; on a source that is not active and enabled a warning is logged instead.
    void Play();
    /// Plays `clip` once over whatever else is playing, at the source's volume times
    /// `volumeScale`. One-shots do not count towards IsPlaying, loop or the clip field.
    void PlayOneShot(const ClipRef& clip, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot at once, and rewinds.
    void Stop();
    /// Holds the clip and one-shots where they are until UnPause.
    void Pause();
    void UnPause();

    /// The main clip is playing: started, not paused, not stopped, and (unless looping) its
    /// length has not yet passed at the source's pitch.
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    /// One-shots still sounding.
    int OneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

    /// Position in the main clip, in seconds.
    float Time() const { return static_cast<float>(position_); }
    /// Moves within the main clip; clamped to [0, its length].
    void SetTime(float seconds);

    /// What this source has started, oldest first; only the latest kHistoryLength are kept.
    const std::deque<PlayRecord>& History() const { return history_; }
    /// The latest start, or null before the first.
    const PlayRecord* LastPlayed() const { return history_.empty() ? nullptr : &history_.back(); }
    static constexpr std::size_t kHistoryLength = 32;
    /// Every start ever recorded on this source (History() keeps only the latest), so whoever
    /// reads the history can tell which records are new since it last looked.
    std::uint64_t Starts() const { return starts_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct OneShot {
        ClipRef clip;
        double position = 0.0;
    };

    void Advance(double realSeconds);
    bool Refused(std::string_view what) const;
    void Record(const AudioClip& clip, float volume, bool oneShot);

    ClipRef clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0.0;
    std::vector<OneShot> oneShots_;
    std::deque<PlayRecord> history_;
    std::uint64_t starts_ = 0;
};

/// The listener: the overall volume every source is heard at, and the pause that holds every
/// source still (menus pause the game's sound). Advances the active sources each frame.
class AudioSystem : public EngineService {
public:
    explicit AudioSystem(Engine& engine);

    float Volume() const { return volume_; }
    /// Clamped to [0, 1]; a non-finite value is refused with an error line.
    void SetVolume(float volume);
    bool Paused() const { return paused_; }
    /// While paused no source advances, though each still counts as playing.
    void SetPaused(bool paused) { paused_ = paused; }
    /// The sources that are active and enabled, in the order they came; a slot may read null
    /// until the next step when its source was destroyed since.
    const std::vector<Handle<AudioSource>>& Sources() const { return sources_; }

private:
    friend class AudioSource;
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Step();

    Engine& engine_;
    float volume_ = 1.0f;
    bool paused_ = false;
    std::vector<Handle<AudioSource>> sources_;
};

/// The running engine's listener.
inline AudioSystem& Audio() {
    return Engine::Current().Get<AudioSystem>();
}

}  // namespace platform

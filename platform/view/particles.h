#pragma once

#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/script.h"
#include "platform/view/mesh_renderer.h"

namespace platform {

/// What the specks a window draws for an emitter look like.
enum class ParticleLook {
    Plain,   // pale grey motes
    Flash,   // a muzzle's brief yellow flash
    Fire,    // an explosion's or a fire's growing orange flames
    Blood,   // small dark red drops
    Sparks,  // quick bright sparks where a round strikes
    Smoke,   // slow grey puffs that spread
    Dust,    // a puff of sand kicked up where a round lands in the ground
    Chips,   // grey flakes knocked off a wall or a block of concrete
    Debris,  // an explosion's dark fragments, thrown high and falling
};

/// An emitter. Headless, it counts the particles it would have made; nothing is drawn. While
/// playing it emits `emissionRate` particles a second, stepped once a frame at
/// `FrameStage::Particles` (after scripts' Update, before LateUpdate).
class ParticleSystem : public Script<ParticleSystem> {
public:
    static constexpr std::string_view kTypeName = "ParticleSystem";
    static void DeclareOperations(OperationTable& table);

    ParticleSystem() = default;
    /// A copy takes the settings, stopped and with nothing emitted.
    ParticleSystem(const ParticleSystem& other);

    /// Particles a second while playing; a negative rate emits nothing.
    float emissionRate = 10.0f;
    /// Starts playing each time it becomes active and enabled (a loading screen's fire shows
    /// the moment its object is switched on).
    bool playOnAwake = true;
    /// Emits on real time, so it keeps going while the game is paused.
    bool useUnscaledTime = false;
    /// Seconds a play lasts before the emitter stops by itself (a burst of sparks); 0 plays
    /// until stopped.
    float duration = 0.0f;
    /// Set by the content that builds the effect.
    ParticleLook look = ParticleLook::Plain;
    /// A shape shown for the effect where a window has no pictures for its look, hidden while
    /// it draws them (a muzzle's flash as a yellow blob).
    Handle<MeshRenderer> standIn;

    /// Ignored (with a warning) when not active and enabled.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// A burst of `count` particles at once, playing or not; nothing while not active and
    /// enabled, since nothing would show.
    void Emit(int count);

    /// Every particle emitted since the component was made.
    long long EmittedCount() const { return emitted_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleSimulation;
    void Advance(double seconds);

    bool playing_ = false;
    double played_ = 0.0;  // seconds of this play so far
    double owed_ = 0.0;  // the fraction of a particle carried to the next frame
    long long emitted_ = 0;
};

/// Steps every active emitter once a frame.
class ParticleSimulation : public EngineService {
public:
    explicit ParticleSimulation(Engine& engine);

    /// The emitters that are on, for a window to draw what they emit.
    const std::vector<Handle<ParticleSystem>>& Systems() const { return systems_; }

private:
    friend class ParticleSystem;
    void Step();

    Engine& engine_;
    std::vector<Handle<ParticleSystem>> systems_;
};

}  // namespace platform

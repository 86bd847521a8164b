/*
 * Counts the particles each emitter would make, without drawing them. Enabling an emitter lists it
 * in ParticleSimulation, whose Step runs at the Particles frame stage and calls Advance on those
 * that are active; Advance turns elapsed time into whole particles. Disabling stops the emitter
 * and takes it off the list.
 */
#include "platform/view/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace platform {
namespace {

}  // namespace

void ParticleSystem::DeclareOperations(OperationTable& table) {
    table.Add("Play", &ParticleSystem::Play);
    table.Add("Stop", &ParticleSystem::Stop);
}

// Play state and counts are left out so they start at their defaults; a new setting has to be
// added to this list to be copied.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Script(other),
      emissionRate(other.emissionRate),
      playOnAwake(other.playOnAwake),
      useUnscaledTime(other.useUnscaledTime),
      duration(other.duration),
      look(other.look),
      standIn(other.standIn) {}

void ParticleSystem::Play() {
    if (!IsActiveAndEnabled()) {
        Logger().Warning("ParticleSystem on " + GetGameObject().Path() +
                         " is not active and enabled; Play ignored");
        return;
    }
    // Playing again mid-play does not restart the duration; only a play from rest starts at zero.
    if (!playing_) {
        owed_ = 0.0;
        played_ = 0.0;
    }
    playing_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Emit(int count) {
    if (count > 0 && IsActiveAndEnabled()) emitted_ += count;
}

void ParticleSystem::OnEnable() {
    ParticleSimulation& simulation = Engine::Current().Get<ParticleSimulation>();
    const auto same = [&](const Handle<ParticleSystem>& h) { return h.Get() == this; };
    if (std::none_of(simulation.systems_.begin(), simulation.systems_.end(), same)) {
        simulation.systems_.emplace_back(this);
    }
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    if (!Engine::HasCurrent()) return;
    if (ParticleSimulation* simulation = Engine::Current().Find<ParticleSimulation>()) {
        std::erase_if(simulation->systems_,
                      [&](const Handle<ParticleSystem>& h) { return h.Get() == this; });
    }
}

void ParticleSystem::Advance(double seconds) {
    if (!playing_ || !std::isfinite(emissionRate) || emissionRate <= 0.0f) return;
    if (duration > 0.0f) {
        // The last step emits only for what was left of the play.
        seconds = std::min(seconds, static_cast<double>(duration) - played_);
        played_ += seconds;
        if (played_ >= duration - kTimeEpsilon) playing_ = false;
        if (seconds <= 0.0) return;
    }
    owed_ += static_cast<double>(emissionRate) * seconds;
    // At 10 a second, a step of 0.25 makes 2.5 owed: 2 are emitted and 0.5 carries over. The
    // epsilon can round up a sum just short of a whole, so the remainder is held at zero or more.
    const double whole = std::floor(owed_ + kTimeEpsilon);
    owed_ = std::max(0.0, owed_ - whole);
    emitted_ += static_cast<long long>(whole);
}

ParticleSimulation::ParticleSimulation(Engine& engine) : engine_(engine) {
    engine.AddFrameHook(FrameStage::Particles, [this] { Step(); });
}

void ParticleSimulation::Step() {
    // Handles that no longer resolve go first, since the loop dereferences each one.
    std::erase_if(systems_, [](const Handle<ParticleSystem>& h) { return !h; });
    for (const auto& system : systems_) {
        if (!system->IsActiveAndEnabled()) continue;
        system->Advance(system->useUnscaledTime ? engine_.time.unscaledDeltaTime
                                                : engine_.time.deltaTime);
    }
}

}  // namespace platform

/*
 * Gives components their default tables and passes their requests on to the current engine, which
 * keeps the delayed calls and running routines. Names are resolved through the Operations table of
 * the concrete class, so a call by name ends either in a direct call or in a routine handed to the
 * engine. A component needs a running engine for these calls and an attached game object for its
 * transform.
 */
#include "platform/core/behaviour.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

// Copies only the enabled flag. The object pointer, lifecycle flags and list slots keep their
// defaults, since copied slots would claim the original's places in the engine's lists and a
// copied awoken flag would suppress the copy's own Awake.
Behaviour::Behaviour(const Behaviour& other) : Object(other), enabled_(other.enabled_) {}

Behaviour::~Behaviour() = default;

Transform& Behaviour::GetTransform() const { return gameObject_->GetTransform(); }

const OperationTable& Behaviour::Operations() const {
    // Static because a reference is returned; one empty table serves all classes that declare no
    // operations.
    static const OperationTable empty;
    return empty;
}

const FieldTable& Behaviour::Fields() const {
    static const FieldTable empty;
    return empty;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before the component is attached the flag is merely stored, and activation reads it later.
    if (gameObject_ && Engine::HasCurrent()) Engine::Current().ComponentEnabledChanged(*this);
}

CallStatus Behaviour::CallOperation(std::string_view name, const Arg& arg) {
    const Operation* op = Operations().Find(name);
    Log& log = Engine::Current().log;
    if (!op) {
        log.Error(std::string(TypeName()) + " has no operation \"" + std::string(name) + "\"");
        return CallStatus::NoSuchOperation;
    }
    // An argument the operation does not take is a wiring mistake, not something to drop.
    const bool extra = op->argKind == ArgKind::None && KindOf(arg) != ArgKind::None;
    // A routine that takes an argument but gets one of the wrong kind ends as Refused, with the
    // error logged by StartCoroutine. An argument given to a routine that takes none falls through
    // to ArgumentMismatch below.
    if (!extra && op->IsRoutine()) {
        return StartCoroutine(name, arg) ? CallStatus::Ok : CallStatus::Refused;
    }
    if (extra || !op->call(*this, arg)) {
        log.Error(std::string(TypeName()) + "." + std::string(name) + " takes " +
                  std::string(ArgKindName(op->argKind)) + ", not " +
                  std::string(ArgKindName(KindOf(arg))) +
                  (KindOf(arg) == ArgKind::Object ? " without the component it needs" : ""));
        return CallStatus::ArgumentMismatch;
    }
    return CallStatus::Ok;
}

void Behaviour::Invoke(std::string_view operation, float delay) {
    Engine::Current().AddDelayedCall(*this, operation, delay, 0.0f);
}

void Behaviour::InvokeRepeating(std::string_view operation, float delay, float repeatRate) {
    Engine::Current().AddDelayedCall(*this, operation, delay, repeatRate);
}

void Behaviour::CancelInvoke(std::string_view operation) {
    Engine::Current().CancelDelayedCalls(*this, operation);
}

void Behaviour::CancelInvoke() { Engine::Current().CancelDelayedCalls(*this, std::nullopt); }

bool Behaviour::IsInvoking(std::string_view operation) const {
    return Engine::Current().HasDelayedCall(*this, operation);
}

bool Behaviour::IsInvoking() const { return Engine::Current().HasDelayedCall(*this, std::nullopt); }

RoutineRef Behaviour::StartCoroutine(std::string_view name, const Arg& arg) {
    Engine& engine = Engine::Current();
    const Operation* op = Operations().Find(name);
    if (!op || !op->IsRoutine()) {
        engine.log.Error("Coroutine \"" + std::string(name) + "\" couldn't be started: " +
                         std::string(TypeName()) + " has no step routine of that name");
        return {};
    }
    Routine routine = op->makeRoutine(*this, arg);
    // An argument of the wrong kind shows up here as an invalid routine, before the engine has
    // stored anything.
    if (!routine.Valid()) {
        engine.log.Error("Coroutine \"" + std::string(name) + "\" of " + std::string(TypeName()) +
                         " takes " + std::string(ArgKindName(op->argKind)) + ", not " +
                         std::string(ArgKindName(KindOf(arg))));
        return {};
    }
    return engine.StartRoutine(*this, std::move(routine), std::string(name));
}

// Started without a table name, so keep the returned reference to stop this routine alone.
RoutineRef Behaviour::StartCoroutine(Routine routine) {
    return Engine::Current().StartRoutine(*this, std::move(routine), std::string());
}

void Behaviour::StopCoroutine(std::string_view name) { Engine::Current().StopRoutines(*this, name); }

void Behaviour::StopCoroutine(RoutineRef routine) { Engine::Current().StopRoutine(*this, routine); }

void Behaviour::StopAllCoroutines() { Engine::Current().StopRoutines(*this, std::nullopt); }

}  // namespace platform

#include "platform/kits/weapon_rig/recoil_camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

void RecoilCamera::DeclareOperations(OperationTable& table) {
    table.Add("dorecoil", &RecoilCamera::dorecoil);
}

RecoilCamera::RecoilCamera(const RecoilCamera& other)
    : Script(other),
      kickPerUnit(other.kickPerUnit),
      maxKick(other.maxKick),
      recoverySpeed(other.recoverySpeed) {}

void RecoilCamera::dorecoil(float amount) {
    if (!std::isfinite(amount)) {
        Logger().Warning("RecoilCamera on " + GetGameObject().Path() + ": recoil " +
                         std::to_string(amount) + " refused");
        return;
    }
    if (amount <= 0.0f) return;
    Recover();
    kick_ = mathf::Clamp(kick_ + amount * kickPerUnit, 0.0f, std::max(maxKick, 0.0f));
}

void RecoilCamera::Recover() {
    const Time& time = GameTime();
    if (recoveredFrame_ == time.frameCount) return;
    recoveredFrame_ = time.frameCount;
    kick_ = mathf::MoveTowards(kick_, 0.0f, recoverySpeed * time.deltaTime);
}

void RecoilCamera::LateUpdate() {
    Recover();
    if (kick_ == 0.0f && applied_ == 0.0f) return;
    Transform& transform = GetTransform();
    // Unchanged since our last write means nobody else aims this object: keep our base. Any
    // other rotation was set by someone since, and is the new base to kick from.
    if (!(transform.LocalRotation() == written_)) base_ = transform.LocalRotation();
    written_ = base_ * Quat::Euler(-kick_, 0.0f, 0.0f);
    transform.SetLocalRotation(written_);
    applied_ = kick_;
}

}  // namespace platform

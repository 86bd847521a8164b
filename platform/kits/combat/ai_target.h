#pragma once

#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {

class AiTarget;

/// The enabled AiTargets of the running engine.
class AiTargetRegistry : public EngineService {
public:
    explicit AiTargetRegistry(Engine&) {}
    void Add(AiTarget& target);
    void Remove(const AiTarget& target);
    /// Targets enabled on active objects, in the order they were enabled.
    std::vector<AiTarget*> Enabled() const;

private:
    std::vector<Handle<AiTarget>> targets_;
};

/// Marks an object the tactical soldiers (and the shooter kit's enemies) may attack: the main
/// camera's marker stands for the player. Only an enabled marker is a target, which is how the
/// game switches the player in and out of the soldiers' view.
class AiTarget : public Script<AiTarget> {
public:
    static constexpr std::string_view kTypeName = "AiTarget";

    /// Where to aim, from the object's origin in world axes.
    Vec3 aimOffset = Vec3::Zero();

    Vec3 AimPoint() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform

#pragma once

#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {

class GameObject;
class NpcBrain;

/// The live NPCs of the running engine and the player they care about. Brains join while they
/// are enabled; every list read from here skips the ones that have died since.
class NpcRegistry : public EngineService {
public:
    explicit NpcRegistry(Engine& engine) : engine_(engine) {}

    void Add(NpcBrain& brain);
    void Remove(const NpcBrain& brain);
    /// Enabled brains that are not dead, in the order they joined.
    std::vector<NpcBrain*> Live() const;
    const std::vector<Handle<NpcBrain>>& All() const { return brains_; }

    /// The player: the roster's `playerObject` when one is set, else the first object tagged
    /// "Player". Looked up at most once a frame, since every brain asks.
    GameObject* Player();
    void SetPlayer(GameObject* player) { player_ = player; explicitPlayer_ = player != nullptr; }

private:
    Engine& engine_;
    std::vector<Handle<NpcBrain>> brains_;
    Handle<GameObject> player_;
    bool explicitPlayer_ = false;
    long long lookedUpFrame_ = -1;
};

/// The scene's "NPC Manager": the player's way to the live NPCs and to its followers.
class NpcRoster : public Script<NpcRoster> {
public:
    static constexpr std::string_view kTypeName = "NpcRoster";

    /// The player the NPCs target and follow; unset means the object tagged "Player".
    Handle<GameObject> playerObject;

    void Awake() override;

    /// Sends every NPC following the player to `position`, where it then holds.
    void MoveFolowingNpcs(Vec3 position);
    /// Live NPCs, in the order they joined.
    std::vector<NpcBrain*> LiveNpcs() const;
    /// Live NPCs following the player.
    std::vector<NpcBrain*> FollowingNpcs() const;
};

}  // namespace platform

#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "content/art.h"
#include "platform/base/math.h"

/// The kinds of enemy soldier, one row each: what the figure wears, the art it is drawn with,
/// what it says, how it fights and where the modes send it. The soldier builder, the art
/// table, the sound table, the career map and the story missions all read these rows, so a
/// kind is added here and nowhere else.
namespace content {

/// One clip of a soldier's voice or gun.
struct EnemySound {
    /// The clip's name, as the sound table and the mixer know it.
    std::string_view clip;
    /// How long the clip runs: the made sound's length when the archive is missing.
    float seconds = 1.0f;
    /// The recordings it picks from, under the archive's "sound/".
    std::span<const std::string_view> recordings;
    float gain = 1.0f;
};

/// A soldier's shot, his cry when hit, and his death.
struct EnemyVoice {
    EnemySound fire;
    EnemySound hurt;
    EnemySound death;
};

/// What sets one kind of enemy soldier apart.
struct EnemyKind {
    /// The kind's name: the career's template is called this, a story soldier "<name> <n>".
    std::string_view name;
    float hitPoints = 100.0f;
    /// Base damage of a shot; the level rules raise it in career levels.
    float damage = 2.0f;
    /// Seconds between shots.
    float fireRate = 1.2f;
    float attackRange = 14.0f;
    float sightRange = 40.0f;
    float runSpeed = 3.5f;
    /// What the figure wears, so a player tells the kinds apart at a glance.
    platform::Color uniform;
    platform::Color gear;
    /// The art's body and head, and the art table's key of the weapon in its right hand.
    ArtEntry body;
    ArtEntry head;
    std::string_view gun;
    EnemyVoice voice;
    /// The first career chapter (from 0) that sends it; none when the career never does.
    std::optional<int> careerFrom = std::nullopt;
    /// One of the survival arena's templates, copied in after every kill.
    bool survival = false;
    /// Sent by the story with a charge strapped on, to run at the player and set it off.
    bool charge = false;
};

/// The shipped kinds, in the order the career and the survival arena list their templates.
std::span<const EnemyKind> EnemyKinds();

/// The kind called `name` among `kinds`; null when there is none.
const EnemyKind* FindEnemyKind(std::string_view name, std::span<const EnemyKind> kinds = EnemyKinds());

/// The plain soldier (the table's first row): a vehicle's troops, the survival arena's ring
/// and the lobby's show piece are all of it.
const EnemyKind& PlainSoldier();

}  // namespace content

#pragma once

#include <span>

#include "platform/mixer/library.h"
#include "state/weapon_table.h"

namespace content {

struct EnemyKind;

/// Where each clip the game names finds its recorded sound in the sound archive (Debian's
/// ufoai-sound, read where the package puts it), or the line its voice speaks. Clips left out
/// (the dog's bark and growl: the archive has no dog) play the sound made from their name, as
/// does every clip when the archive is missing.
const platform::SoundTable& GameSounds();
/// The same table with the voices of `kinds` in place of the shipped enemy kinds', and the
/// weapons' clips those of `rows` in place of the weapon table's.
platform::SoundTable GameSounds(std::span<const EnemyKind> kinds, weapons::Table rows);
/// The same with only the enemy kinds changed.
platform::SoundTable GameSounds(std::span<const EnemyKind> kinds);
/// The same with only the weapons changed.
platform::SoundTable GameSounds(weapons::Table rows);

}  // namespace content

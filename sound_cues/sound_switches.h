#pragma once

/// The player's sound choices as the save holds them, read where a sound is about to start.

/// Music off: "MusicStatus" 1 (the settings' StopMusic).
bool MusicSwitchedOff();
/// The screens' sounds off: "SoundStatus" 1 (StopSound), or the int 1 the effect player reads
/// under "Sound".
bool EffectsSwitchedOff();

#pragma once

/// Puts every process-wide value of the game back to what a fresh process starts with. The
/// scenario runner calls it before each scenario, since a scenario starts as the app does. It
/// lives in the app because it reaches into every game folder.
void ResetProcessState();

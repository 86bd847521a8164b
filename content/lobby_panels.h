#pragma once

class MainMenuScript;

namespace platform {
class GameObject;
}

namespace content {

/// The career level screen inside the lobby panel `panel`: chapters, level grids, unlock
/// offers and the loading screen of a level start.
void LevelSelectionPanel(platform::GameObject* panel, MainMenuScript& menu);

/// The story mission and survival screen inside the lobby panel `panel`.
void StoryPanel(platform::GameObject* panel, MainMenuScript& menu);

/// The daily reward calendar inside the lobby panel `panel`.
void RewardPanel(platform::GameObject* panel, MainMenuScript& menu);

}  // namespace content

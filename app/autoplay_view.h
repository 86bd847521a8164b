#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {
class TouchInput;
}

namespace app::autoplay {

/// What the player sees of the loaded scenes, by path, and the touches a finger makes on its
/// controls. The bot decides only from these: objects that are up, labels, positions; and it
/// acts only by pressing buttons and the touch layer's controls.
class Screen {
public:
    explicit Screen(platform::Engine& engine);

    platform::Engine& Engine() { return engine_; }
    platform::GameObject* Find(std::string_view path) const;
    /// Shown: active in the hierarchy.
    bool Shown(std::string_view path) const;
    /// The label at PATH, or nothing when it is not there.
    std::optional<std::string> Text(std::string_view path) const;
    /// The first whole number a label shows ("12 / 48" gives 12), when it shows one.
    std::optional<int> Number(std::string_view path, int which = 0) const;
    /// A finger on the button at PATH, when it is shown and interactable (else false): the
    /// tap is queued, and the next frame presses it at its UiEvents stage.
    bool Click(std::string_view path);
    /// A shown, interactable button.
    bool Pressable(std::string_view path) const;
    const std::string& SceneName() const;

    /// The touch layer's controls, as the on-screen sticks and buttons set them.
    void Hold(std::string_view control, bool down);
    void Axis(std::string_view control, float value);
    /// Lets every control go (between levels, and when a panel covers the controls).
    void LetGo();

private:
    platform::Engine& engine_;
    /// The touch layer lives as long as the engine.
    platform::TouchInput& touch_;
    /// The held state this side last asked for, so a release is sent only for what is down.
    std::vector<std::string> held_;
};

/// All the numbers a label shows, in order ("0 / 3" gives 0 and 3).
std::vector<int> NumbersIn(std::string_view text);

}  // namespace app::autoplay

#pragma once

#include <string_view>

#include "platform/game_object.h"
#include "platform/operations.h"

/// Small reusable pieces the scene builders are made of.
namespace content {

/// An empty object under `parent` (or at the root), switched on or off.
platform::GameObject* Node(std::string_view name, platform::GameObject* parent = nullptr,
                           bool active = true);

/// A button that runs `operation` of the `typeName` component on `target` when pressed.
platform::GameObject* ButtonNode(std::string_view name, platform::GameObject* parent,
                                 platform::GameObject* target, std::string_view typeName,
                                 std::string_view operation, platform::Arg argument = {});

/// The scene's settings manager, with its three quality buttons and the volume slider under
/// `panel` when one is given. Wired before it wakes, so its start applies the saved quality.
platform::GameObject* SettingsManager(platform::GameObject* panel, platform::GameObject* sun);

/// A text label.
platform::GameObject* Label(std::string_view name, platform::GameObject* parent,
                            std::string_view text = {});

}  // namespace content

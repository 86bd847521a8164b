#pragma once

#include <string_view>

#include "platform/game_object.h"

/// Small reusable pieces the scene builders are made of.
namespace content {

/// An empty object under `parent` (or at the root), switched on or off.
platform::GameObject* Node(std::string_view name, platform::GameObject* parent = nullptr,
                           bool active = true);

}  // namespace content

#pragma once

#include <vector>

#include "platform/core/script.h"
#include "platform/input/input.h"

namespace platform {

/// Keys that press the button on its object while it shows, as a click on it would: a desktop's
/// way to every action the interface offers a finger. Set by the content; the input mapper
/// queues the click, so the button runs at the frame's UiEvents stage like a touched one.
class KeyShortcut : public Script<KeyShortcut> {
public:
    static constexpr std::string_view kTypeName = "KeyShortcut";

    std::vector<Key> keys;
};

}  // namespace platform

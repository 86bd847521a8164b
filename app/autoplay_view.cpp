/*
 * Reads the loaded scenes by object path and turns a bot's choices into button clicks and touch
 * input. Object queries go through Find, so a missing object gives false or nothing rather than an
 * error; Number picks one value out of what NumbersIn parses from Text. Click queues a UI event,
 * while Hold and Axis write straight to the touch layer. Hold keeps in held_ which controls are
 * down, and LetGo works from that record.
 */
#include "app/autoplay_view.h"

#include <algorithm>
#include <cctype>

#include "app/tree.h"
#include "platform/input/touch_input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_events.h"

namespace app::autoplay {

Screen::Screen(platform::Engine& engine)
    : engine_(engine), touch_(engine.Get<platform::TouchInput>()) {}

platform::GameObject* Screen::Find(std::string_view path) const {
    return FindByPath(engine_.scenes, path);
}

bool Screen::Shown(std::string_view path) const {
    const platform::GameObject* object = Find(path);
    return object && object->ActiveInHierarchy();
}

// Does not ask whether the object is active; a caller that needs the label on screen must also ask
// Shown.
std::optional<std::string> Screen::Text(std::string_view path) const {
    const platform::GameObject* object = Find(path);
    const auto* label = object ? object->GetComponent<platform::Text>() : nullptr;
    if (!label) return std::nullopt;
    return label->text;
}

std::vector<int> NumbersIn(std::string_view text) {
    std::vector<int> numbers;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        // A minus counts only when it touches the first digit: "-5" gives -5, "- 5" gives 5.
        const bool negative = i > 0 && text[i - 1] == '-';
        long long value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Capped at each digit, so a long run of digits cannot overflow the long long, and the
            // result fits an int.
            value = std::min<long long>(value * 10 + (text[i] - '0'), 1'000'000'000);
            ++i;
        }
        numbers.push_back(static_cast<int>(negative ? -value : value));
    }
    return numbers;
}

std::optional<int> Screen::Number(std::string_view path, int which) const {
    const auto text = Text(path);
    if (!text) return std::nullopt;
    const std::vector<int> numbers = NumbersIn(*text);
    if (which < 0 || static_cast<std::size_t>(which) >= numbers.size()) return std::nullopt;
    return numbers[static_cast<std::size_t>(which)];
}

bool Screen::Pressable(std::string_view path) const {
    const platform::GameObject* object = Find(path);
    const auto* button = object ? object->GetComponent<platform::Button>() : nullptr;
    return button && object->ActiveInHierarchy() && button->interactable;
}

bool Screen::Click(std::string_view path) {
    platform::GameObject* object = Find(path);
    auto* button = object ? object->GetComponent<platform::Button>() : nullptr;
    // What a press would find now, as the player sees the screen: the frame's own press can
    // still be refused if something earlier in it takes the button away.
    if (!button || !button->IsActiveAndEnabled() || !button->interactable) return false;
    engine_.Get<platform::UiEvents>().Click(*button);
    return true;
}

const std::string& Screen::SceneName() const { return engine_.scenes.ActiveScene().Name(); }

void Screen::Hold(std::string_view control, bool down) {
    const auto at = std::find(held_.begin(), held_.end(), control);
    const bool isDown = at != held_.end();
    // Asking for the current state again does nothing, so a caller may repeat its wish without
    // sending a second down or up.
    if (down == isDown) return;
    auto& touch = touch_;
    if (down) {
        touch.SetButtonDown(control);
        held_.emplace_back(control);
    } else {
        touch.SetButtonUp(control);
        held_.erase(at);
    }
}

void Screen::Axis(std::string_view control, float value) {
    touch_.SetAxis(control, value);
}

void Screen::LetGo() {
    auto& touch = touch_;
    for (const std::string& control : held_) touch.SetButtonUp(control);
    held_.clear();
    // held_ does not track axes, so these four are zeroed whether or not Axis moved them.
    for (std::string_view axis : {"Mouse X", "Mouse Y", "Joystick Move X", "Joystick Move Y"}) {
        touch.SetAxis(axis, 0.0f);
    }
}

}  // namespace app::autoplay

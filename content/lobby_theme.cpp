/*
 * Applies the lobby theme to existing objects: inks for texts, frames for pictures and windows,
 * and the opening jolt. Style looks up colour and size through LookOf, and Text and Caption build
 * on it.
 */
#include "content/lobby_theme.h"

#include <algorithm>
#include <iterator>

#include "content/pieces.h"
#include "platform/tween/tween.h"

namespace content::theme {

// An ink without a row gets the first row's look, so the table must not be empty.
const InkLook& LookOf(Ink ink) {
    const auto* look = std::find_if(std::begin(kInks), std::end(kInks),
                                    [ink](const InkLook& row) { return row.ink == ink; });
    return look != std::end(kInks) ? *look : kInks[0];
}

platform::Text* Style(platform::GameObject* object, Ink ink) {
    auto* text = object ? object->GetComponent<platform::Text>() : nullptr;
    if (!text) return nullptr;
    const InkLook& look = LookOf(ink);
    text->color = look.color;
    text->fontSize = look.size;
    return text;
}

platform::GameObject* Text(std::string_view name, platform::GameObject* parent, std::string_view text,
                           Ink ink) {
    platform::GameObject* label = Label(name, parent, text);
    Style(label, ink);
    return label;
}

platform::GameObject* Caption(platform::GameObject* button, std::string_view text) {
    if (!button) return nullptr;
    // Text on the button or a direct child is returned untouched, its words included; deeper ones
    // are not seen.
    if (button->GetComponent<platform::Text>()) return button;
    for (const auto& child : button->Children())
        if (child->GetComponent<platform::Text>()) return child.get();
    return Text("Caption", button, text, Ink::Body);
}

void FramedWindow(platform::GameObject* panel, platform::UiFrame frame) {
    // Unlike Framed, this adds no component: without a Panel nothing happens.
    if (auto* window = panel ? panel->GetComponent<platform::Panel>() : nullptr) window->frame = frame;
}

platform::Image* Framed(platform::GameObject* object, platform::UiFrame frame) {
    if (!object) return nullptr;
    auto* image = object->GetComponent<platform::Image>();
    if (!image) image = object->AddComponent<platform::Image>();
    image->frame = frame;
    return image;
}

void OpensWithAJolt(platform::GameObject* window) {
    // Any tween already there counts, so a repeated layout adds no second one.
    if (!window || window->GetComponent<platform::TweenAnimation>()) return;
    auto* jolt = window->AddComponent<platform::TweenAnimation>();
    jolt->id = "open";
    jolt->kind = platform::TweenKind::Scale;
    jolt->to = {kOpeningSwell, kOpeningSwell, 0.0f};
    // The swell is added to the window's own scale, and the 0 leaves depth alone.
    jolt->relative = true;
    jolt->ease = platform::Ease::Punch;
    jolt->duration = kOpeningSeconds;
    // Lets the jolt play even while game time is stopped.
    jolt->ignoreTimeScale = true;
}

}  // namespace content::theme

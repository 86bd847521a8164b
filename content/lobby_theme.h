#pragma once

#include <string_view>

#include "platform/base/math.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

/// The one look of the lobby's screens: what colour and size each kind of text takes, and which
/// framed look each kind of piece is drawn in. The screens pick from here, never a literal.
namespace content::theme {

/// The kinds of text a screen shows.
enum class Ink { Title, Heading, Body, Figure, Muted, Accent };

struct InkLook {
    Ink ink;
    platform::Color color;
    /// Letter height in canvas units (720 high): never under 14 on any screen.
    float size;
};

/// The palette of the menus, a row per kind of text.
inline constexpr InkLook kInks[] = {
    {Ink::Title, {0.93f, 0.86f, 0.64f, 1.0f}, 44.0f},   // sand
    {Ink::Heading, {0.82f, 0.74f, 0.52f, 1.0f}, 26.0f}, // darker sand
    {Ink::Body, {0.94f, 0.94f, 0.90f, 1.0f}, 24.0f},    // off-white
    {Ink::Figure, {1.0f, 0.84f, 0.40f, 1.0f}, 30.0f},   // a number that matters: price, coins
    {Ink::Muted, {0.70f, 0.74f, 0.76f, 1.0f}, 20.0f},   // steel
    {Ink::Accent, {1.0f, 0.62f, 0.20f, 1.0f}, 28.0f},   // the action colour
};

const InkLook& LookOf(Ink ink);

/// How much a window swells as it opens, as a share of its size, and for how long.
inline constexpr float kOpeningSwell = 0.03f;
inline constexpr float kOpeningSeconds = 0.25f;

/// Makes the text on `object` read as `ink`.
platform::Text* Style(platform::GameObject* object, Ink ink);

/// A label under `parent` in the look of `ink`.
platform::GameObject* Text(std::string_view name, platform::GameObject* parent, std::string_view text,
                           Ink ink);

/// The word a player reads on `button`: a text child "Caption" over the whole button. A button
/// that already carries a text is left with its own.
platform::GameObject* Caption(platform::GameObject* button, std::string_view text);

/// Draws `object`'s image (one is added when it has none) in the framed look `frame`.
platform::Image* Framed(platform::GameObject* object, platform::UiFrame frame);

/// Draws the window `panel` (an object with a Panel) in the framed look `frame`, covering
/// what lies under it instead of dimming it.
void FramedWindow(platform::GameObject* panel, platform::UiFrame frame);

/// A short swell of `window`'s scale each time it opens, on real time (the lobby may sit
/// paused), so a screen coming up reads as one. A window that already jolts keeps its own.
void OpensWithAJolt(platform::GameObject* window);

}  // namespace content::theme

#include "content/hud_layout.h"

#include <string_view>
#include <utility>

#include "content/pieces.h"
#include "platform/ui/ui.h"

namespace content {
namespace {

using platform::GameObject;
using platform::Vec2;

/// A readout's shadow: the same place a hair lower and to the right, in dark.
void Shadow(GameObject* root, std::string_view path, Vec2 anchor, Vec2 offset, Vec2 size) {
    if (GameObject* shadow = Pin(root, path, anchor, {offset.x + 2.0f, offset.y - 2.0f}, size))
        if (auto* text = shadow->GetComponent<platform::Text>()) text->color = {0.0f, 0.0f, 0.0f, 0.6f};
}

constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr Vec2 kRight{1.0f, 0.5f};
constexpr Vec2 kLeft{0.0f, 0.5f};
constexpr Vec2 kBottomLeft{0.0f, 0.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kBottomRight{1.0f, 0.0f};
constexpr Vec2 kCentre{0.5f, 0.5f};

}  // namespace

void LayOutHud(GameObject* ui, GameObject* player) {
    // Along the top: the mini-map in the corner (placed where it is made) with pause and the
    // weapon switch beside it, the kill counter and clock in the middle.
    Pin(ui, "PauseButton", kTopRight, {-262, -48}, {72, 64});
    Pin(ui, "Gameplay/EnemyCounter", kTop, {0, -36}, {220, 48});
    Pin(ui, "Gameplay/Clock", kTop, {0, -80}, {150, 36});
    Pin(ui, "Gameplay/MissionStatement", kTopLeft, {330, -150}, {560, 110});
    Pin(ui, "Gameplay/GunsButton", kTopLeft, {250, -48}, {130, 56});
    Pin(ui, "Gameplay/BriefingButton", kTopLeft, {390, -48}, {130, 56});
    Pin(ui, "Gameplay/Feedback", kTop, {0, -190}, {320, 120});
    Pin(ui, "Gameplay/BuyMoreBulets", kCentre, {0, 0}, {560, 320});
    Pin(ui, "Gameplay/ReloadBackground", kCentre, {0, -90}, {110, 110});
    Pin(ui, "Gameplay/ReloadForeground", kCentre, {0, -90}, {110, 110});
    Pin(ui, "Gameplay/GrenadeImage", kBottomRight, {-300, 330}, {80, 80});
    Pin(ui, "Gameplay/GrenadeHand", kBottomRight, {-300, 250}, {80, 80});
    Pin(ui, "Gameplay/AgressiveDog", kLeft, {80, 60}, {130, 64});
    Pin(ui, "Gameplay/SendDog", kLeft, {80, 60}, {130, 64});
    Pin(ui, "Gameplay/TrackerDog", kLeft, {80, 140}, {64, 64});
    Cover(ui, "Gameplay/DogBiteFlash");

    // The right thumb's buttons: fire biggest and lowest, the others around it.
    Pin(ui, "Gameplay/TouchControls/FireBtn", kBottomRight, {-130, 150}, {150, 150});
    Pin(ui, "Gameplay/TouchControls/ZoomBtn", kBottomRight, {-290, 110}, {100, 90});
    Pin(ui, "Gameplay/TouchControls/JumpBtn", kBottomRight, {-110, 290}, {100, 76});
    Pin(ui, "Gameplay/TouchControls/ReloadBtn", kBottomRight, {-250, 250}, {100, 80});
    Pin(ui, "Gameplay/TouchControls/CrouchBtn", kBottomRight, {-420, 70}, {100, 80});
    Pin(ui, "Gameplay/TouchControls/RunBtn", kBottomLeft, {330, 70}, {100, 80});
    Pin(ui, "Gameplay/TouchControls/UseBtn", kBottom, {0, 200}, {140, 64});
    Pin(ui, "Gameplay/TouchControls/SwitchWeaponBtn", kTopRight, {-372, -48}, {120, 64});
    Pin(ui, "Gameplay/HealthBtn", kRight, {-70, 40}, {96, 76});
    Pin(ui, "Gameplay/GrenadeBtn", kBottomRight, {-400, 210}, {96, 80});
    Pin(ui, "Gameplay/GrenadeCount", kBottomRight, {-360, 250}, {40, 32});
    // The left thumb's stick, with its direction pad inside it.
    GameObject* stick = Pin(ui, "Gameplay/TouchControls/Joystick", kBottomLeft, {160, 160}, {240, 240});
    Pin(stick, "Knob", kCentre, {0, 0}, {90, 90});
    Cover(stick, "DirectionPad");
    Pin(stick, "DirectionPad/Forward", {0.5f, 1.0f}, {0, -40}, {80, 80});
    Pin(stick, "DirectionPad/Back", {0.5f, 0.0f}, {0, 40}, {80, 80});
    Pin(stick, "DirectionPad/Left", {0.0f, 0.5f}, {40, 0}, {80, 80});
    Pin(stick, "DirectionPad/Right", {1.0f, 0.5f}, {-40, 0}, {80, 80});
    // The look pad is the right half of the screen: a drag there turns the view.
    if (GameObject* pad = ui ? ui->FindChild("Gameplay/TouchControls/LookPad") : nullptr) {
        auto* rect = pad->AddComponent<platform::RectTransform>();
        rect->anchorMin = {0.5f, 0.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->sizeDelta = {0.0f, 0.0f};
    }
    // The reload ring and the revival ring fill round as their time runs; the mission's
    // statement reads from the left.
    for (GameObject* ring : {ui ? ui->FindChild("Gameplay/ReloadForeground") : nullptr,
                             player ? player->FindChild("Revival/Ring") : nullptr})
        if (auto* image = ring ? ring->GetComponent<platform::Image>() : nullptr)
            image->fillMethod = platform::Image::FillMethod::Radial;
    if (GameObject* statement = ui ? ui->FindChild("Gameplay/MissionStatement") : nullptr)
        if (auto* text = statement->GetComponent<platform::Text>()) {
            text->alignment = platform::Text::Alignment::Left;
            text->fontSize = 24.0f;
        }
    // Pictures on the buttons a thumb finds without reading. The grenade button's own picture
    // lies under the one it carries, and keeps its name from being written in white under it.
    for (const auto& [path, sprite] : {std::pair{"PauseButton", "Pause"}, std::pair{"Gameplay/HealthBtn", "FirstAid"},
                                       std::pair{"Gameplay/GrenadeBtn", "Grenade"}})
        if (GameObject* button = ui ? ui->FindChild(path) : nullptr)
            if (auto* image = button->GetComponent<platform::Image>(); image && image->sprite.empty())
                image->sprite = sprite;
    // The banners keep their places off screen until they slide in.
    Pin(ui, "VictorySign", kCentre, {0, 0}, {700, 120});
    Pin(ui, "DefeatSign", kCentre, {0, 0}, {700, 120});

    // The player's readouts: health top left, ammunition under the mini-map, the first-aid
    // kit count by its button, wave and warm-up under the counter, help along the bottom.
    Pin(player, "Health", kTopLeft, {90, -36}, {130, 44});
    Shadow(player, "HealthShadow", kTopLeft, {90, -36}, {130, 44});
    Pin(player, "HealthBar", kTopLeft, {110, -70}, {180, 14});
    Pin(player, "Ammo", kTopRight, {-114, -236}, {200, 40});
    Shadow(player, "AmmoShadow", kTopRight, {-114, -236}, {200, 40});
    Pin(player, "KitCount", kRight, {-30, 66}, {40, 32});
    Pin(player, "Hunger", kTopLeft, {90, -100}, {130, 32});
    Shadow(player, "HungerShadow", kTopLeft, {90, -100}, {130, 32});
    Pin(player, "Thirst", kTopLeft, {90, -136}, {130, 32});
    Shadow(player, "ThirstShadow", kTopLeft, {90, -136}, {130, 32});
    Pin(player, "Wave", kTop, {0, -120}, {300, 40});
    Shadow(player, "WaveShadow", kTop, {0, -120}, {300, 40});
    Pin(player, "Warmup", kTop, {0, -160}, {400, 40});
    Shadow(player, "WarmupShadow", kTop, {0, -160}, {400, 40});
    Pin(player, "HelpText", kBottom, {0, 40}, {700, 40});
    Shadow(player, "HelpTextShadow", kBottom, {0, 40}, {700, 40});
    Pin(player, "Revival", kCentre, {0, 0}, {320, 320});
    Cover(player, "PainFlash");
    Cover(player, "LevelFade");
}

}  // namespace content

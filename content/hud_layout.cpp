#include "content/hud_layout.h"

#include <string>
#include <string_view>
#include <utility>

#include "content/pieces.h"
#include "platform/ui/ui.h"
#include "presentation/stick_thumb.h"

namespace content {
namespace {

using platform::GameObject;
using platform::Vec2;

/// A readout's shadow: the same place a hair lower and to the right, in dark.
void Shadow(GameObject* root, std::string_view path, Vec2 anchor, Vec2 offset, Vec2 size) {
    if (GameObject* shadow = Pin(root, path, anchor, {offset.x + 2.0f, offset.y - 2.0f}, size))
        if (auto* text = shadow->GetComponent<platform::Text>()) text->color = {0.0f, 0.0f, 0.0f, 0.6f};
}

using namespace anchor;

/// Across a thumb's button and the fire button, in canvas units. At the 1080 pixels of a phone's
/// height (about 400 dpi) a canvas unit is 1.5 pixels, so kThumb is 9.5 mm there.
constexpr float kThumb = 100.0f;
constexpr float kFire = 170.0f;
constexpr Vec2 kGrenade{60.0f, 95.0f};
constexpr platform::Color kBadge{0.78f, 0.22f, 0.14f, 0.95f};
constexpr platform::Color kPlate{0.05f, 0.07f, 0.09f, 0.55f};
constexpr platform::Color kHealthRed{0.86f, 0.22f, 0.20f, 0.95f};
/// The direction pad's steps, small round arrows inside the stick's ring.
constexpr float kStep = 72.0f;
struct PadStep {
    const char* name;
    Vec2 anchor;
    Vec2 offset;
};
constexpr PadStep kPadSteps[] = {
    {"Forward", {0.5f, 1.0f}, {0, -42}}, {"Back", {0.5f, 0.0f}, {0, 42}},
    {"Left", {0.0f, 0.5f}, {42, 0}},     {"Right", {1.0f, 0.5f}, {-42, 0}},
};

/// A round, translucent thumb button: its drawn sprite, or the art's picture at `icon`.
void Round(GameObject* root, std::string_view path, Vec2 anchor, Vec2 offset, float side,
           std::string_view sprite, std::string_view icon = {}) {
    GameObject* object = Pin(root, path, anchor, offset, {side, side});
    auto* image = object ? object->GetComponent<platform::Image>() : nullptr;
    if (!image) return;
    image->shape = platform::Image::Shape::Round;
    if (!sprite.empty()) image->sprite = sprite;
    image->icon = icon;
}

/// A picture of a readout (the health's heart, the ammunition's bullet), made here since only
/// the display's look asks for it.
void Picture(GameObject* canvas, std::string_view name, Vec2 anchor, Vec2 offset, Vec2 size,
             std::string_view sprite, std::string_view icon) {
    if (!canvas) return;
    GameObject* object = Node(name, canvas);
    auto* image = object->AddComponent<platform::Image>();
    image->sprite = sprite;
    image->icon = icon;
    Pin(canvas, name, anchor, offset, size);
}

/// A dark translucent plate under readouts, drawn before everything else on its canvas.
void Plate(GameObject* root, std::string_view path, Vec2 anchor, Vec2 offset, Vec2 size) {
    const std::size_t slash = path.rfind('/');
    GameObject* parent = root && slash != std::string_view::npos ? root->FindChild(path.substr(0, slash)) : root;
    if (!parent) return;
    GameObject* plate = Node(path.substr(slash + 1), parent);
    plate->GetTransform().SetAsFirstSibling();
    auto* image = plate->AddComponent<platform::Image>();
    image->sprite = "AmmoOffer";
    image->color = kPlate;
    Pin(root, path, anchor, offset, size);
}

}  // namespace

void LayOutHud(GameObject* ui, GameObject* player) {
    // Along the top: the health bar with its heart at the left, the kill counter and clock on a
    // plate in the middle, the round mini-map in the corner (placed where it is made) with pause
    // and the weapon switch beside it and the ammunition under it. Everything a thumb presses is
    // a round button of at least kThumb across; they stand apart at every width from 4:3 up.
    Plate(ui, "Gameplay/TopPlate", kTop, {0, -50}, {230, 84});
    Pin(ui, "Gameplay/EnemyCounter", kTop, {0, -34}, {200, 40});
    Pin(ui, "Gameplay/Clock", kTop, {0, -72}, {140, 30});
    Round(ui, "PauseButton", kTopRight, {-270, -60}, kThumb, "Pause");
    Round(ui, "Gameplay/TouchControls/SwitchWeaponBtn", kTopRight, {-270, -175}, kThumb, "Rifle");
    Round(ui, "Gameplay/GunsButton", kTopLeft, {60, -185}, kThumb, "", "pics/hudphone/sprites/item.png");
    Round(ui, "Gameplay/BriefingButton", kTopLeft, {170, -185}, kThumb, "", "pics/icons/information.png");
    // The briefing's picture says what it is; its word stays for the desktop's readers of the tree.
    if (GameObject* word = ui ? ui->FindChild("Gameplay/BriefingButton/Text") : nullptr)
        if (auto* text = word->GetComponent<platform::Text>()) text->SetEnabled(false);
    Pin(ui, "Gameplay/MissionStatement", kTop, {0, -170}, {600, 100});
    Pin(ui, "Gameplay/Feedback", kTop, {0, -190}, {320, 120});
    Pin(ui, "Gameplay/BuyMoreBulets", kCentre, {0, 0}, {560, 320});
    Pin(ui, "Gameplay/ReloadBackground", kCentre, {0, -90}, {110, 110});
    Pin(ui, "Gameplay/ReloadForeground", kCentre, {0, -90}, {110, 110});
    // A story mission that teaches grenades points at the button from its left.
    Pin(ui, "Gameplay/GrenadeImage", kBottom, {kGrenade.x, kGrenade.y + 175}, {70, 70});
    Pin(ui, "Gameplay/GrenadeHand", kBottom, {kGrenade.x, kGrenade.y + 95}, {70, 70});
    Round(ui, "Gameplay/AgressiveDog", kLeft, {60, 76}, kThumb, "TrackerDog");
    Round(ui, "Gameplay/SendDog", kLeft, {60, 76}, kThumb, "TrackerDog");
    Round(ui, "Gameplay/TrackerDog", kLeft, {170, 76}, kThumb, "TrackerDog");
    Cover(ui, "Gameplay/DogBiteFlash");

    // The right thumb's buttons: fire biggest and lowest, the others in an arc round it, the
    // first-aid kit highest at the edge; the grenade by the middle of the bottom, where the held
    // gun (which stands off the middle by the same amount on every screen) leaves it clear.
    Round(ui, "Gameplay/TouchControls/FireBtn", kBottomRight, {-130, 150}, kFire, "", "pics/hudphone/sprites/shoot.png");
    Round(ui, "Gameplay/TouchControls/ReloadBtn", kBottomRight, {-285, 85}, kThumb, "Reload");
    Round(ui, "Gameplay/TouchControls/ZoomBtn", kBottomRight, {-290, 205}, kThumb, "", "pics/hudphone/sprites/lookat.png");
    Round(ui, "Gameplay/TouchControls/CrouchBtn", kBottomRight, {-245, 330}, kThumb, "", "pics/hudphone/sprites/crouch.png");
    Round(ui, "Gameplay/TouchControls/JumpBtn", kBottomRight, {-110, 320}, kThumb, "", "pics/hudphone/sprites/standup.png");
    Round(ui, "Gameplay/TouchControls/UseBtn", kBottomRight, {-430, 330}, kThumb, "", "pics/hudphone/sprites/hand.png");
    Round(ui, "Gameplay/GrenadeBtn", kBottom, kGrenade, kThumb, "Grenade");
    Round(ui, "Gameplay/HealthBtn", kBottomRight, {-55, 428}, kThumb, "FirstAid");
    // The grenade's own picture sits in the middle of its button, the count on a badge at its
    // shoulder; a video offer badge at the kit's corner when there are none left.
    Pin(ui, "Gameplay/GrenadeBtn/Icon", kCentre, {0, 0}, {56, 56});
    Pin(ui, "Gameplay/GrenadeBtn/Icon/Count", kTopRight, {8, 8}, {34, 34});
    if (GameObject* badge = ui ? ui->FindChild("Gameplay/GrenadeBtn/Icon/Count/Badge") : nullptr)
        if (auto* image = badge->GetComponent<platform::Image>()) image->color = kBadge;
    // The count is made before the button; it goes last so it is drawn over the badge.
    if (GameObject* count = Pin(ui, "Gameplay/GrenadeCount", kBottom, {kGrenade.x + 36, kGrenade.y + 36}, {34, 34}))
        count->GetTransform().SetAsLastSibling();
    Pin(ui, "Gameplay/HealthBtn/VideoAdHealth", kBottomLeft, {10, 10}, {40, 28});
    // The left thumb's stick: a ring with its thumb, the direction pad's steps inside it; run
    // above it, clear of the stick's reach.
    GameObject* stick = Pin(ui, "Gameplay/TouchControls/Joystick", kBottomLeft, {160, 160}, {240, 240});
    if (GameObject* knob = Pin(stick, "Knob", kCentre, {0, 0}, {84, 84}))
        knob->AddComponent<StickThumb>();
    Cover(stick, "DirectionPad");
    for (const auto& [step, anchor, offset] : kPadSteps) {
        const std::string path = std::string("DirectionPad/") + step;
        Round(stick, path, anchor, offset, kStep, "");
    }
    Round(ui, "Gameplay/TouchControls/RunBtn", kBottomLeft, {160, 335}, kThumb, "Run");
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
    // The banners keep their places off screen until they slide in.
    Pin(ui, "VictorySign", kCentre, {0, 0}, {700, 120});
    Pin(ui, "DefeatSign", kCentre, {0, 0}, {700, 120});

    // The player's readouts: health as a bar behind a heart top left, the ammunition as
    // "12 | 60" by a bullet under the mini-map, the first-aid kit count on its button's shoulder,
    // wave and warm-up under the counter, help along the bottom between the thumbs.
    Plate(player, "HealthTrack", kTopLeft, {150, -36}, {184, 20});
    Picture(player, "HealthHeart", kTopLeft, {36, -36}, {36, 36}, "Heart", "pics/hudphone/sprites/indicator_health.png");
    if (GameObject* bar = Pin(player, "HealthBar", kTopLeft, {150, -36}, {180, 16}))
        if (auto* image = bar->GetComponent<platform::Image>()) image->color = kHealthRed;
    Pin(player, "Health", kTopLeft, {290, -36}, {90, 40});
    Shadow(player, "HealthShadow", kTopLeft, {290, -36}, {90, 40});
    Picture(player, "AmmoBullet", kTopRight, {-195, -222}, {28, 36}, "Bullet", "");
    Pin(player, "Ammo", kTopRight, {-100, -222}, {150, 36});
    Shadow(player, "AmmoShadow", kTopRight, {-100, -222}, {150, 36});
    Pin(player, "KitCount", kTopRight, {-18, -256}, {30, 26});
    Pin(player, "Hunger", kTopLeft, {90, -100}, {130, 32});
    Shadow(player, "HungerShadow", kTopLeft, {90, -100}, {130, 32});
    Pin(player, "Thirst", kTopLeft, {90, -136}, {130, 32});
    Shadow(player, "ThirstShadow", kTopLeft, {90, -136}, {130, 32});
    Pin(player, "Wave", kTop, {0, -120}, {300, 40});
    Shadow(player, "WaveShadow", kTop, {0, -120}, {300, 40});
    Pin(player, "Warmup", kTop, {0, -160}, {400, 40});
    Shadow(player, "WarmupShadow", kTop, {0, -160}, {400, 40});
    Pin(player, "HelpText", kBottom, {0, 20}, {320, 30});
    Shadow(player, "HelpTextShadow", kBottom, {0, 20}, {320, 30});
    Pin(player, "Revival", kCentre, {0, 0}, {320, 320});
    Cover(player, "PainFlash");
    Cover(player, "LevelFade");
}

}  // namespace content

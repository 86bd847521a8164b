#include "content/player_rig.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "content/pickup_pieces.h"
#include "content/pieces.h"
#include "content/store_weapons.h"
#include "content/view_models.h"
#include "mission/game_manager.h"
#include "platform/kits/combat/ai_target.h"
#include "platform/kits/shooter/arrow_projectile.h"
#include "platform/audio/audio.h"
#include "platform/kits/shooter/body_mover.h"
#include "platform/view/camera.h"
#include "platform/view/particles.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/physics/character_controller.h"
#include "platform/core/engine.h"
#include "platform/kits/shooter/kit_effects.h"
#include "platform/kits/npc/npc_roster.h"
#include "platform/physics/physics.h"
#include "platform/store/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/kits/shooter/weapon_fx.h"
#include "platform/kits/shooter/weapon_inventory.h"
#include "platform/kits/shooter/weapon_unit.h"
#include "player/fps_player.h"
#include "state/game_layers.h"
#include "player/input_control.h"
#include "state/saved_keys.h"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Text;
using platform::Vec3;
using platform::WeaponKind;

/// Eyes level with the enemy soldiers' eyes, so a level shot meets a chest.
constexpr float kEyeHeight = 1.6f;
/// Below the cameras' usual depth: a view the game switches on for a while (the flight over a
/// story level, the dog's) is shown over the player's own and hands back when it goes off.
constexpr float kPlayerViewDepth = -1.0f;

/// The weapon a level starts with: the one last chosen in the weapon shop. A stored index the
/// shop never writes falls back to the free weapon rather than to some other entry of the
/// order, and so does a gun that is not owned: leaving the shop remembers the gun on show,
/// bought or not, and that must not hand out a gun for free.
int ShopEntry(weapons::Table table) {
    const std::vector<int> entries = weapons::ShopEntries(table);
    if (entries.empty()) return 0;
    const int gun = platform::Prefs().GetInt(keys::GunIndex, 0);
    if (gun < 0 || gun >= static_cast<int>(entries.size())) return entries.front();
    const int entry = entries[static_cast<std::size_t>(gun)];
    const std::string_view key = table[static_cast<std::size_t>(entry)].shop.key;
    if (!key.empty() && platform::Prefs().GetInt(key, 0) != 1) return entries.front();
    return entry;
}

WeaponKind KindOf(weapons::Handling handling) {
    switch (handling) {
        case weapons::Handling::Melee: return WeaponKind::Melee;
        case weapons::Handling::Thrown: return WeaponKind::Thrown;
        case weapons::Handling::Hands:
        case weapons::Handling::Gun: break;
    }
    return WeaponKind::Gun;
}

platform::AudioSource* QuietSource(GameObject* object) {
    auto* source = object->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    return source;
}

GameObject* ImageNode(std::string_view name, GameObject* parent, std::string_view sprite,
                      bool active = true) {
    GameObject* object = Node(name, parent, active);
    object->AddComponent<Image>()->sprite = sprite;
    return object;
}

/// A number of the display with its readout.
GameObject* Readout(std::string_view name, GameObject* parent) {
    GameObject* object = Label(name, parent);
    object->AddComponent<platform::HealthReadout>();
    return object;
}

GameObject* BuildBody(GameObject* root) {
    GameObject* player = GameObject::Create("Player", root);
    player->SetTag("Player");
    player->SetLayer(game_layers::Player);
    auto* body = player->AddComponent<platform::CharacterController>();
    body->center = {0.0f, body->height * 0.5f, 0.0f};
    // Ahead of everything that reads the controls on this object, so they see this frame's.
    player->AddComponent<InputControl>();
    auto* mover = player->AddComponent<platform::BodyMover>();
    mover->jumpfx = platform::MakeClip("Jump", 0.4f);
    mover->stepFx = platform::MakeClip("Footstep", 0.6f);
    mover->crouchStepFx = platform::MakeClip("FootstepCrouch", 0.5f);
    mover->landFx = platform::MakeClip("Land", 0.6f);
    player->AddComponent<platform::SightControl>();

    auto* fps = player->AddComponent<FPSPlayer>();
    fps->painLittle = platform::MakeClip("PainLittle", 0.4f);
    fps->painBig = platform::MakeClip("PainBig", 0.7f);
    fps->painDrown = platform::MakeClip("PainDrown", 0.7f);
    fps->die = platform::MakeClip("Die", 1.5f);
    fps->revivalCount = {platform::MakeClip("RevivalThree", 0.6f), platform::MakeClip("RevivalTwo", 0.6f),
                         platform::MakeClip("RevivalOne", 0.6f)};
    fps->dieDrown = platform::MakeClip("DieDrown", 1.5f);
    fps->jumpfx = mover->jumpfx;
    fps->aimingReticle = "Crosshair";
    fps->hitmarkerReticle = "Hitmarker";
    fps->pickupReticle = "PickupReticle";
    fps->noPickupReticle = "NoPickupReticle";
    fps->swapReticle = "SwapReticle";
    fps->hitMarker = platform::MakeClip("HitMarker", 0.1f);
    fps->enterBulletTimeFx = platform::MakeClip("SlowMotionIn", 0.8f);
    fps->exitBulletTimeFx = platform::MakeClip("SlowMotionOut", 0.8f);
    // The rays start at the eyes, inside the player's own capsule.
    fps->rayMask = platform::Physics::kDefaultRaycastLayers & ~(1u << game_layers::Player);
    // The first is otherfx (pain, death), the second hitmarkfx (the hit marker's tick), the
    // third countfx (the revival's countdown).
    QuietSource(player);
    QuietSource(player);
    QuietSource(player);
    return player;
}

GameObject* BuildEffects(GameObject* root, platform::WeaponFx& fx, GameObject*& grenade) {
    GameObject* effects = GameObject::Create("FpsEffects", root);

    GameObject* explosion = GameObject::Create("Explosion", effects);
    explosion->SetActive(false);
    // Fire and smoke while the copy lasts.
    auto* flames = explosion->AddComponent<platform::ParticleSystem>();
    flames->emissionRate = 40.0f;
    flames->look = platform::ParticleLook::Fire;
    auto* smoke = GameObject::Create("Smoke", explosion)->AddComponent<platform::ParticleSystem>();
    smoke->emissionRate = 12.0f;
    smoke->look = platform::ParticleLook::Smoke;
    // Fragments thrown out in the first moment.
    auto* debris = GameObject::Create("Debris", explosion)->AddComponent<platform::ParticleSystem>();
    debris->emissionRate = 40.0f;
    debris->duration = 0.25f;
    debris->look = platform::ParticleLook::Debris;
    fx.explosionObj = explosion;
    fx.explosionSound = platform::MakeClip("Explosion", 2.0f);
    fx.impactSound = platform::MakeClip("BulletImpact", 0.4f);
    fx.bodyImpactSound = platform::MakeClip("BodyImpact", 0.4f);

    GameObject* holes = GameObject::Create("BulletHoles", effects);
    GameObject* hole = GameObject::Create("BulletHole", holes);
    hole->SetActive(false);
    // A flat mark on the struck face (the hole faces into it), coloured for what was struck.
    Look(hole, platform::PrimitiveShape::Box, {0.08f, 0.08f, 0.004f}, Color{0.08f, 0.07f, 0.06f, 1.0f});
    // Sparks where the round struck, once each time the hole is put down; the impact turns
    // them to dust, chips or blood for what it struck.
    auto* sparks = GameObject::Create("HitSparks", hole)->AddComponent<platform::ParticleSystem>();
    sparks->emissionRate = 60.0f;
    sparks->duration = 0.1f;
    sparks->look = platform::ParticleLook::Sparks;
    hole->AddComponent<platform::DecalFader>();
    holes->AddComponent<platform::ObjectPool>()->original = hole;
    fx.decalPool = holes;

    grenade = GameObject::Create("Grenade", effects);
    grenade->SetActive(false);
    auto* projectile = grenade->AddComponent<platform::ArrowProjectile>();
    projectile->fuseTime = 3.0f;
    projectile->explosionRadius = 6.0f;
    projectile->explosionDamage = 200.0f;
    projectile->landSound = platform::MakeClip("GrenadeBounce", 0.45f);
    return effects;
}

/// The weapon order under the weapon object, one weapon for each row of `table`. Carried at
/// the start: the weapon the shop left chosen, in hand; the lobby store's weapon last played,
/// when owned, for the weapon switch; and the grenades.
void BuildWeapons(GameObject* weapons, platform::WeaponInventory& inventory, GameObject* grenade,
                  weapons::Table table) {
    // The shots start at the camera, inside the player's own capsule: never let it take them.
    const platform::LayerMask shotMask =
        platform::Physics::kDefaultRaycastLayers & ~(1u << game_layers::Player);
    const int equipped = ShopEntry(table);
    const int fromStore = CarriedStoreEntry(table);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const weapons::Weapon& row = table[i];
        const weapons::Behaviour& does = row.behaviour;
        GameObject* object = GameObject::Create(row.name, weapons);
        QuietSource(object);
        auto* unit = object->AddComponent<platform::WeaponUnit>();
        unit->kind = KindOf(does.handling);
        unit->damage = does.damage;
        unit->fireRate = does.fireRate;
        unit->automatic = does.automatic;
        unit->bulletsPerClip = does.bulletsPerClip;
        unit->bulletsLeft = does.bulletsPerClip;
        unit->bulletsToReload = does.bulletsPerClip;
        unit->ammo = does.ammo;
        unit->reloadTime = does.reloadTime;
        unit->range = does.range;
        unit->rayMask = shotMask;
        unit->canZoom = does.zoomFov > 0.0f;
        if (unit->canZoom) unit->zoomFov = does.zoomFov;
        if (!row.fire.name.empty())
            unit->fireSound = platform::MakeClip(std::string(row.fire.name), row.fire.seconds);
        // The reload sounds as long as the reload takes; every gun clicks the same when dry.
        if (!row.reload.name.empty())
            unit->reloadSound = platform::MakeClip(std::string(row.reload.name), does.reloadTime);
        if (does.handling == weapons::Handling::Gun && does.bulletsPerClip > 0)
            unit->emptySound = platform::MakeClip("Empty", 0.2f);
        const int entry = static_cast<int>(i);
        switch (does.handling) {
            case weapons::Handling::Hands:
                unit->unarmed = true;
                unit->addsToTotalWeaps = false;
                break;
            case weapons::Handling::Melee:
                unit->meleeSwingDelay = 0.25f;
                unit->meleeRange = does.range;
                break;
            case weapons::Handling::Thrown:
                unit->projectileObj = grenade;
                unit->addsToTotalWeaps = false;
                unit->haveWeapon = true;
                inventory.grenadeOrderIndex = entry;
                break;
            case weapons::Handling::Gun: break;
        }
        if (entry == equipped || entry == fromStore) unit->haveWeapon = true;
        ViewModel(object, row, *unit);
        inventory.weaponOrder.emplace_back(object);
    }
    inventory.currentWeapon = equipped;
    inventory.preferredWeapon = [table](platform::WeaponInventory&) { return ShopEntry(table); };
}

/// The pivot the look turns, the main camera at the player's eyes, and the weapons in front.
GameObject* BuildCamera(GameObject* root, GameObject* player, GameObject*& weaponsOut,
                        GameObject*& effectsOut, weapons::Table table) {
    GameObject* pivot = GameObject::Create("CameraPivot", root);
    pivot->GetTransform().SetPosition(player->GetTransform().Position() + Vec3::Up() * kEyeHeight);
    pivot->AddComponent<platform::LookControl>()->playerObj = player;
    // The in-game menu is the mission controller's pause panel; this one starts closed.
    pivot->AddComponent<platform::OverlayMenu>()->SetEnabled(false);

    GameObject* camera = GameObject::Create("MainCamera", pivot);
    camera->SetTag("MainCamera");
    camera->AddComponent<platform::Camera>()->depth = kPlayerViewDepth;
    auto* rig = camera->AddComponent<platform::CameraRig>();
    rig->playerObj = player;
    rig->eyeHeight = kEyeHeight;
    // The banners' voice-overs.
    QuietSource(camera);
    // The tactical soldiers aim at this marker; career levels switch it on.
    camera->AddComponent<platform::AiTarget>()->SetEnabled(false);

    GameObject* swayPivot = GameObject::Create("WeaponPivot", camera);
    swayPivot->GetTransform().SetLocalPosition({0.0f, -0.05f, 0.1f});
    swayPivot->AddComponent<platform::WeaponSway>();

    GameObject* weapons = GameObject::Create("Weapons", swayPivot);
    auto* inventory = weapons->AddComponent<platform::WeaponInventory>();
    inventory->playerObj = player;
    inventory->cameraObj = camera;
    auto* fx = weapons->AddComponent<platform::WeaponFx>();
    rig->weaponObj = weapons;

    GameObject* grenade = nullptr;
    effectsOut = BuildEffects(root, *fx, grenade);
    BuildWeapons(weapons, *inventory, grenade, table);

    weaponsOut = weapons;
    return pivot;
}

/// The player's own display: vitals, ammunition, help, wave counters, crosshair, overlays and
/// the revival offer.
GameObject* BuildCanvas(GameObject* root, FPSPlayer& fps, GameObject* player) {
    GameObject* canvas = GameObject::Create("PlayerCanvas", root);
    canvas->SetLayer(game_layers::Ui);
    CanvasAt(*canvas, CanvasLayer::PlayerDisplay);
    fps.canvasObj = canvas;

    fps.healthUiObj = Readout("Health", canvas);
    fps.healthUiObjShadow = Readout("HealthShadow", canvas);
    fps.HealthIMG = ImageNode("HealthBar", canvas, "HealthBar");
    fps.ammoUiObj = Label("Ammo", canvas);
    fps.ammoUiObjShadow = Label("AmmoShadow", canvas);
    fps.hungerUiObj = Readout("Hunger", canvas);
    fps.hungerUiObjShadow = Readout("HungerShadow", canvas);
    fps.thirstUiObj = Readout("Thirst", canvas);
    fps.thirstUiObjShadow = Readout("ThirstShadow", canvas);
    fps.helpGuiObj = Label("HelpText", canvas);
    fps.helpGuiObjShadow = Label("HelpTextShadow", canvas);
    fps.waveUiObj = Label("Wave", canvas);
    fps.waveUiObjShadow = Label("WaveShadow", canvas);
    fps.warmupUiObj = Label("Warmup", canvas);
    fps.warmupUiObjShadow = Label("WarmupShadow", canvas);

    GameObject* crosshair = ImageNode("Crosshair", canvas, fps.aimingReticle);
    crosshair->AddComponent<platform::RectTransform>()->sizeDelta = {64.0f, 64.0f};
    fps.crosshairUiObj = crosshair;
    GameObject* marker = ImageNode("Hitmarker", canvas, fps.hitmarkerReticle);
    marker->AddComponent<platform::RectTransform>()->sizeDelta = {64.0f, 64.0f};
    auto* pop = marker->AddComponent<platform::TweenAnimation>();
    pop->id = "ScaleMarker";
    pop->kind = platform::TweenKind::Scale;
    pop->to = {1.3f, 1.3f, 1.0f};
    pop->duration = 0.1f;
    pop->loop = platform::LoopMode::PingPong;
    pop->loopLegs = 2;
    pop->playOnEnable = false;
    fps.hitmarkerUiObj = marker;

    fps.TotalKits = Label("KitCount", canvas, "0")->GetComponent<Text>();

    // The flash and the fade come last: they cover the whole display, the windows excepted.
    // Its own colour is the pain flash's; the start-up reads it from here.
    GameObject* pain = ImageNode("PainFlash", canvas, "Blood", false);
    pain->GetComponent<Image>()->color = Color{0.6f, 0.0f, 0.0f, 0.5f};
    pain->AddComponent<platform::ScreenFade>()->overlay = pain;
    fps.painFadeObj = pain;
    // On at start: the level comes into view from black.
    GameObject* fade = ImageNode("LevelFade", canvas, "Black");
    fade->GetComponent<Image>()->color = Color::Black();
    fade->AddComponent<platform::ScreenFade>();
    fps.levelLoadFadeObj = fade;

    GameObject* revival = Node("Revival", canvas, false);
    CanvasAt(*revival, CanvasLayer::Windows);
    // A window of its own over play (the pointer goes free for it), though touches pass round it.
    revival->AddComponent<platform::Panel>()->blocksTouches = false;
    ImageNode("Ring", revival, "RevivalRing")->GetComponent<Image>()->SetFillAmount(0.0f);
    Label("ReviveText", revival, "Revive?");
    ButtonNode("ReviveButton", revival, player, FPSPlayer::kTypeName, "Do_revival");
    fps.RevivalObj = revival;

    return canvas;
}

/// The heads-up buttons and pictures on the in-game canvas that the mission controller and the
/// player switch: first aid, grenades, the ammunition offer, the reload ring, feedback.
void BuildHeadsUp(GameManager& manager, GameObject* gameplay, GameObject* player,
                  GameObject* weapons) {
    GameObject* managerObject = &manager.GetGameObject();

    GameObject* health =
        ButtonNode("HealthBtn", gameplay, player, FPSPlayer::kTypeName, "AddHealthToPlayer");
    // Shown while there are no kits: the button then offers a video for more.
    ImageNode("VideoAdHealth", health, "VideoBadge", false);
    manager.HealthBtn = health;

    GameObject* grenades = ButtonNode("GrenadeBtn", gameplay, weapons,
                                      platform::WeaponInventory::kTypeName, "ThrowGrenade");
    GameObject* icon = ImageNode("Icon", grenades, "Grenade");
    GameObject* count = Node("Count", icon);
    ImageNode("Badge", count, "CountBadge");
    GameObject* offer =
        ButtonNode("VideoAdNade", grenades, managerObject, GameManager::kTypeName, "AdVideoNades");
    offer->SetActive(false);
    manager.GrenadeBtn = grenades;
    // Story missions that teach grenades point at the button with these.
    manager.Grenadeimage = ImageNode("GrenadeImage", gameplay, "Grenade", false);
    manager.GrenadeHand = ImageNode("GrenadeHand", gameplay, "Hand", false);

    // The weapon raises it when it runs dry; its close button pulses ("CrossAnim").
    GameObject* bullets = Node("BuyMoreBulets", gameplay, false);
    CanvasAt(*bullets, CanvasLayer::Windows);
    bullets->AddComponent<platform::Panel>()->blocksTouches = false;
    GameObject* window = ImageNode("Window", bullets, "AmmoOffer");
    GameObject* buttons = Node("Buttons", window);
    GameObject* cross =
        ButtonNode("CrossButton", buttons, managerObject, GameManager::kTypeName, "NoThanks");
    auto* pulse = cross->AddComponent<platform::TweenAnimation>();
    pulse->id = "CrossAnim";
    pulse->kind = platform::TweenKind::Scale;
    pulse->to = {1.2f, 1.2f, 1.0f};
    pulse->duration = 0.4f;
    pulse->loop = platform::LoopMode::PingPong;
    pulse->ignoreTimeScale = true;  // the game is frozen while the offer shows
    pulse->playOnEnable = false;
    ButtonNode("WatchVideo", buttons, managerObject, GameManager::kTypeName, "AdVideoAmmo");
    manager.BuyMoreBulets = bullets;

    manager.ReloadBackgroud =
        ImageNode("ReloadBackground", gameplay, "ReloadRing", false)->GetComponent<Image>();
    manager.Reloadforeground =
        ImageNode("ReloadForeground", gameplay, "ReloadFill", false)->GetComponent<Image>();
    manager.ReloadingSound = {platform::MakeClip("Reloading", 1.0f),
                              platform::MakeClip("CoverMe", 1.2f)};

    // Clear until a sprite is shown; every feedback fades it in and out again.
    Image* feedback = ImageNode("Feedback", gameplay, "")->GetComponent<Image>();
    feedback->color = Color{1.0f, 1.0f, 1.0f, 0.0f};
    manager.MockingImage = feedback;
    manager.Health = "HealthFeedback";
    manager.Gun = "GunFeedback";
    manager.PickupHealth = platform::MakeClip("PickupHealth", 0.6f);
    manager.Pickupbeep = platform::MakeClip("Pickupbeep", 0.2f);
}

/// One on-screen control held down and let go, bound to the two handlers of the player's
/// InputControl. Its press and release are buttons of their own, "PointerDown" and "PointerUp",
/// which the scenarios and recorded sessions click by path.
GameObject* HoldControl(std::string_view name, GameObject* parent, GameObject* player,
                        std::string_view down, std::string_view up) {
    GameObject* control = ImageNode(name, parent, name);
    auto* hold = control->AddComponent<platform::HoldButton>();
    hold->press = ButtonNode("PointerDown", control, player, InputControl::kTypeName, down)
                      ->GetComponent<platform::Button>();
    hold->release = ButtonNode("PointerUp", control, player, InputControl::kTypeName, up)
                        ->GetComponent<platform::Button>();
    return control;
}

/// The touch controls over the game: the move stick (the touch layer's "Joystick Move X/Y"),
/// the look pad ("Joystick Look X/Y"), the direction, fire, run and zoom controls held down and
/// let go, and jump, reload, crouch (a toggle), use and weapon switch tapped.
void BuildTouchControls(GameManager& manager, GameObject* gameplay, GameObject* player) {
    GameObject* panel = Node("TouchControls", gameplay);
    GameObject* stick = ImageNode("Joystick", panel, "StickBase");
    ImageNode("Knob", stick, "StickKnob");
    ImageNode("LookPad", panel, "");
    GameObject* pad = Node("DirectionPad", stick);
    HoldControl("Forward", pad, player, "ForwardPointerDown", "ForwardPointerUp");
    HoldControl("Back", pad, player, "BackWardPointerDown", "BackWardPointerUp");
    HoldControl("Left", pad, player, "LeftPointerDown", "LeftPointerUp");
    HoldControl("Right", pad, player, "RightPointerDown", "RightPointerUp");
    HoldControl("FireBtn", panel, player, "fireDown", "fireUp");
    GameObject* run = HoldControl("RunBtn", panel, player, "sprintDown", "sprintUp");
    ButtonNode("JumpBtn", panel, player, InputControl::kTypeName, "jumppressdown");
    ButtonNode("ReloadBtn", panel, player, InputControl::kTypeName, "reLoad");
    HoldControl("ZoomBtn", panel, player, "zoomDown", "zoomUp");
    ButtonNode("CrouchBtn", panel, player, InputControl::kTypeName, "crouchToggle");
    ButtonNode("UseBtn", panel, player, InputControl::kTypeName, "usePressed");
    ButtonNode("SwitchWeaponBtn", panel, player, InputControl::kTypeName, "nextWeapon");
    manager.TouchControlsPanel = panel;
    manager.Joystick = stick;
    manager.RunBtn = run;
}

}  // namespace

void PlayerRig(GameManager& manager, GameObject* gameplay, weapons::Table table) {
    // Dissolved by the player's start-up; what it holds becomes top level.
    GameObject* root = GameObject::Create("PlayerRoot");
    GameObject* player = BuildBody(root);
    auto& fps = *player->GetComponent<FPSPlayer>();

    GameObject* weapons = nullptr;
    GameObject* effects = nullptr;
    GameObject* pivot = BuildCamera(root, player, weapons, effects, table);
    GameObject* canvas = BuildCanvas(root, fps, player);

    GameObject::Create("NPC Manager")->AddComponent<platform::NpcRoster>()->playerObject = player;

    if (gameplay) {
        BuildHeadsUp(manager, gameplay, player, weapons);
        BuildTouchControls(manager, gameplay, player);
    }
    // The pause panel is the game's settings panel: the look sensitivity and automatic fire.
    if (GameObject* paused = manager.Pausedpanel.Get()) AutoShootingToggle(paused);

    manager.Fpsplayer = player;
    manager.FpsCamera = pivot;
    manager.Fpsweapon = weapons;
    manager.FpsEffects = effects;
    manager.FpsCanvas = canvas;
}

}  // namespace content

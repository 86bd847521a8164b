/*
 * Lists the behaviours that can be placed in scenes, each as its type name together with the path
 * of the header that declares it. A small template makes each entry, taking the name from the
 * class itself and refusing at compile time a type that is not a behaviour. The list is built on
 * the first request and then shared by reference, so callers see the same unchanging entries. To
 * add a behaviour, include its header above and give it a row in the group it belongs to; without
 * the include the row does not compile.
 */
#include "content/behaviour_classes.h"

#include <type_traits>

#include "ad_loading/network_ad_loader.h"
#include "sound_cues/menu_music.h"
#include "sound_cues/screen_sounds.h"
#include "sound_cues/sound_controller_l1.h"
#include "sound_cues/sound_manager.h"
#include "sound_cues/sound_manger.h"
#include "companion/aggrasive_dog_pet.h"
#include "companion/damage_giver.h"
#include "companion/dog_pet.h"
#include "companion/level_manager.h"
#include "companion/trailer_scene.h"
#include "frontend/gun_selection.h"
#include "frontend/gun_selection_script.h"
#include "frontend/gun_selection_script1.h"
#include "frontend/level_selection.h"
#include "frontend/level_selection_script.h"
#include "frontend/main_menu_script.h"
#include "frontend/menu.h"
#include "frontend/menus_script_handler.h"
#include "frontend/mode_selection.h"
#include "frontend/selected_weapons.h"
#include "meta/car_selection.h"
#include "meta/daily_reward.h"
#include "meta/game_settings_manager.h"
#include "mission/animation_camera.h"
#include "mission/checkpoint.h"
#include "mission/checkpoint_anims.h"
#include "mission/complete.h"
#include "mission/enemies_gen_pp_vs_mode.h"
#include "mission/final_destination.h"
#include "mission/game_controller_map.h"
#include "mission/game_manager.h"
#include "mission/jeep_controller.h"
#include "mission/level_failed.h"
#include "mission/objectives_handler.h"
#include "mission/parks_detector.h"
#include "mission/pause.h"
#include "mission/time_controller.h"
#include "mission/ui_manager.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/behaviour.h"
#include "platform/kits/combat/ai_target.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/npc/npc_hit_zone.h"
#include "platform/kits/npc/npc_roster.h"
#include "platform/kits/shooter/arrow_projectile.h"
#include "platform/kits/shooter/body_mover.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/kits/shooter/impact_surface.h"
#include "platform/kits/shooter/kit_effects.h"
#include "platform/kits/shooter/pickups.h"
#include "platform/kits/shooter/weapon_fx.h"
#include "platform/kits/shooter/weapon_inventory.h"
#include "platform/kits/shooter/weapon_unit.h"
#include "platform/kits/spline/spline_mover.h"
#include "platform/kits/tactical/squad.h"
#include "platform/kits/tactical/tactical_ai.h"
#include "platform/kits/weapon_rig/body_turner.h"
#include "platform/kits/weapon_rig/recoil_camera.h"
#include "platform/kits/weapon_rig/weapon_rack.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/view/camera.h"
#include "platform/view/keyframe_renderer.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/particles.h"
#include "platform/window/key_shortcut.h"
#include "player/auto_shooting.h"
#include "player/bomber.h"
#include "player/edge_climb_trigger_activate.h"
#include "player/fps_player.h"
#include "player/health_pickup.h"
#include "player/input_control.h"
#include "player/playercontroller.h"
#include "player/plyr_follow_cam.h"
#include "player/squad_member_setter.h"
#include "player/view_model_motion.h"
#include "presentation/bubble_effect.h"
#include "presentation/bubble_effect_big.h"
#include "presentation/bubble_fast.h"
#include "presentation/camera_facing_billboard.h"
#include "presentation/destroy_itt.h"
#include "presentation/figure_motion.h"
#include "presentation/fr_mz_manager.h"
#include "presentation/frame_rotator.h"
#include "presentation/gun_rotator.h"
#include "presentation/hold_before_camera.h"
#include "presentation/horizontal_movement.h"
#include "presentation/horizontal_rotation.h"
#include "presentation/lightflicker.h"
#include "presentation/main_menu_animation.h"
#include "presentation/map_marker.h"
#include "presentation/mini_map.h"
#include "presentation/model_motion.h"
#include "presentation/on_enable_disable.h"
#include "presentation/panel_toggle.h"
#include "presentation/punchtween.h"
#include "presentation/rotate.h"
#include "presentation/rotator.h"
#include "presentation/showcube.h"
#include "presentation/sky_box_rotation.h"
#include "presentation/smooth_follow_main_menu.h"
#include "presentation/stick_thumb.h"
#include "presentation/tweening_for_fill_amount.h"
#include "presentation/tweens.h"
#include "presentation/typing.h"
#include "presentation/vertical_movement.h"
#include "presentation/vertical_rotation.h"
#include "state/level_manegs.h"
#include "state/splash.h"

namespace content {
namespace {

// Makes one row from a class and a path. T cannot be deduced from the argument, so each row names
// it in angle brackets, and a misspelt class stops the build. The path has no such check: it is an
// ordinary string that nothing here compares with the includes, so a header that is moved or
// renamed must be changed both in its #include and in its row. No T is constructed; the class is
// used only for its base and its name.
template <typename T>
BehaviourClass Class(std::string_view header) {
    // The test needs the whole definition of T, not a forward declaration, which is why this file
    // includes the header of each class it lists. It looks only at ancestry: DogPet passes because
    // it reaches platform::Behaviour through DogMachine. It does not ask whether the class can be
    // created, so an abstract behaviour with a type name would pass as well. DogMachine, which has
    // pure virtual methods and declares no kTypeName of its own, is left out of the list, and only
    // the two dogs built on it have rows.
    static_assert(std::is_base_of_v<platform::Behaviour, T>,
                  "only behaviours are placed in scenes");
    // The name is read from the class, so changing kTypeName changes the row with it, and a class
    // that has no such member fails to compile here. A class derived from another listed behaviour
    // must declare its own kTypeName: otherwise the inherited one is found without complaint, and
    // two rows carry the same name. For DogPet the row comes out as "DogPet" with
    // "companion/dog_pet.h". The name is a compile-time constant and the path a literal in each
    // row, so the text of both lasts as long as the program.
    return {T::kTypeName, header};
}

}  // namespace

// Neither half of a row can be worked out from the other. One header may declare several
// behaviours: kit_effects.h appears in six rows and ui.h in eleven, so a path does not identify a
// class. Some class names are also very close: `rotator` comes from frame_rotator.h and `Rotator`
// from rotator.h, differing only in case, and SoundManager and SoundManger are two classes with a
// header each. Take care to pair the right class with the right path, since swapping two such
// paths still compiles.
const std::vector<BehaviourClass>& BehaviourClasses() {
    // The local static is filled the first time control gets here, once even if several threads
    // arrive together, so code that runs before main can ask for the list too. The vector takes
    // its length from the rows, so there is no count to keep in step as there is for the fixed
    // arrays in content/art.cpp. Rows keep the order written here, and a class entered twice would
    // appear twice, because nothing sorts or merges them. The game's own classes stand in the
    // global namespace, while those of the kits and the engine need the platform prefix.
    static const std::vector<BehaviourClass> classes = {
        // state
        Class<LevelManegs>("state/level_manegs.h"),
        Class<Splash>("state/splash.h"),
        // ads
        Class<NetworkAdLoader>("ad_loading/network_ad_loader.h"),
        // audio
        Class<MenuMusic>("sound_cues/menu_music.h"),
        Class<ScreenSounds>("sound_cues/screen_sounds.h"),
        Class<SOundControllerL1>("sound_cues/sound_controller_l1.h"),
        Class<SoundManager>("sound_cues/sound_manager.h"),
        Class<SoundManger>("sound_cues/sound_manger.h"),
        // presentation
        Class<bubbleEffect>("presentation/bubble_effect.h"),
        Class<bubbleEffectBig>("presentation/bubble_effect_big.h"),
        Class<BubbleFast>("presentation/bubble_fast.h"),
        Class<CameraFacingBillboard>("presentation/camera_facing_billboard.h"),
        Class<DestroyItt>("presentation/destroy_itt.h"),
        Class<FigureMotion>("presentation/figure_motion.h"),
        Class<Fr_Mz_Manager>("presentation/fr_mz_manager.h"),
        Class<rotator>("presentation/frame_rotator.h"),
        Class<GunRotator>("presentation/gun_rotator.h"),
        Class<HoldBeforeCamera>("presentation/hold_before_camera.h"),
        Class<HorizontalMovement>("presentation/horizontal_movement.h"),
        Class<HorizontalRotation>("presentation/horizontal_rotation.h"),
        Class<Lightflicker>("presentation/lightflicker.h"),
        Class<MainMenuAnimation>("presentation/main_menu_animation.h"),
        Class<MapMarker>("presentation/map_marker.h"),
        Class<MiniMap>("presentation/mini_map.h"),
        Class<ModelMotion>("presentation/model_motion.h"),
        Class<OnEnableDisable>("presentation/on_enable_disable.h"),
        Class<PanelToggle>("presentation/panel_toggle.h"),
        Class<punchtween>("presentation/punchtween.h"),
        Class<Rotate>("presentation/rotate.h"),
        Class<Rotator>("presentation/rotator.h"),
        Class<showcube>("presentation/showcube.h"),
        Class<SkyBoxRotation>("presentation/sky_box_rotation.h"),
        Class<SmoothFollowMainMenu>("presentation/smooth_follow_main_menu.h"),
        Class<StickThumb>("presentation/stick_thumb.h"),
        Class<TweeningForFillAmount>("presentation/tweening_for_fill_amount.h"),
        Class<tweens>("presentation/tweens.h"),
        Class<Typing>("presentation/typing.h"),
        Class<VerticalMovement>("presentation/vertical_movement.h"),
        Class<VerticalRotation>("presentation/vertical_rotation.h"),
        // meta
        Class<CarSelection>("meta/car_selection.h"),
        Class<DailyReward>("meta/daily_reward.h"),
        Class<GameSettingsManager>("meta/game_settings_manager.h"),
        // mission
        Class<AnimationCamera>("mission/animation_camera.h"),
        Class<Checkpoint>("mission/checkpoint.h"),
        Class<CheckpointAnims>("mission/checkpoint_anims.h"),
        Class<Complete>("mission/complete.h"),
        Class<EnemiesGen_PPvsMode>("mission/enemies_gen_pp_vs_mode.h"),
        Class<FinalDestination>("mission/final_destination.h"),
        Class<GameControllerMap>("mission/game_controller_map.h"),
        Class<GameManager>("mission/game_manager.h"),
        Class<JeepController>("mission/jeep_controller.h"),
        Class<LevelFailed>("mission/level_failed.h"),
        Class<ObjectivesHandler>("mission/objectives_handler.h"),
        Class<ParksDetector>("mission/parks_detector.h"),
        Class<Pause>("mission/pause.h"),
        Class<TimeController>("mission/time_controller.h"),
        Class<UIManager>("mission/ui_manager.h"),
        // player
        Class<AutoShooting>("player/auto_shooting.h"),
        Class<Bomber>("player/bomber.h"),
        Class<EdgeClimbTriggerActivate>("player/edge_climb_trigger_activate.h"),
        Class<FPSPlayer>("player/fps_player.h"),
        Class<HealthPickup>("player/health_pickup.h"),
        Class<InputControl>("player/input_control.h"),
        Class<playercontroller>("player/playercontroller.h"),
        Class<PlyrFollowCam>("player/plyr_follow_cam.h"),
        Class<SquadMemberSetter>("player/squad_member_setter.h"),
        Class<ViewModelMotion>("player/view_model_motion.h"),
        // companion
        Class<AggrasiveDogPet>("companion/aggrasive_dog_pet.h"),
        Class<damageGiver>("companion/damage_giver.h"),
        Class<DogPet>("companion/dog_pet.h"),
        Class<LeveLManager>("companion/level_manager.h"),
        Class<TrailerScene>("companion/trailer_scene.h"),
        // frontend
        Class<GunSelection>("frontend/gun_selection.h"),
        Class<GunSelectionScript>("frontend/gun_selection_script.h"),
        Class<GunSelectionScript1>("frontend/gun_selection_script1.h"),
        Class<LevelSelection>("frontend/level_selection.h"),
        Class<LevelSelectionScript>("frontend/level_selection_script.h"),
        Class<MainMenuScript>("frontend/main_menu_script.h"),
        Class<Menu>("frontend/menu.h"),
        Class<Menus_Script_Handler>("frontend/menus_script_handler.h"),
        Class<ModeSelection>("frontend/mode_selection.h"),
        Class<SelectedWeapons>("frontend/selected_weapons.h"),
        // the kits
        Class<platform::AiTarget>("platform/kits/combat/ai_target.h"),
        Class<platform::NpcBrain>("platform/kits/npc/npc_brain.h"),
        Class<platform::NpcDamage>("platform/kits/npc/npc_damage.h"),
        Class<platform::NpcHitZone>("platform/kits/npc/npc_hit_zone.h"),
        Class<platform::NpcRoster>("platform/kits/npc/npc_roster.h"),
        Class<platform::ArrowProjectile>("platform/kits/shooter/arrow_projectile.h"),
        Class<platform::BodyMover>("platform/kits/shooter/body_mover.h"),
        Class<platform::CameraRig>("platform/kits/shooter/camera_rig.h"),
        Class<platform::SightControl>("platform/kits/shooter/camera_rig.h"),
        Class<platform::LookControl>("platform/kits/shooter/camera_rig.h"),
        Class<platform::WeaponSway>("platform/kits/shooter/camera_rig.h"),
        Class<platform::OverlayMenu>("platform/kits/shooter/kit_effects.h"),
        Class<platform::ScreenFade>("platform/kits/shooter/kit_effects.h"),
        Class<platform::OneShotAudio>("platform/kits/shooter/kit_effects.h"),
        Class<platform::HealthReadout>("platform/kits/shooter/kit_effects.h"),
        Class<platform::DecalFader>("platform/kits/shooter/kit_effects.h"),
        Class<platform::ImpactMaterial>("platform/kits/shooter/impact_surface.h"),
        Class<platform::ObjectPool>("platform/kits/shooter/kit_effects.h"),
        Class<platform::WeaponItem>("platform/kits/shooter/pickups.h"),
        Class<platform::AmmoItem>("platform/kits/shooter/pickups.h"),
        Class<platform::WeaponFx>("platform/kits/shooter/weapon_fx.h"),
        Class<platform::WeaponInventory>("platform/kits/shooter/weapon_inventory.h"),
        Class<platform::WeaponUnit>("platform/kits/shooter/weapon_unit.h"),
        Class<platform::SplineMover>("platform/kits/spline/spline_mover.h"),
        Class<platform::SquadCaptain>("platform/kits/tactical/squad.h"),
        Class<platform::SquadFollower>("platform/kits/tactical/squad.h"),
        Class<platform::TacticalHealth>("platform/kits/tactical/tactical_ai.h"),
        Class<platform::TacticalSoldier>("platform/kits/tactical/tactical_ai.h"),
        Class<platform::TacticalBullet>("platform/kits/tactical/tactical_ai.h"),
        Class<platform::TacticalGrenade>("platform/kits/tactical/tactical_ai.h"),
        Class<platform::BodyTurner>("platform/kits/weapon_rig/body_turner.h"),
        Class<platform::RecoilCamera>("platform/kits/weapon_rig/recoil_camera.h"),
        Class<platform::WeaponRack>("platform/kits/weapon_rig/weapon_rack.h"),
        // the engine
        Class<platform::Animator>("platform/animation/animation.h"),
        Class<platform::Animation>("platform/animation/animation.h"),
        Class<platform::AudioSource>("platform/audio/audio.h"),
        Class<platform::NavMeshAgent>("platform/navigation/navigation.h"),
        Class<platform::CharacterController>("platform/physics/character_controller.h"),
        Class<platform::BoxCollider>("platform/physics/collider.h"),
        Class<platform::SphereCollider>("platform/physics/collider.h"),
        Class<platform::CapsuleCollider>("platform/physics/collider.h"),
        Class<platform::Rigidbody>("platform/physics/rigidbody.h"),
        Class<platform::TweenAnimation>("platform/tween/tween.h"),
        Class<platform::Canvas>("platform/ui/ui.h"),
        Class<platform::RectTransform>("platform/ui/ui.h"),
        Class<platform::Text>("platform/ui/ui.h"),
        Class<platform::Image>("platform/ui/ui.h"),
        Class<platform::RawImage>("platform/ui/ui.h"),
        Class<platform::Button>("platform/ui/ui.h"),
        Class<platform::HoldButton>("platform/ui/ui.h"),
        Class<platform::Panel>("platform/ui/ui.h"),
        Class<platform::Slider>("platform/ui/ui.h"),
        Class<platform::ScrollRect>("platform/ui/ui.h"),
        Class<platform::Dropdown>("platform/ui/ui.h"),
        Class<platform::Camera>("platform/view/camera.h"),
        Class<platform::Light>("platform/view/camera.h"),
        Class<platform::KeyframeRenderer>("platform/view/keyframe_renderer.h"),
        Class<platform::MeshRenderer>("platform/view/mesh_renderer.h"),
        Class<platform::ParticleSystem>("platform/view/particles.h"),
        Class<platform::KeyShortcut>("platform/window/key_shortcut.h"),
    };
    // This hands out the stored vector itself, not a copy, so repeated calls cost only the check
    // that it has been built. Being const, it does not grow or move its rows, and references or
    // iterators into it stay good until the program shuts down. It is destroyed with the other
    // statics at exit, so a destructor that runs after that point must not read it. A caller that
    // wants to filter or reorder the rows has to make its own copy.
    return classes;
}

}  // namespace content

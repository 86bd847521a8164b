#include "app/autoplay_brain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/view/camera.h"
#include "state/control_names.h"

namespace app::autoplay {
namespace {

using platform::GameObject;
using platform::Vec3;
namespace names = control_names;

constexpr const char* kHud = "/UiCanvas/Gameplay";
constexpr const char* kTouch = "/UiCanvas/Gameplay/TouchControls";
constexpr int kPlayerLayer = 8;
/// Hurt enough to mend, in the health readout's points.
constexpr int kMendBelow = 45;
/// Farther than this an enemy in sight is walked towards while shot at.
constexpr float kCloseIn = 22.0f;
/// Frames the hand's wobble holds before it drifts elsewhere.
constexpr long long kWobbleEvery = 20;

/// Each skill's hands, in the order the skills are declared.
constexpr Hands kHands[] = {
    /* Expert */ {14.0f, 0, 0.0f, 360.0f, 0.0f},
    /* Novice */ {2.5f, 15, 1.2f, 100.0f, 1.5f},
};
/// A figure leaning back more than about 4 degrees is going down.
constexpr float kUprightCos = 0.9976f;
/// Frames between two looks over the whole scene for soldiers; in between the ones already
/// seen are followed (a sixth of a second, about how quickly a player notices one).
constexpr long long kRescanEvery = 10;
/// Frames between two looks for the soldier himself (he is followed in between).
constexpr long long kFindPlayerEvery = 30;

float Wrap(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

float YawOf(Vec3 d) { return std::atan2(d.x, d.z) * platform::mathf::kRad2Deg; }
/// Down is positive, as the view's pitch counts it.
float PitchOf(Vec3 d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return -std::atan2(d.y, flat) * platform::mathf::kRad2Deg;
}

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

GameObject* FindPlayer() {
    GameObject* player = GameObject::FindWithTag("Player");
    return player && player->ActiveInHierarchy() ? player : nullptr;
}

/// Still on his feet: a body that falls goes over backwards from the hips, and a player sees
/// him topple. A figure with no hips to read is taken as standing.
bool Standing(const GameObject& enemy) {
    const GameObject* hips = enemy.FindChild("Hips");
    return !hips || hips->GetTransform().Up().y > kUprightCos;
}

/// The chest, where a steady player aims; the head is a smaller mark.
Vec3 AimPoint(const GameObject& enemy) {
    if (GameObject* hips = enemy.FindChild("Hips")) {
        if (GameObject* chest = hips->FindChild("Chest")) return chest->GetTransform().Position();
    }
    return enemy.GetTransform().Position() + Vec3{0.0f, 1.2f, 0.0f};
}

bool IsWithin(const GameObject* object, const GameObject& root) {
    for (; object; object = object->Parent()) {
        if (object == &root) return true;
    }
    return false;
}

void Collect(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view prefix,
             std::vector<GameObject*>& out) {
    for (const auto& object : objects) {
        if (!object->ActiveInHierarchy()) continue;
        if (object->Name().starts_with(prefix)) out.push_back(object.get());
        Collect(object->Children(), prefix, out);
    }
}

}  // namespace

const Hands& HandsOf(Skill skill) { return kHands[static_cast<int>(skill)]; }

LevelBrain::LevelBrain(Screen& screen, bool acceptVideos, Skill skill, std::uint64_t seed)
    : screen_(screen),
      acceptVideos_(acceptVideos),
      hands_(HandsOf(skill)),
      wobbleRng_(static_cast<std::mt19937::result_type>(seed)) {}

Vec3 LevelBrain::AimAt(const Enemy& enemy, Vec3 eye) {
    if (hands_.spread <= 0.0f) return enemy.aim;
    if (frame_ >= nextWobble_) {
        std::uniform_real_distribution<float> wander(-hands_.spread, hands_.spread);
        wobbleYaw_ = wander(wobbleRng_);
        wobblePitch_ = wander(wobbleRng_);
        nextWobble_ = frame_ + kWobbleEvery;
    }
    const Vec3 to = enemy.aim - eye;
    const Vec3 side = Flat(Vec3::Cross(Vec3::Up(), to)).Normalized();
    const float reach = to.Magnitude();
    const float toRad = platform::mathf::kDeg2Rad;
    return enemy.aim + side * (reach * std::tan(wobbleYaw_ * toRad)) +
           Vec3::Up() * (reach * std::tan(wobblePitch_ * toRad));
}

const char* LevelBrain::Name(Situation situation) {
    switch (situation) {
        case Situation::Idle: return "idle";
        case Situation::Fight: return "fight";
        case Situation::Hunt: return "hunt";
        case Situation::Goal: return "goal";
        case Situation::Mend: return "mend";
        case Situation::Cover: return "cover";
    }
    return "?";
}

std::string LevelBrain::Describe() {
    const GameObject* player = FindPlayer();
    const platform::Camera* camera = platform::Camera::Main();
    if (!player || !camera) return "no soldier on screen";
    camera_ = camera;
    const auto at = [](Vec3 v) {
        char text[64];
        std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
        return std::string(text);
    };
    const Vec3 eye = camera->GetGameObject().GetTransform().Position();
    std::string text = "soldier at " + at(player->GetTransform().Position());
    const std::vector<Enemy> enemies = LookAround(eye);
    text += ", ammo \"" + screen_.Text("/PlayerCanvas/Ammo").value_or("?") + "\", health \"" +
            screen_.Text("/PlayerCanvas/Health").value_or("?") + "\"";
    text += ", " + std::to_string(enemies.size()) + " enemies left";
    for (std::size_t i = 0; i < enemies.size() && i < 4; ++i) {
        const Enemy& e = enemies[i];
        text += "; " + e.object->Name() + " at " + at(e.object->GetTransform().Position()) +
                (e.visible ? " in sight" : " unseen");
    }
    return text;
}

void LevelBrain::Reset() {
    situation_ = Situation::Idle;
    soldiers_.clear();
    for (Lookout* scene : {&zones_, &healthBoxes_, &crates_}) {
        scene->seen.clear();
        scene->shown.clear();
        scene->next = 0;
        scene->frame = -1;
    }
    player_ = nullptr;
    camera_ = nullptr;
    nextScan_ = nextFindPlayer_ = 0;
    route_.clear();
    noticed_ = nullptr;
    known_.clear();
    lookedRound_ = 0;
    reactFrom_ = nextWobble_ = 0;
    haveLastYaw_ = false;
    fireDown_ = false;
    triedAmmoVideo_ = false;
    triedKitVideo_ = false;
    nextReload_ = nextKit_ = nextGrenade_ = nextUse_ = nextPanelClick_ = nextPlan_ = nextSwitch_ = 0;
    dryFrames_ = 0;
    lastSpotFrame_ = 0;
    sidestep_ = 0;
    screen_.LetGo();
}

std::vector<LevelBrain::Enemy> LevelBrain::LookAround(Vec3 eye) {
    if (frame_ >= nextScan_ || soldiers_.empty()) {
        soldiers_.clear();
        for (GameObject* object : GameObject::FindGameObjectsWithTag("Enemy")) {
            soldiers_.emplace_back(object);
        }
        nextScan_ = frame_ + kRescanEvery;
    }
    std::vector<Enemy> seen;
    seen.reserve(soldiers_.size());
    for (const platform::Handle<GameObject>& handle : soldiers_) {
        GameObject* object = handle.Get();
        if (!object || !object->ActiveInHierarchy() || !object->CompareTag("Enemy")) continue;
        // One that has fallen is no more a threat: the body lies still.
        if (!Standing(*object)) continue;
        const Vec3 aim = AimPoint(*object);
        const bool visible = InView(eye, aim) && InSight(eye, aim, *object);
        const bool known = hands_.view >= 360.0f || ReadsMap() ||
                           std::any_of(known_.begin(), known_.end(),
                                       [object](const auto& k) { return k.Get() == object; });
        if (visible && !known) known_.emplace_back(object);
        if (!visible && !known) continue;
        seen.push_back({object, aim, Vec3::Distance(eye, aim), visible});
    }
    std::sort(seen.begin(), seen.end(), [](const Enemy& a, const Enemy& b) {
        if (a.visible != b.visible) return a.visible;
        return a.distance < b.distance;
    });
    return seen;
}

bool LevelBrain::ReadsMap() const {
    return hands_.lookRound <= 0.0f || static_cast<float>(lookedRound_) * hands_.lookRound >= 360.0f;
}

bool LevelBrain::InView(Vec3 eye, Vec3 point) const {
    if (hands_.view >= 360.0f || !camera_) return true;
    const Vec3 facing = Flat(camera_->GetGameObject().GetTransform().Forward());
    const Vec3 to = Flat(point - eye);
    if (to.SqrMagnitude() < 1e-6f || facing.SqrMagnitude() < 1e-6f) return true;
    return std::fabs(Wrap(YawOf(to) - YawOf(facing))) <= hands_.view * 0.5f;
}

bool LevelBrain::InSight(Vec3 eye, Vec3 point, const GameObject& who) const {
    const Vec3 to = point - eye;
    const float length = to.Magnitude();
    if (length < 0.01f) return true;
    const platform::LayerMask mask =
        platform::Physics::kDefaultRaycastLayers & ~(1u << kPlayerLayer);
    const auto hit = screen_.Engine().Get<platform::Physics>().Raycast(eye, to * (1.0f / length),
                                                                       length + 0.5f, mask);
    if (!hit) return true;
    const platform::Collider* collider = hit->collider.Get();
    return collider && IsWithin(&collider->GetGameObject(), who);
}

const std::vector<GameObject*>& LevelBrain::Scan(Lookout& scene) {
    // One walk over the scene finds the lot, and holds for a few frames.
    if (frame_ < scene.next && scene.frame == frame_) return scene.shown;
    if (frame_ >= scene.next) {
        scene.seen.clear();
        std::vector<GameObject*> found;
        for (const auto& root : screen_.Engine().scenes.ActiveScene().Roots()) {
            if (!root->ActiveInHierarchy()) continue;
            for (std::string_view prefix : scene.prefixes) Collect(root->Children(), prefix, found);
        }
        for (GameObject* object : found) scene.seen.emplace_back(object);
        scene.next = frame_ + kRescanEvery;
    }
    // Between walks, what was seen and is still up.
    scene.shown.clear();
    for (const platform::Handle<GameObject>& handle : scene.seen) {
        if (GameObject* object = handle.Get(); object && object->ActiveInHierarchy()) {
            scene.shown.push_back(object);
        }
    }
    scene.frame = frame_;
    return scene.shown;
}

std::optional<Vec3> LevelBrain::ObjectiveZone() {
    // The story's zones stand on the mini-map; a zone object is shown while its objective runs.
    const std::vector<GameObject*>& zones = Scan(zones_);
    GameObject* player = player_.Get();
    if (zones.empty() || !player) return std::nullopt;
    const Vec3 from = player->GetTransform().Position();
    GameObject* best = *std::min_element(zones.begin(), zones.end(), [&](auto* a, auto* b) {
        return Vec3::Distance(from, a->GetTransform().Position()) <
               Vec3::Distance(from, b->GetTransform().Position());
    });
    return best->GetTransform().Position();
}

std::optional<Vec3> LevelBrain::NearestHealthBox(Vec3 from) {
    const std::vector<GameObject*>& boxes = Scan(healthBoxes_);
    std::optional<Vec3> best;
    for (GameObject* box : boxes) {
        const Vec3 at = box->GetTransform().Position();
        if (!best || Vec3::Distance(from, at) < Vec3::Distance(from, *best)) best = at;
    }
    return best;
}

std::optional<Vec3> LevelBrain::CoverFrom(Vec3 from, Vec3 threat) {
    const std::vector<GameObject*>& crates = Scan(crates_);
    std::optional<Vec3> best;
    float bestCost = 0.0f;
    for (GameObject* crate : crates) {
        const Vec3 at = crate->GetTransform().Position();
        const Vec3 away = Flat(at - threat).Normalized();
        const Vec3 spot = at + away * 1.6f;
        const float cost = Vec3::Distance(from, spot);
        if (cost > 25.0f) continue;
        if (!best || cost < bestCost) {
            best = spot;
            bestCost = cost;
        }
    }
    return best;
}

float LevelBrain::TurnTowards(Vec3 eye, Vec3 point, bool level) {
    const platform::Camera* camera = camera_;
    if (!camera) return 180.0f;
    const Vec3 forward = camera->GetGameObject().GetTransform().Forward();
    const float yaw = YawOf(forward);
    const float pitch = PitchOf(forward);
    const Vec3 to = point - eye;
    const float yawError = Wrap(YawOf(to) - yaw);
    const float pitchError = (level ? 0.0f : PitchOf(to)) - pitch;
    const float x = std::clamp(yawError, -hands_.maxTurn, hands_.maxTurn) / lookGain_;
    // Up on the look axis raises the view, and a raised view has a smaller pitch.
    const float y = -std::clamp(pitchError, -hands_.maxTurn, hands_.maxTurn) / lookGain_;
    lookX_ = x;
    lookY_ = y;
    lastYawInput_ = x;
    return std::max(std::fabs(yawError), std::fabs(pitchError));
}

bool LevelBrain::WalkTo(Vec3 target, float arrive) {
    GameObject* player = player_.Get();
    if (!player) return false;
    const Vec3 at = player->GetTransform().Position();
    if (Vec3::Distance(Flat(at), Flat(target)) <= arrive) {
        screen_.Hold(names::Forward, false);
        return false;
    }
    // Plans again now and then, and whenever the goal moved: a person glances at the map.
    if (frame_ >= nextPlan_ || route_.empty() || Vec3::Distance(routeGoal_, target) > 2.0f) {
        const platform::NavMeshPath path =
            screen_.Engine().Get<platform::NavMesh>().FindPath(at, target);
        route_ = path.corners;
        routeGoal_ = target;
        nextPlan_ = frame_ + 30;
    }
    while (!route_.empty() && Vec3::Distance(Flat(route_.front()), Flat(at)) < 0.8f) {
        route_.erase(route_.begin());
    }
    const Vec3 next = route_.empty() ? target : route_.front();
    const platform::Camera* camera = camera_;
    const Vec3 eye = camera ? camera->GetGameObject().GetTransform().Position() : at;
    const float error = TurnTowards(eye, {next.x, eye.y, next.z}, true);
    screen_.Hold(names::Forward, error < 35.0f);

    // Walking into something: step aside for a moment, then jump, as a thumb would.
    if (frame_ - lastSpotFrame_ >= 90) {
        const bool stuck = Vec3::Distance(Flat(lastSpot_), Flat(at)) < 0.6f;
        sidestep_ = stuck ? 40 : 0;
        lastSpot_ = at;
        lastSpotFrame_ = frame_;
        if (stuck) {
            screen_.Click(std::string(kTouch) + "/JumpBtn");
            route_.clear();
        }
    }
    const bool right = (frame_ / 120) % 2 == 0;
    screen_.Hold(right ? names::Right : names::Left, sidestep_ > 0);
    screen_.Hold(right ? names::Left : names::Right, false);
    if (sidestep_ > 0) --sidestep_;
    return true;
}

void LevelBrain::Stand() {
    screen_.Hold(names::Forward, false);
    screen_.Hold(names::Left, false);
    screen_.Hold(names::Right, false);
}

void LevelBrain::HandlePanels() {
    if (frame_ < nextPanelClick_) return;
    const auto press = [this](const std::string& path) {
        if (!screen_.Click(path)) return false;
        nextPanelClick_ = frame_ + 20;
        return true;
    };
    if (screen_.Shown("/Panels/MissionPanel")) {
        press("/Panels/MissionPanel/StartButton");
    } else if (screen_.Shown("/Panels/PausedPanel")) {
        press("/Panels/PausedPanel/ResumeButton");
    } else if (screen_.Shown("/GunsCanvas/GunSelection")) {
        press("/GunsCanvas/GunSelection/BackButton");
    } else if (screen_.Shown(std::string(kHud) + "/BuyMoreBulets")) {
        const std::string buttons = std::string(kHud) + "/BuyMoreBulets/Window/Buttons";
        // The video once; when it paid nothing the offer is turned down.
        if (acceptVideos_ && !triedAmmoVideo_) {
            triedAmmoVideo_ = press(buttons + "/WatchVideo");
        } else {
            press(buttons + "/CrossButton");
            triedAmmoVideo_ = false;
        }
    } else if (screen_.Shown("/PlayerCanvas/Revival") && acceptVideos_) {
        press("/PlayerCanvas/Revival/ReviveButton");
    }
}

void LevelBrain::Tick() {
    ++frame_;
    // The look axes rest unless a turn below pushes them; they are set once, at the end.
    lookX_ = lookY_ = 0.0f;
    HandlePanels();

    // The soldier stays who he is from frame to frame; he is looked for again now and then.
    GameObject* player = player_.Get();
    if (frame_ >= nextFindPlayer_ || !player || !player->ActiveInHierarchy() ||
        !player->CompareTag("Player")) {
        player_ = player = FindPlayer();
        nextFindPlayer_ = frame_ + kFindPlayerEvery;
    }
    const platform::Camera* camera = camera_ = platform::Camera::Main();
    const bool controls = screen_.Shown(kTouch);
    if (!player || !camera || !controls || screen_.Engine().time.Paused()) {
        // A cut-scene, a panel or the revival ring: hands off the controls.
        situation_ = Situation::Idle;
        Stand();
        screen_.Hold(names::Fire, false);
        screen_.Hold(names::Zoom, false);
        Look();
        return;
    }

    // Learn how far the view turns for a push of the look axis.
    const Vec3 forward = camera->GetGameObject().GetTransform().Forward();
    const float yaw = YawOf(forward);
    if (haveLastYaw_ && std::fabs(lastYawInput_) > 0.3f) {
        const float observed = Wrap(yaw - lastYaw_) / lastYawInput_;
        if (observed > 0.3f && observed < 12.0f) lookGain_ = 0.8f * lookGain_ + 0.2f * observed;
    }
    lastYaw_ = yaw;
    haveLastYaw_ = true;
    lastYawInput_ = 0.0f;

    const Vec3 eye = camera->GetGameObject().GetTransform().Position();
    const Vec3 feet = player->GetTransform().Position();
    const std::vector<Enemy> enemies = LookAround(eye);
    const Enemy* target = enemies.empty() ? nullptr : &enemies.front();
    const bool inSight = target && target->visible;

    const int health = screen_.Number("/PlayerCanvas/Health").value_or(100);
    const int kits = screen_.Shown("/PlayerCanvas/KitCount")
                         ? screen_.Number("/PlayerCanvas/KitCount").value_or(0)
                         : 0;
    const std::optional<int> clip = screen_.Number("/PlayerCanvas/Ammo", 0);
    const std::optional<int> reserve = screen_.Number("/PlayerCanvas/Ammo", 1);

    // Mend first: a kit pressed costs a moment and saves the level.
    if (health < kMendBelow && frame_ >= nextKit_) {
        if (kits > 0 || (acceptVideos_ && !triedKitVideo_)) {
            if (screen_.Click(std::string(kHud) + "/HealthBtn")) {
                if (kits == 0) triedKitVideo_ = true;
                nextKit_ = frame_ + 60;
            }
        }
    }
    if (kits > 0) triedKitVideo_ = false;

    // Reload when the gun is dry, or topped up while nobody is in sight.
    if (clip && frame_ >= nextReload_ && reserve.value_or(0) > 0 &&
        (*clip == 0 || (!inSight && *clip < 4))) {
        screen_.Click(std::string(kTouch) + "/ReloadBtn");
        nextReload_ = frame_ + 90;
    }

    const bool sniper = screen_.Shown("/CameraPivot/MainCamera/WeaponPivot/Weapons/Sniper");
    bool fire = false;
    bool zoom = false;
    // A new enemy in sight takes the thumb a moment to take in.
    if (inSight && target->object != noticed_.Get()) {
        noticed_ = target->object;
        reactFrom_ = frame_ + hands_.reactionFrames;
    }
    if (inSight && frame_ < reactFrom_) {
        situation_ = Situation::Fight;
        Stand();
    } else if (inSight) {
        situation_ = Situation::Fight;
        const Vec3 aim = AimAt(*target, eye);
        const float error = TurnTowards(eye, aim, false);
        const float tolerance =
            std::max(0.8f, std::atan2(0.25f, target->distance) * platform::mathf::kRad2Deg);
        // A dry gun is still pressed: the empty click brings up the ammunition offer.
        const bool dry = clip.value_or(1) == 0 && reserve.value_or(1) == 0;
        fire = error < tolerance && (clip.value_or(1) > 0 || dry);
        if (dry && frame_ >= nextSwitch_) {
            // Nothing left in this gun and no offer taken: the next weapon carried.
            if (++dryFrames_ > 120) {
                screen_.Click(std::string(kTouch) + "/SwitchWeaponBtn");
                nextSwitch_ = frame_ + 120;
                dryFrames_ = 0;
            }
        } else if (!dry) {
            dryFrames_ = 0;
        }
        zoom = sniper && target->distance > 12.0f;
        if (target->distance > kCloseIn && !zoom) {
            WalkTo(target->object->GetTransform().Position(), kCloseIn * 0.8f);
            // Walking would turn the view to the path; the aim comes first.
            TurnTowards(eye, aim, false);
        } else {
            Stand();
        }

        // A grenade at a group standing together, thrown high enough to carry.
        int grouped = 0;
        for (const Enemy& other : enemies) {
            if (other.visible && Vec3::Distance(other.aim, target->aim) < 6.0f) ++grouped;
        }
        const int grenades = screen_.Number(std::string(kHud) + "/GrenadeCount").value_or(0);
        if ((grouped >= 3 || dry) && grenades > 0 && target->distance > 8.0f && target->distance < 24.0f &&
            frame_ >= nextGrenade_ && error < 4.0f) {
            if (screen_.Click(std::string(kHud) + "/GrenadeBtn")) nextGrenade_ = frame_ + 300;
        }
    } else if (health < kMendBelow && kits == 0) {
        // Nothing to mend with: a health box if one is left, else behind a crate.
        if (const auto box = NearestHealthBox(feet)) {
            situation_ = Situation::Mend;
            WalkTo(*box, 0.3f);
        } else if (target) {
            const auto cover = CoverFrom(feet, target->object->GetTransform().Position());
            situation_ = Situation::Cover;
            if (!cover || !WalkTo(*cover, 0.6f)) {
                // In cover: wait for him to come round, facing his way.
                Stand();
                TurnTowards(eye, target->aim, false);
            }
        }
    } else if (const auto zone = ObjectiveZone(); zone && !target) {
        situation_ = Situation::Goal;
        // There and still waiting: whatever holds it up is somewhere round about.
        if (!WalkTo(*zone, 0.5f)) LookRound();
    } else if (target) {
        situation_ = Situation::Hunt;
        WalkTo(target->object->GetTransform().Position(), 2.0f);
    } else if (const auto zone2 = ObjectiveZone()) {
        situation_ = Situation::Goal;
        WalkTo(*zone2, 0.5f);
    } else {
        situation_ = Situation::Idle;
        Stand();
        LookRound();
    }

    // The semi-automatic pistol fires once a press: the thumb taps.
    fireDown_ = fire && !fireDown_;
    screen_.Hold(names::Fire, fireDown_);
    screen_.Hold(names::Zoom, zoom);
    Look();
}

void LevelBrain::LookRound() {
    // Nobody seen yet: a new player turns on the spot looking for them; after a whole turn in
    // vain he goes by the mini-map's dots instead.
    if (hands_.lookRound <= 0.0f || ReadsMap()) return;
    lookX_ = lastYawInput_ = hands_.lookRound / lookGain_;
    ++lookedRound_;
}

void LevelBrain::Look() {
    screen_.Axis(names::MouseX, lookX_);
    screen_.Axis(names::MouseY, lookY_);
}

}  // namespace app::autoplay

#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay_view.h"
#include "platform/base/math.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace platform {
class Camera;
}

namespace app::autoplay {

/// How good the thumb on the controls is.
enum class Skill {
    Expert,  ///< turns fast, fires the moment the sights are on, and never misses the chest
    Novice,  ///< a new player: slower turns, a quarter-second reaction, a wobble in the aim
};

/// What a skill means for the hands, a row per skill.
struct Hands {
    /// Degrees a frame the thumb turns the view at most.
    float maxTurn;
    /// Frames between an enemy coming into sight and the thumb starting to turn onto him.
    int reactionFrames;
    /// Degrees the aim wanders off the chest, either way, drawn afresh now and then.
    float spread;
    /// Degrees across the view in which an enemy is noticed; 360 sees all round. Below that,
    /// only enemies once noticed are hunted, and with none the view turns round looking.
    float view;
    /// Degrees a frame the view turns looking round for an enemy.
    float lookRound;
};

const Hands& HandsOf(Skill skill);

/// The soldier's head in a level: each frame it looks at the scene (where the enemies, the
/// pickups and the zones are, what the heads-up display says) and moves the touch controls
/// as a thumb would. One situation at a time, each a small rule set:
///
///   Fight   an enemy is in sight: turn onto him, fire, zoom with the sniper, throw a grenade
///           at a group, reload when the gun is dry;
///   Hunt    none in sight: walk the nav mesh towards the nearest one still fighting;
///   Goal    a story zone waits (a checkpoint or the destination): walk there;
///   Mend    hurt: press the first-aid kit, or walk to a health box when none is left;
///   Cover   hurt with nothing to mend: back off behind the nearest crate, away from him.
class LevelBrain {
public:
    enum class Situation { Idle, Fight, Hunt, Goal, Mend, Cover };

    LevelBrain(Screen& screen, bool acceptVideos, Skill skill = Skill::Expert,
               std::uint64_t seed = 1);

    /// Looks and acts for the coming frame.
    void Tick();
    /// Forgets the level (a new scene came up).
    void Reset();

    Situation Now() const { return situation_; }
    /// What the soldier sees now, in a line: where he stands and the enemies left (for the
    /// reason a level was given up).
    std::string Describe();
    static const char* Name(Situation situation);

private:
    struct Enemy {
        platform::GameObject* object;
        platform::Vec3 aim;
        float distance;
        bool visible;
    };

    std::vector<Enemy> LookAround(platform::Vec3 eye);
    bool InSight(platform::Vec3 eye, platform::Vec3 point, const platform::GameObject& who) const;
    /// Goes by the mini-map to find enemies it has not seen (having looked round in vain).
    bool ReadsMap() const;
    /// Within the part of the view the hands' skill takes in.
    bool InView(platform::Vec3 eye, platform::Vec3 point) const;
    /// Things of a kind on the screen, by the start of their names, looked for now and then.
    struct Lookout {
        explicit Lookout(std::vector<std::string_view> names) : prefixes(std::move(names)) {}
        std::vector<std::string_view> prefixes;
        std::vector<platform::Handle<platform::GameObject>> seen;
        std::vector<platform::GameObject*> shown;
        long long next = 0;
        long long frame = -1;
    };
    /// What of that kind is up this frame.
    const std::vector<platform::GameObject*>& Scan(Lookout& scene);

    /// A zone of the story objective under way (the mini-map's markers that are no soldier).
    std::optional<platform::Vec3> ObjectiveZone();
    std::optional<platform::Vec3> NearestHealthBox(platform::Vec3 from);
    std::optional<platform::Vec3> CoverFrom(platform::Vec3 from, platform::Vec3 threat);

    /// Turns the view towards `point` by the look axes; the error left, in degrees.
    float TurnTowards(platform::Vec3 eye, platform::Vec3 point, bool level);
    /// Walks the nav mesh towards `target`; false once there.
    bool WalkTo(platform::Vec3 target, float arrive);
    void Stand();
    void HandlePanels();
    /// With nobody in sight: turns on the spot looking for them, as a new player does.
    void LookRound();
    /// Puts the thumb's look push of this frame on the look axes.
    void Look();

    /// Where the thumb aims at `enemy` this frame: his chest, off by the hand's wobble.
    platform::Vec3 AimAt(const Enemy& enemy, platform::Vec3 eye);

    Screen& screen_;
    bool acceptVideos_;
    const Hands& hands_;
    std::mt19937 wobbleRng_;
    /// The enemy last taken in, and the frame the thumb starts moving onto him.
    platform::Handle<platform::GameObject> noticed_;
    /// The enemies taken in so far in this level (all of them, for hands that see all round).
    std::vector<platform::Handle<platform::GameObject>> known_;
    /// Frames spent looking round with nobody known; after a whole turn the mini-map is read.
    int lookedRound_ = 0;
    long long reactFrom_ = 0;
    /// The aim's wander off the chest now, in degrees (yaw, pitch), and when it is drawn again.
    float wobbleYaw_ = 0.0f;
    float wobblePitch_ = 0.0f;
    long long nextWobble_ = 0;
    /// The soldiers on the scene at the last look round, followed between looks.
    std::vector<platform::Handle<platform::GameObject>> soldiers_;
    long long nextScan_ = 0;
    Lookout zones_{{"Checkpoint", "Destination"}};
    Lookout healthBoxes_{{"HealthPickup"}};
    Lookout crates_{{"Crate"}};
    /// The soldier, and the view this frame is seen through.
    platform::Handle<platform::GameObject> player_;
    long long nextFindPlayer_ = 0;
    const platform::Camera* camera_ = nullptr;
    Situation situation_ = Situation::Idle;
    long long frame_ = 0;
    /// Degrees the view turned per unit of the look axis, learned as it turns.
    float lookGain_ = 3.0f;
    float lastYawInput_ = 0.0f;
    float lookX_ = 0.0f;
    float lookY_ = 0.0f;
    float lastYaw_ = 0.0f;
    bool haveLastYaw_ = false;
    bool fireDown_ = false;
    long long nextReload_ = 0;
    long long nextKit_ = 0;
    long long nextGrenade_ = 0;
    long long nextUse_ = 0;
    long long nextPanelClick_ = 0;
    long long nextSwitch_ = 0;
    int dryFrames_ = 0;
    long long nextPlan_ = 0;
    /// The route being walked, and where it leads.
    std::vector<platform::Vec3> route_;
    platform::Vec3 routeGoal_{};
    /// For getting unstuck: where the soldier stood a while ago.
    platform::Vec3 lastSpot_{};
    long long lastSpotFrame_ = 0;
    int sidestep_ = 0;
    /// The ammunition offer already tried with a video.
    bool triedAmmoVideo_ = false;
    bool triedKitVideo_ = false;
};

}  // namespace app::autoplay

#include "content/sound_table.h"

#include "content/enemy_kinds.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace content {
namespace {

std::vector<std::string> Entries(std::initializer_list<const char*> files) {
    std::vector<std::string> entries;
    for (const char* file : files) entries.push_back(std::string("sound/") + file);
    return entries;
}

platform::RecordedSound Recorded(std::initializer_list<const char*> files, float gain = 1.0f) {
    platform::RecordedSound sound;
    sound.entries = Entries(files);
    sound.gain = gain;
    return sound;
}

platform::RecordedSound Loop(std::initializer_list<const char*> files, float gain = 1.0f) {
    platform::RecordedSound sound = Recorded(files, gain);
    sound.loop = true;
    return sound;
}

/// A line the voice says over the radio; without a voice, a short burst of radio chatter.
platform::RecordedSound Spoken(const char* line) {
    platform::RecordedSound sound = Recorded({"misc/talk.ogg"});
    sound.speech = line;
    return sound;
}

}  // namespace

platform::SoundTable GameSounds(std::span<const EnemyKind> kinds, weapons::Table rows) {
    platform::SoundTable table;
    const auto add = [&table](const char* clip, platform::RecordedSound sound) {
        table.emplace(clip, std::move(sound));
    };

    // Each weapon its shot, swing or throw and a gun its reload, from its row; every gun
    // clicks the same when it is dry.
    for (const weapons::Weapon& weapon : rows) {
        for (const weapons::Clip* clip : {&weapon.fire, &weapon.reload}) {
            if (clip->name.empty()) continue;
            platform::RecordedSound sound;
            for (const std::string_view file : clip->files)
                if (!file.empty()) sound.entries.push_back("sound/" + std::string(file));
            sound.gain = clip->gain;
            table.emplace(std::string(clip->name), std::move(sound));
        }
    }
    add("Empty", Recorded({"ui/click4.ogg"}));

    // Bullets landing, on bodies and on everything else.
    add("BulletImpact", Recorded({"impact/bullet-impact.ogg"}, 0.7f));
    add("BodyImpact", Recorded({"impact/bullet-bodyimpact.ogg"}));
    add("HitMarker", Recorded({"impact/bullet-bodyimpact.ogg"}, 0.6f));

    // Grenades and blasts.
    add("GrenadeBounce", Recorded({"weapons/grenade-bounce.ogg"}));
    add("Explosion", Recorded({"weapons/explosion.ogg", "weapons/explosion-grenade.ogg",
                               "weapons/explosion-rocket.ogg"}));

    // The soldier's body: steps on the ground by pace, a jump, a landing, pain and death.
    add("Footstep", Recorded({"footsteps/dirt1.ogg", "footsteps/dirt3.ogg", "footsteps/dirt4.ogg",
                              "footsteps/gravel1.ogg", "footsteps/gravel2.ogg", "footsteps/gravel3.ogg",
                              "footsteps/gravel4.ogg"}, 0.7f));
    add("FootstepCrouch", Recorded({"footsteps/sand.ogg", "footsteps/sand1.ogg"}, 0.4f));
    add("Jump", Recorded({"footsteps/dirt2.ogg"}));
    add("Land", Recorded({"footsteps/hitground2.ogg", "footsteps/hitground3.ogg", "footsteps/hitground4.ogg"}));
    add("PainLittle", Recorded({"soldiers/malehurt01.ogg", "soldiers/malehurt05.ogg", "soldiers/malehurt07.ogg",
                                "soldiers/malehurt08.ogg", "soldiers/malehurt09.ogg"}));
    add("PainBig", Recorded({"soldiers/malehurt02.ogg", "soldiers/malehurt03.ogg", "soldiers/malehurt04.ogg",
                             "soldiers/malehurt10.ogg", "soldiers/malehurt11.ogg"}));
    add("PainDrown", Recorded({"footsteps/water_under.ogg"}));
    add("Die", Recorded({"soldiers/maledeath01.ogg", "soldiers/maledeath02.ogg", "soldiers/maledeath04.ogg",
                         "soldiers/maledeath06.ogg"}));
    add("DieDrown", Recorded({"footsteps/water_in.ogg"}));
    // The enemy soldiers' voices, as their kinds give them (kinds may share a clip).
    for (const EnemyKind& kind : kinds) {
        for (const EnemySound* sound : {&kind.voice.fire, &kind.voice.hurt, &kind.voice.death}) {
            platform::RecordedSound recorded;
            for (const std::string_view file : sound->recordings) recorded.entries.push_back("sound/" + std::string(file));
            recorded.gain = sound->gain;
            table.emplace(std::string(sound->clip), std::move(recorded));
        }
    }

    // Vehicles and the places fought in.
    add("VehicleEngine", Loop({"ugv/diesel-move.ogg"}, 0.8f));
    add("VehicleStop", Recorded({"ugv/diesel-stop.ogg"}, 0.8f));
    add("AmbienceDesert", Loop({"ambience/sand-city.ogg"}, 0.5f));
    add("AmbienceMountain", Loop({"ambience/arcticwind.ogg"}, 0.5f));
    add("AmbienceRiver", Loop({"ambience/water01.ogg"}, 0.5f));
    add("AmbienceCity", Loop({"ambience/city_abnd_ufoai_atm.ogg"}, 0.5f));
    add("AmbienceHarbour", Loop({"ambience/water02.ogg"}, 0.5f));
    add("AmbienceForest", Loop({"ambience/cricket_loop.ogg"}, 0.5f));

    // Pickups, the bomber's fuse, the checkpoint sign and slow motion.
    add("HealthPickup", Recorded({"weapons/medikit.ogg"}));
    add("PickupHealth", Recorded({"weapons/medikit.ogg"}));
    add("HealthFull", Recorded({"ui/beep2.ogg"}));
    add("Pickupbeep", Recorded({"ui/beep2.ogg"}));
    add("BomberFuse", Recorded({"ui/beep1.ogg"}));
    add("CheckpointPunch", Recorded({"misc/breakmetal01.ogg"}, 0.8f));
    add("CheckpointSlide", Recorded({"seq/sword-fly.ogg"}, 0.6f));
    add("SlowMotionIn", Recorded({"seq/humanflyby.ogg"}, 0.6f));
    add("SlowMotionOut", Recorded({"seq/alienflyby.ogg"}, 0.6f));
    add("RobotConvert", Recorded({"misc/electro.ogg"}));

    // The menus: their loop, clicks, coins, a purchase, a reward claimed and the jingles of a
    // level won or lost. The archive holds no music: the menus play a slow atmosphere.
    add("MenuMusic", Loop({"ambience/ufo_night_atm.ogg"}, 0.8f));
    add("ButtonClick", Recorded({"ui/click1.ogg", "ui/click2.ogg", "ui/click3.ogg"}));
    add("Coins", Recorded({"ui/item-drop.ogg", "ui/item-drag.ogg"}));
    add("Purchase", Recorded({"geoscape/build-place.ogg"}));
    add("RewardClaim", Recorded({"geoscape/promotion.ogg"}));
    add("Victory", Recorded({"ambience/jingle.ogg"}));
    add("LevelSuccess", Recorded({"ambience/jingle.ogg"}));
    add("MissionComplete", Recorded({"ambience/jingle2.ogg"}));
    add("OnSuccess", Recorded({"misc/roundstart.ogg"}));
    add("Defeat", Recorded({"ambience/droning_short.ogg"}));
    add("LevelFail", Recorded({"ambience/droning_short.ogg"}));
    add("OnFail", Recorded({"ambience/droning_short.ogg"}));

    // What the radio says: praise for kills, the mission's calls, the lobby's cheers and the
    // revival's count.
    add("FirstBlood", Spoken("First blood!"));
    add("DoubleKill", Spoken("Double kill!"));
    add("TripleKill", Spoken("Triple kill!"));
    add("Headshot", Spoken("Headshot!"));
    add("Awesome", Spoken("Awesome!"));
    add("Unstoppable", Spoken("Unstoppable!"));
    add("Rampage", Spoken("Rampage!"));
    add("GetReady", Spoken("Get ready!"));
    add("LetsGo", Spoken("Let's go!"));
    add("MoveOut", Spoken("Move out!"));
    add("MissionAccomplished", Spoken("Mission accomplished."));
    add("WellDone", Spoken("Well done, soldier."));
    add("MissionFailed", Spoken("Mission failed."));
    add("TryAgain", Spoken("Try again."));
    add("SoldierDown", Spoken("Soldier down!"));
    add("Reloading", Spoken("Reloading!"));
    add("CoverMe", Spoken("Cover me!"));
    add("Goodjob", Spoken("Good job!"));
    add("Great", Spoken("Great!"));
    add("Excellent", Spoken("Excellent!"));
    add("RevivalThree", Spoken("Three"));
    add("RevivalTwo", Spoken("Two"));
    add("RevivalOne", Spoken("One"));
    return table;
}

const platform::SoundTable& GameSounds() {
    static const platform::SoundTable table = GameSounds(EnemyKinds(), weapons::kWeapons);
    return table;
}

platform::SoundTable GameSounds(std::span<const EnemyKind> kinds) {
    return GameSounds(kinds, weapons::kWeapons);
}

platform::SoundTable GameSounds(weapons::Table rows) { return GameSounds(EnemyKinds(), rows); }

}  // namespace content

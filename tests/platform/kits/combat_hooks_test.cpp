// The kits' per-engine rules: what a game installs goes with its engine, and the kits read the
// controls and layers they are told, none of their own.

#include <gtest/gtest.h>

#include <string>

#include "platform/input/touch_input.h"
#include "platform/kits/combat/damage.h"
#include "platform/kits/combat/combat_hooks.h"
#include "platform/kits/kit_test_names.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/npc/npc_hit_zone.h"
#include "platform/kits/shooter/body_mover.h"
#include "platform/kits/tactical/tactical_ai.h"
#include "platform/test_fixture.h"

namespace platform::test {
namespace {

// Runs one engine after another, and reads the kits back, to show that hooks, control names and
// layers live in the running engine's KitRules. KillBoth acts as a probe: it kills one NPC and one
// soldier, and counters outside both engines show whether a hook ran. GameObject::Create needs a
// scene to put things in, so each test makes an Engine and an empty scene before any object. The
// other tests change KitRules, then press buttons or add a hit zone and look at what was read.
DamageInfo Hit(float amount) {
    DamageInfo hit;
    hit.amount = amount;
    return hit;
}

/// Kills one NPC and one tactical soldier, each made fresh in the running engine's scene.
void KillBoth() {
    GameObject::Create("Npc")->AddComponent<NpcDamage>()->ApplyDamage(Hit(500.0f));
    GameObject::Create("Soldier")->AddComponent<TacticalHealth>()->ApplyDamage(Hit(500.0f));
}

TEST(KitRulesTest, WhatOneEngineInstalledIsGoneOnTheNext) {
    int deaths = 0;
    int kills = 0;
    {
        Engine first;
        first.scenes.CreateEmptyScene("First");
        KitRules& rules = first.Get<KitRules>();
        rules.onAnyDeath = [&](NpcDamage&, const DamageInfo&) { ++deaths; };
        rules.onAnyKill = [&](TacticalHealth&, const DamageInfo&) { ++kills; };
        // Differs from the default of 100 on purpose, so the fresh soldier under the next engine
        // shows which of the two rules applied.
        rules.creationHealth = [](TacticalHealth&) { return 7.0f; };
        rules.input = GameLikeInputMap();
        rules.layers.player = 8;
        // The counts of 1 prove that the hooks do run; without them, an unchanged count under the
        // next engine would prove nothing.
        KillBoth();
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(kills, 1);
    }

    Engine next;
    next.scenes.CreateEmptyScene("Next");
    KillBoth();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kills, 1);
    auto* fresh = GameObject::Create("Fresh")->AddComponent<TacticalHealth>();
    EXPECT_FLOAT_EQ(fresh->startHealth, 100.0f);
    const KitRules& rules = next.Get<KitRules>();
    EXPECT_TRUE(rules.input.fire.empty());
    EXPECT_EQ(rules.layers.player, -1);
}

TEST(KitRulesTest, TheShooterKitReadsTheControlsByTheNamesItIsTold) {
    Engine engine;
    engine.scenes.CreateEmptyScene("Test");
    TouchInput& touch = engine.Get<TouchInput>();
    KitInputMap& names = engine.Get<KitRules>().input;
    // Reads the input while the button is down, then spends a frame on the release so that one
    // press cannot leak into the next.
    auto press = [&](const std::string& name) {
        touch.SetButtonDown(name);
        engine.Frame();
        const ShooterInput in = ReadShooterInput(nullptr);
        touch.SetButtonUp(name);
        engine.Frame();
        return in;
    };

    // Without a map no name is a control: the game's fire button does nothing.
    EXPECT_FALSE(press("Fire").fireHold);

    names = GameLikeInputMap();
    names.fire = "Trigger";
    names.selectWeapon[4] = "Weapon Four";
    EXPECT_FALSE(press("Fire").fireHold);
    EXPECT_TRUE(press("Trigger").fireHold);
    EXPECT_TRUE(press("Weapon Four").selectWeapPress[4]);
    EXPECT_FALSE(press("Select Weapon 4").selectWeapPress[4]);
    EXPECT_FLOAT_EQ(press("Forward").moveY, 1.0f);
    EXPECT_FLOAT_EQ(press("Left").moveX, -1.0f);
}

TEST(KitRulesTest, HitZonesWakeOnTheBodyLayerTheyAreTold) {
    Engine engine;
    engine.scenes.CreateEmptyScene("Test");
    GameObject* untold = GameObject::Create("Untold");
    untold->SetLayer(4);
    untold->AddComponent<NpcHitZone>();
    EXPECT_EQ(untold->Layer(), 4);

    // Must be set before the component is added: the zone takes its layer as it wakes, with no
    // frame run in between.
    engine.Get<KitRules>().layers.npcBody = 13;
    GameObject* told = GameObject::Create("Told");
    told->AddComponent<NpcHitZone>();
    EXPECT_EQ(told->Layer(), 13);
}

}  // namespace
}  // namespace platform::test

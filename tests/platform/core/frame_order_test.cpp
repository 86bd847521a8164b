// The frame's stages: every system's work lands at its own stage whichever service a scene made
// first, and hooks added while a frame runs start at the documented walk of their stage.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/input/touch_input.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/test_fixture.h"
#include "platform/tween/tween.h"
#include "platform/view/particles.h"

namespace platform::test {
namespace {

/// Makes one service on an engine; a list of these is an order of making them.
using MakeService = void (*)(Engine&);

template <typename T>
void Make(Engine& engine) {
    engine.Get<T>();
}

class Ticker : public Script<Ticker> {
public:
    static constexpr std::string_view kTypeName = "Ticker";
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
    int fixed = 0;
    int updates = 0;
    int lates = 0;
};

/// A thing some system changes, read by name.
struct Watched {
    const char* name;
    std::function<double()> read;
};

/// One line per stage at which something changed in the frames watched:
/// "<stage>: <what changed since the stage before>".
Events WatchFrames(const std::vector<MakeService>& makingOrder) {
    Engine engine;
    for (MakeService make : makingOrder) make(engine);

    engine.scenes.CreateEmptyScene("Yard");
    GameObject* floor = GameObject::Create("Floor");
    floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<BoxCollider>()->size = {20.0f, 1.0f, 20.0f};
    // Off the floor, where neither the bake nor the agent meets them.
    GameObject* gate = GameObject::Create("Gate");
    gate->GetTransform().SetPosition({30.0f, 0.0f, 0.0f});
    gate->AddComponent<BoxCollider>();
    GameObject* body = GameObject::Create("Body");
    body->GetTransform().SetPosition({-30.0f, 5.0f, 0.0f});
    body->AddComponent<BoxCollider>();
    body->AddComponent<Rigidbody>();
    EXPECT_TRUE(engine.Get<NavMesh>().Bake());

    GameObject* dog = GameObject::Create("Dog");
    dog->GetTransform().SetPosition({-5.0f, 0.0f, -5.0f});
    NavMeshAgent* agent = dog->AddComponent<NavMeshAgent>();
    EXPECT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
    Ticker* ticker = dog->AddComponent<Ticker>();
    Animation* clips = dog->AddComponent<Animation>();
    clips->AddClip("Run", 1.0f, WrapMode::Loop);
    clips->Play("Run");
    ParticleSystem* emitter = dog->AddComponent<ParticleSystem>();
    emitter->emissionRate = 1000.0f;
    AudioSource* speaker = dog->AddComponent<AudioSource>();
    speaker->SetClip(MakeClip("bark", 10.0f));
    speaker->Play();
    float tweened = 0.0f;
    engine.Get<TweenSystem>().Value(*ticker, 0.0f, 1.0f, 1.0f, [&](float v) { tweened = v; });
    int advertEvents = 0;
    const std::shared_ptr<InterstitialAd> advert =
        engine.Get<AdNetwork>().CreateInterstitial("frame-order");
    advert->RegisterWith(dog);
    advert->onLoaded = [&] { ++advertEvents; };
    // A second load for the second frame: a shown advert would hold that frame still.
    const std::shared_ptr<InterstitialAd> again =
        engine.Get<AdNetwork>().CreateInterstitial("frame-order-again");
    again->RegisterWith(dog);
    again->onLoaded = [&] { ++advertEvents; };

    Physics& physics = engine.Get<Physics>();
    const auto gateStandsWhereMoved = [&] {
        const Vec3 above = gate->GetTransform().Position() + Vec3{0.0f, 10.0f, 0.0f};
        const auto hit = physics.Raycast(above, Vec3::Down(), 20.0f);
        return hit && hit->collider->GetGameObject().Name() == "Gate";
    };
    const std::vector<Watched> watched = {
        {"fixed update", [&] { return ticker->fixed; }},
        {"body", [&] { return body->GetTransform().Position().y; }},
        {"gate", [&] { return gateStandsWhereMoved() ? 1.0 : 0.0; }},
        {"key", [&] { return engine.Get<Input>().GetKey(Key::Space) ? 1.0 : 0.0; }},
        {"touch", [&] { return engine.Get<TouchInput>().GetButton("Fire") ? 1.0 : 0.0; }},
        {"advert", [&] { return advertEvents; }},
        {"update", [&] { return ticker->updates; }},
        {"tween", [&] { return tweened; }},
        {"agent", [&] { return dog->GetTransform().Position().x; }},
        {"clip", [&] { return clips->State("Run")->time; }},
        {"emitter", [&] { return static_cast<double>(emitter->EmittedCount()); }},
        {"sound", [&] { return speaker->Time(); }},
        {"late update", [&] { return ticker->lates; }},
    };

    // Added after every service's hooks, so each probe sees its stage's work done.
    bool watching = false;
    std::vector<double> last(watched.size());
    Events seen;
    for (FrameStage stage : AllStages()) {
        engine.AddFrameHook(stage, [&, stage] {
            std::string changed;
            for (std::size_t i = 0; i < watched.size(); ++i) {
                const double now = watched[i].read();
                if (now != last[i]) {
                    changed += std::string(changed.empty() ? "" : ", ") + watched[i].name;
                }
                last[i] = now;
            }
            // What the test changed between frames shows at the stage that takes it in, not here.
            if (watching && stage != FrameStage::FrameStart && !changed.empty()) {
                seen.push_back(std::string(StageName(stage)) + ": " + changed);
            }
        });
    }

    // Frames of 0.01 s against fixed steps of 0.02 s: the first watched frame runs a step,
    // the second does not.
    engine.Frame(0.01);
    EXPECT_FALSE(advert->Load().has_value());
    watching = true;
    const auto frame = [&](bool down) {
        gate->GetTransform().SetPosition(gate->GetTransform().Position() + Vec3{2.0f, 0.0f, 0.0f});
        Input& input = engine.Get<Input>();
        TouchInput& touch = engine.Get<TouchInput>();
        if (down) {
            input.QueueKeyPress(Key::Space);
            touch.SetButtonDown("Fire");
        } else {
            input.QueueKeyRelease(Key::Space);
            touch.SetButtonUp("Fire");
        }
        seen.push_back("frame");
        engine.Frame(0.01);
    };
    frame(true);
    EXPECT_FALSE(again->Load().has_value());
    frame(false);
    return seen;
}

TEST(FrameOrder, SystemsWorkInTheirStagesWhicheverServiceWasMadeFirst) {
    const std::vector<MakeService> oneWay = {
        Make<AudioSystem>, Make<AnimationSystem>, Make<ParticleSimulation>,
        Make<TweenSystem>, Make<NavMesh>,         Make<Input>,
        Make<TouchInput>,  Make<AdNetwork>,       Make<Physics>};
    const std::vector<MakeService> otherWay(oneWay.rbegin(), oneWay.rend());
    const Events expected = {
        "frame",
        "FixedUpdate: fixed update",
        "PhysicsStep: body, gate",
        "Input: key",
        "TouchInput: touch",
        "AdDelivery: advert",
        "Update: update",
        "Tweens: tween",
        "Navigation: agent",
        "Animation: clip",
        "Particles: emitter",
        "Audio: sound",
        "LateUpdate: late update",
        "frame",
        "Input: key",
        "TouchInput: touch",
        "AdDelivery: advert",
        "PhysicsSync: gate",  // no fixed step in this frame to take the move in
        "Update: update",
        "Tweens: tween",
        "Navigation: agent",
        "Animation: clip",
        "Particles: emitter",
        "Audio: sound",
        "LateUpdate: late update",
    };
    EXPECT_EQ(WatchFrames(oneWay), expected);
    EXPECT_EQ(WatchFrames(otherWay), expected);
}

TEST_F(EngineTest, HookAddedDuringAFrameStartsAtTheNextWalkOfItsStage) {
    // Many at once, so the stage's list grows (and moves) while it is being walked.
    constexpr int kAdded = 40;
    bool added = false;
    engine.AddFrameHook(FrameStage::Update, [&] {
        if (added) return;
        added = true;
        for (int i = 0; i < kAdded; ++i) {
            engine.AddFrameHook(FrameStage::Update, [i] {
                if (i == 0) NoteAtFrame("same stage");
            });
        }
        engine.AddFrameHook(FrameStage::Audio, [] { NoteAtFrame("stage ahead"); });
        engine.AddFrameHook(FrameStage::Input, [] { NoteAtFrame("stage passed"); });
    });
    EXPECT_EQ(FramesNoting(engine, 2), (Events{"same stage@1", "stage ahead@1", "stage passed@2",
                                               "same stage@2", "stage ahead@2"}));
}

}  // namespace
}  // namespace platform::test

// Calls by name: messages to an object and up its parents, and single calls with an argument.

#include <string>

#include "platform/test_fixture.h"

namespace platform::test {
namespace {

using EngineMessageTest = EngineTest;
using EngineCallTest = EngineTest;

// Notes "<object>:<op> <argument>" for every call it takes.
class Receiver : public Script<Receiver> {
public:
    static constexpr std::string_view kTypeName = "Receiver";
    // The strings are the names that SendMessage and CallOperation take in the tests below.
    // "Retreat" is left out on purpose of the table, and a call to it must end in NoSuchOperation.
    static void DeclareOperations(OperationTable& t) {
        t.Add("Ping", &Receiver::Ping);
        t.Add("Hit", &Receiver::Hit);
        t.Add("Toggle", &Receiver::Toggle);
        t.Add("Heal", &Receiver::Heal);
        t.Add("Say", &Receiver::Say);
        t.Add("Follow", &Receiver::Follow);
        t.Add("Aim", &Receiver::Aim);
        t.Add("March", &Receiver::March);
    }

    void Ping() { Heard("Ping"); }
    void Hit(int damage) { Heard("Hit " + std::to_string(damage)); }
    void Toggle(bool on) { Heard(on ? "Toggle on" : "Toggle off"); }
    // std::to_string writes six decimals, so 2.5f becomes "2.500000" and is cut to "2.5". The cut
    // suits amounts with one digit before the point; 12.5 would come out as "12.".
    void Heal(float amount) { Heard("Heal " + std::to_string(amount).substr(0, 3)); }
    void Say(const std::string& text) { Heard("Say " + text); }
    void Follow(GameObject* leader) { Heard("Follow " + (leader ? leader->Name() : "nobody")); }
    // The parameter is a component while the caller passes a GameObject handle, so the call has to
    // find a Probe on that object. An object without one is a mismatch, not a null sight.
    void Aim(Probe* sight) { Heard("Aim " + (sight ? sight->GetGameObject().Name() : "nothing")); }
    // The note stands before the first wait, so a test can look for it right after the call,
    // without running a frame.
    Routine March(int steps) {
        Heard("March " + std::to_string(steps));
        co_await NextFrame{};
    }

    // Tells two Receivers on one object apart in the notes: "Unit:R Ping" against "Unit:R2 Ping".
    std::string tag = "R";

private:
    void Heard(const std::string& what) { Note(GetGameObject().Name() + ":" + tag + " " + what); }
};

// Has a Ping too, so one message reaches two classes on the same object.
class Echo : public Script<Echo> {
public:
    static constexpr std::string_view kTypeName = "Echo";
    static void DeclareOperations(OperationTable& t) { t.Add("Ping", &Echo::Ping); }
    void Ping() { Note(GetGameObject().Name() + ":Echo Ping"); }
};

TEST_F(EngineMessageTest, ReachesEveryComponentThatTakesIt) {
    LiveScene();
    GameObject* unit = GameObject::Create("Unit");
    unit->AddComponent<Receiver>();
    unit->AddComponent<Probe>();  // no Ping: skipped
    unit->AddComponent<Echo>();
    // Added after Echo, so the expected lists also pin the order of delivery: the order in which
    // the components were added, not grouped by class.
    unit->AddComponent<Receiver>()->tag = "R2";
    unit->GetComponents<Receiver>().front()->SetEnabled(false);  // disabled scripts still hear
    // Drops what the set-up noted, so the exact lists below hold just what the messages caused.
    TakeEvents();

    unit->SendMessage("Ping");
    EXPECT_EQ(TakeEvents(), (Events{"Unit:R Ping", "Unit:Echo Ping", "Unit:R2 Ping"}));
    // A value the receiver does not want is dropped; one it wants is passed.
    unit->SendMessage("Ping", 5);
    // Echo declares no Hit and no March, so it is passed over while both Receivers take them.
    unit->SendMessage("Hit", 5);
    unit->SendMessage("March", 3);
    EXPECT_EQ(TakeEvents(), (Events{"Unit:R Ping", "Unit:Echo Ping", "Unit:R2 Ping",
                                    "Unit:R Hit 5", "Unit:R2 Hit 5", "Unit:R March 3",
                                    "Unit:R2 March 3"}));
    // Neither the unwanted 5 for Ping nor the components that lack an operation count as errors.
    EXPECT_EQ(engine.log.ErrorCount(), 0u);

    // A value of the wrong type differs from an unwanted one: Hit runs on neither Receiver, and
    // the log names the message, the object's path and both types.
    unit->SendMessage("Hit", std::string("hard"));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(Logged("Message Hit to /Unit needs int, got string"));
}

TEST_F(EngineMessageTest, UpwardsReachesEachParentInTurn) {
    LiveScene();
    GameObject* squad = GameObject::Create("Squad");
    squad->AddComponent<Receiver>();
    GameObject* team = GameObject::Create("Team", squad);  // nothing here takes it
    GameObject* soldier = GameObject::Create("Soldier", team);
    soldier->AddComponent<Receiver>();
    TakeEvents();

    // The climb starts with the sender itself, passes through Team although nothing there takes
    // the message, and ends at Squad.
    soldier->SendMessageUpwards("Hit", 2);
    EXPECT_EQ(TakeEvents(), (Events{"Soldier:R Hit 2", "Squad:R Hit 2"}));
    // The starting object needs no receiver of its own; one found further up is enough to keep the
    // log free of errors.
    team->SendMessageUpwards("Ping");
    EXPECT_EQ(TakeEvents(), (Events{"Squad:R Ping"}));
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
}

TEST_F(EngineMessageTest, MissingReceiverIsAnErrorUnlessNotRequired) {
    LiveScene();
    GameObject* crate = GameObject::Create("Crate");
    GameObject* lid = GameObject::Create("Lid", crate);
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Receiver>();
    // An inactive object hears nothing, unlike a disabled script on an active object, which the
    // first test shows still hears.
    hidden->SetActive(false);
    struct Case {
        const char* what;
        // A plain function pointer cannot hold captures, so the three objects are passed to each
        // sender, which uses the one it needs.
        void (*send)(GameObject& crate, GameObject& lid, GameObject& hidden, SendMessageOptions);
        const char* logPart;
    };
    const Case cases[] = {
        {"no receiver", [](GameObject& c, GameObject&, GameObject&, SendMessageOptions o) {
             c.SendMessage("Ping", {}, o);
         }, "SendMessage Ping has no receiver on /Crate"},
        {"none upwards", [](GameObject&, GameObject& l, GameObject&, SendMessageOptions o) {
             l.SendMessageUpwards("Ping", {}, o);
         }, "SendMessage Ping has no receiver on /Crate/Lid or its parents"},
        {"inactive receiver", [](GameObject&, GameObject&, GameObject& h, SendMessageOptions o) {
             h.SendMessage("Ping", {}, o);
         }, "SendMessage Ping has no receiver on /Hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.log.Clear();
        // The lenient send goes first because errors add up in the log: the count must still be 0
        // here and exactly 1 after the strict send.
        c.send(*crate, *lid, *hidden, SendMessageOptions::DontRequireReceiver);
        EXPECT_EQ(engine.log.ErrorCount(), 0u);
        c.send(*crate, *lid, *hidden, SendMessageOptions::RequireReceiver);
        EXPECT_EQ(engine.log.ErrorCount(), 1u);
        EXPECT_TRUE(Logged(c.logPart));
    }
    EXPECT_TRUE(TakeEvents().empty());  // the inactive receiver heard nothing
}

TEST_F(EngineCallTest, ArgumentMustFitTheOperation) {
    LiveScene();
    Receiver* r = GameObject::Create("Unit")->AddComponent<Receiver>();
    GameObject* leader = GameObject::Create("Leader");
    GameObject* scope = GameObject::Create("Scope");
    scope->AddComponent<Probe>();
    GameObject* gone = GameObject::Create("Gone");
    gone->AddComponent<Probe>();
    // Taken while the object is alive. Once the object is destroyed the handle stands for nothing,
    // which is how the "nobody" row gets its null leader.
    const Handle<GameObject> goneHandle = gone;
    Destroy(gone);
    // Destruction waits for the end of the frame, so without this frame the handle would still
    // lead to a live object.
    engine.Frame();
    TakeEvents();

    struct Case {
        const char* op;
        Arg arg;
        CallStatus status;
        const char* heard;  // null when nothing may run
    };
    // The rows show which conversions hold. An int fits a bool or a float parameter (1 is on, 3 is
    // 3.0), but 7.5f does not fit an int, and an int does not fit a string or an object. A missing
    // argument is refused where one is needed. A handle to a destroyed object still has the right
    // type, so that call goes through with null.
    const Case cases[] = {
        {"Ping", {}, CallStatus::Ok, "Unit:R Ping"},
        {"Hit", 7, CallStatus::Ok, "Unit:R Hit 7"},
        {"Hit", 7.5f, CallStatus::ArgumentMismatch, nullptr},
        {"Hit", {}, CallStatus::ArgumentMismatch, nullptr},
        {"Toggle", 1, CallStatus::Ok, "Unit:R Toggle on"},
        {"Heal", 2.5f, CallStatus::Ok, "Unit:R Heal 2.5"},
        {"Heal", 3, CallStatus::Ok, "Unit:R Heal 3.0"},  // a whole number is a fine float
        {"Heal", std::string("lots"), CallStatus::ArgumentMismatch, nullptr},
        {"Say", std::string("go"), CallStatus::Ok, "Unit:R Say go"},
        {"Say", 1, CallStatus::ArgumentMismatch, nullptr},
        {"Follow", Handle<GameObject>(leader), CallStatus::Ok, "Unit:R Follow Leader"},
        {"Follow", goneHandle, CallStatus::Ok, "Unit:R Follow nobody"},
        {"Follow", 1, CallStatus::ArgumentMismatch, nullptr},
        {"Aim", Handle<GameObject>(scope), CallStatus::Ok, "Unit:R Aim Scope"},
        {"Aim", Handle<GameObject>(leader), CallStatus::ArgumentMismatch, nullptr},  // no Probe
        {"March", 4, CallStatus::Ok, "Unit:R March 4"},
        {"Retreat", {}, CallStatus::NoSuchOperation, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + "(" + ArgText(c.arg) + ")");
        engine.log.Clear();
        EXPECT_EQ(r->CallOperation(c.op, c.arg), c.status);
        // Checked before any frame runs, so a call must take effect at once; for March that means
        // its body up to the first wait.
        EXPECT_EQ(TakeEvents(), c.heard ? Events{c.heard} : Events{});
        // Every refusal says why in the log; a call that went through says nothing.
        EXPECT_EQ(engine.log.ErrorCount(), c.status == CallStatus::Ok ? 0u : 1u);
    }
    // Works because the "Retreat" row comes last and the log is cleared at the start of each pass.
    // A row added after it would wipe this line.
    EXPECT_TRUE(Logged("Receiver has no operation \"Retreat\""));
}

}  // namespace
}  // namespace platform::test

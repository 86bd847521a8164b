// The input layer in a running career level: fingers, the mouse and keys through the window's
// input mapper, and axis and button values straight into the touch layer and the standard
// input, each value any float (NaN, infinities and denormals among them). After every input the
// axes read finite and within their limit, and no transform of the scene holds a NaN or an
// infinity, even after the level has run on.
//
// One game runs for the whole fuzzing process (loading a level for every input would make each
// run slow); every input ends with all fingers lifted, buttons released and axes back at 0,
// and the level is loaded again every few hundred inputs.
//
// Layout of an input: records of 10 bytes: an operation, an index (which name, finger, key or
// button), then two floats.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/scenario.h"
#include "app/session.h"
#include "fuzz/fuzz_check.h"
#include "platform/input/input.h"
#include "platform/input/touch_input.h"
#include "platform/ui/layout.h"
#include "platform/window/input_mapper.h"

namespace {

constexpr std::string_view kAxes[] = {
    "Joystick Move X", "Joystick Move Y", "Joystick Look X", "Joystick Look Y", "Mouse X",
    "Mouse Y",         "Horizontal",      "Vertical",        "Mouse ScrollWheel",
};
constexpr std::string_view kButtons[] = {
    "Fire", "Zoom", "Reload", "Jump", "Sprint", "Crouch", "Throw Grenade", "Use",
    "Forward", "Back", "Left", "Right", "Fire1", "Fire2", "Submit", "Cancel",
};
constexpr int kKeyCount = static_cast<int>(platform::Key::Mouse2) + 1;
constexpr int kInputsPerLevel = 300;

struct Game {
    std::unique_ptr<app::Session> session;
    std::unique_ptr<platform::InputMapper> mapper;
    platform::UiLayout layout;
    int inputs = 0;

    void Start() {
        mapper.reset();
        session.reset();
        app::SessionOptions options;
        options.manualClock = true;
        session = std::make_unique<app::Session>(options);
        std::ostringstream out, err;
        app::ScenarioRunner runner(*session, out, err);
        FUZZ_CHECK(runner.RunText("mode career 0\nload DesertOutpost\nframes 2\n", "level.scn"),
                   err.str());
        mapper = std::make_unique<platform::InputMapper>(session->Engine());
        layout.Update(session->Engine().scenes, 1280.0f, 720.0f);
        inputs = 0;
    }
};

void CheckAxes(platform::Engine& engine, std::string_view when) {
    auto& touch = engine.Get<platform::TouchInput>();
    auto& input = engine.Get<platform::Input>();
    for (std::string_view name : kAxes) {
        for (float v : {touch.GetAxis(name), touch.GetAxisRaw(name), input.GetAxis(name),
                        input.GetAxisRaw(name)}) {
            FUZZ_CHECK(std::isfinite(v) && std::fabs(v) <= platform::kAxisLimit,
                       std::string(name) + " reads " + std::to_string(v) + " " + std::string(when));
        }
    }
    const std::string bad = fuzz::NonFiniteTransform(engine);
    FUZZ_CHECK(bad.empty(), "a non-finite transform at " + bad + " " + std::string(when));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the engine's own statics may be gone by the time this would be.
    static Game& game = *new Game;
    if (size > 10 * 64) return -1;
    if (!game.session || ++game.inputs > kInputsPerLevel) game.Start();
    platform::Engine& engine = game.session->Engine();
    auto& touch = engine.Get<platform::TouchInput>();
    auto& input = engine.Get<platform::Input>();
    platform::InputMapper& mapper = *game.mapper;
    platform::UiLayout& layout = game.layout;

    int frames = 0;
    for (std::size_t at = 0; at + 10 <= size; at += 10) {
        const std::uint8_t op = data[at] % 12;
        const std::uint8_t index = data[at + 1];
        float a = 0.0f, b = 0.0f;
        std::memcpy(&a, data + at + 2, sizeof a);
        std::memcpy(&b, data + at + 6, sizeof b);
        const std::string_view axis = kAxes[index % std::size(kAxes)];
        const std::string_view button = kButtons[index % std::size(kButtons)];
        const std::int64_t finger = index % 4;
        switch (op) {
            case 0: touch.SetAxis(axis, a); break;
            case 1: input.QueueAxis(axis, a); break;
            case 2: touch.SetButtonDown(button); break;
            case 3: touch.SetButtonUp(button); break;
            case 4: mapper.FingerDown(finger, {a, b}, layout); break;
            case 5: mapper.FingerMove(finger, {a, b}, layout); break;
            case 6: mapper.FingerUp(finger, {a, b}, layout); break;
            case 7: mapper.MouseMove({a, b}, {b, a}, layout); break;
            case 8: mapper.MouseButton(index % 3, (index & 4) != 0, {a, b}, layout); break;
            case 9:
                mapper.Key(static_cast<platform::Key>(index % kKeyCount), (index & 128) != 0);
                break;
            case 10: mapper.SetPointerCaptured((index & 1) != 0); break;
            case 11: {
                if (++frames > 60) break;
                // A window reports its size; a minimised one may report nothing at all.
                const float heights[] = {720.0f, 0.0f, 1.0f, 2160.0f};
                const float height = heights[index % 4];
                layout.Update(engine.scenes, height * 16.0f / 9.0f, height);
                mapper.BeginFrame(height);
                engine.Frame();
                break;
            }
            default: break;
        }
    }
    layout.Update(engine.scenes, 1280.0f, 720.0f);
    mapper.BeginFrame(720.0f);
    engine.Frame();
    CheckAxes(engine, "after the input");

    // Everything let go: the level plays on from a quiet start for the next input.
    for (std::int64_t finger = 0; finger < 4; ++finger) mapper.FingerUp(finger, {0, 0}, layout);
    for (int mouse = 0; mouse < 3; ++mouse) mapper.MouseButton(mouse, false, {0, 0}, layout);
    for (int key = 0; key < kKeyCount; ++key) mapper.Key(static_cast<platform::Key>(key), false);
    for (std::string_view name : kButtons) touch.SetButtonUp(name);
    for (std::string_view name : kAxes) {
        touch.SetAxis(name, 0.0f);
        input.QueueAxis(name, 0.0f);
    }
    mapper.BeginFrame(720.0f);
    engine.Frame();
    CheckAxes(engine, "once let go");
    return 0;
}

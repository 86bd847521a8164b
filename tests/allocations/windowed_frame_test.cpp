// A steady frame of a career level draws without allocating: the renderer keeps its storage
// from frame to frame; and the interface's queue, walked every frame, keeps its own. Its own
// program, since it replaces the global allocation functions to count every allocation made
// while a frame is drawn and shown.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "app/scenario.h"
#include "app/session.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_events.h"
#include "platform/window/window.h"
#include "player/fps_player.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> allocations{0};

void* Allocate(std::size_t size, std::size_t alignment = 0) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (alignment > alignof(std::max_align_t))
        return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    return std::malloc(size);
}

/// Every delete goes back to the C allocator the news above took from.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }

}  // namespace

// Every form, so that whatever is made by one is freed by its own partner.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = Allocate(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) { return operator new(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }

namespace {

/// A career level in an offscreen window, its player spared; Frame draws and shows one frame,
/// counting what it allocates when asked.
class SteadyWindowedFrame : public ::testing::Test {
protected:
    SteadyWindowedFrame() : session_(Options()), window_(session_.Engine(), Window()), runner_(session_, out_, err_) {}

    /// Loads career level `level` and runs `then`; false (with the reason in err) on a failed line.
    bool Start(int level, const std::string& then) {
        if (!runner_.RunText("mode career " + std::to_string(level) + "\nload DesertOutpost\nframes 2\n",
                             "level.scn"))
            return false;
        platform::GameObject* player = platform::GameObject::Find("Player");
        if (!player) return false;
        player->GetComponent<FPSPlayer>()->invulnerable = true;
        return runner_.RunText(then, "then.scn");
    }
    void Frame(bool count) {
        session_.Engine().Frame();
        counting = count;
        window_.Present();
        counting = false;
    }
    void Frames(int n, bool count) {
        for (int i = 0; i < n; ++i) Frame(count);
    }

    static app::SessionOptions Options() {
        app::SessionOptions options;
        options.manualClock = true;
        return options;
    }
    static platform::WindowOptions Window() {
        platform::WindowOptions settings;
        settings.offscreen = true;
        settings.vsync = false;
        return settings;
    }

    std::ostringstream out_, err_;
    app::Session session_;
    platform::GameWindow window_;
    app::ScenarioRunner runner_;
};

TEST_F(SteadyWindowedFrame, DrawsAndShowsWithoutAllocating) {
    if (!window_.Ready()) GTEST_SKIP() << "no offscreen window: " << window_.Error();
    // The player holds the trigger, so muzzle flashes come and go in the view.
    ASSERT_TRUE(Start(4, "press Fire\n")) << err_.str();
    // Meshes reach the card and storage grows to the level's size.
    Frames(120, false);
    allocations = 0;
    Frames(300, true);
    EXPECT_EQ(allocations.load(), 0) << "allocations over 300 frames drawn and shown";
    EXPECT_GT(window_.GetRenderer()->Stats().instances, 0);
}

// Rounds striking the sand (dust and marks) and a grenade going off (fire, smoke and debris)
// while the frame is counted: the sprites' storage is kept like the rest.
TEST_F(SteadyWindowedFrame, EffectsInFlightDrawWithoutAllocating) {
    if (!window_.Ready()) GTEST_SKIP() << "no offscreen window: " << window_.Error();
    // Eyes on the sand a few metres ahead, the trigger held, a grenade out there.
    ASSERT_TRUE(Start(0, "axis \"Mouse Y\" -1\nframes 8\naxis \"Mouse Y\" 0\npress Fire\n"
                         "click /UiCanvas/Gameplay/GrenadeBtn\nframes 1\n"))
        << err_.str();
    // The first grenade goes off and its smoke clears; the pictures and the storage come in.
    Frames(300, false);
    ASSERT_TRUE(runner_.RunText("click /UiCanvas/Gameplay/GrenadeBtn\n", "grenade.scn")) << err_.str();
    allocations = 0;
    Frames(300, true);
    EXPECT_EQ(allocations.load(), 0) << "allocations over 300 frames of gunfire and a grenade drawn";
    EXPECT_GT(window_.GetRenderer()->Stats().instances, 0);
}

}  // namespace

namespace {

// The interface's queue is walked every frame: idle it costs nothing, and once its lists have
// grown a tap a frame takes no new storage either.
TEST(SteadyFrame, TheInterfaceQueueTakesNoStorageIdleOrTappedEachFrame) {
    platform::Engine engine;
    engine.scenes.CreateEmptyScene("Menu");
    // A press with no bindings: what the queue costs, not what a handler does.
    platform::Button* button = platform::GameObject::Create("Tap")->AddComponent<platform::Button>();
    platform::UiEvents& events = engine.Get<platform::UiEvents>();
    for (int i = 0; i < 4; ++i) events.Click(*button);
    engine.Frames(2);
    allocations = 0;
    counting = true;
    engine.Frames(100);
    for (int i = 0; i < 100; ++i) {
        events.Click(*button);
        engine.Frame();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << "allocations over 200 frames, half of them with a tap";
}

}  // namespace

#pragma once

// The window module: the game's window and its OpenGL context, the events that come to it turned
// into input and touches (input_mapper.h), and the speaker that plays the mix (speaker.h). It owns
// the device side of a run and is the only module that talks to the device. It holds no game rule,
// runs no handler between frames (a touch goes on the interface queue, the drawing runs at the
// Render stage) and no header of it shows SDL.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/window/input_mapper.h"

namespace platform {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Soldier";
    /// Draws into a window nobody sees (no display needed): screenshots and tests.
    bool offscreen = false;
    bool vsync = true;
};

/// The game's window: an OpenGL 3.3 context the renderer draws into, and the events that come
/// to it, handed to the input mapper. Resizable; F11 switches full screen; losing the focus
/// pauses the application (its pause hook) and getting it back resumes it.
class GameWindow {
public:
    GameWindow(Engine& engine, const WindowOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// False when the window or its context could not be made, with the reason in Error(). A
    /// window not asked to be offscreen is never made where it cannot be seen: without a display
    /// it is not Ready() and Error() says so.
    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }

    /// Handles everything that arrived since the last call. False once the player closed the
    /// window.
    bool PumpEvents();
    /// Draws the frame the engine has reached and shows it.
    void Present();
    /// From now on every frame is drawn and shown at its Render stage, the last of the frame,
    /// as a played window runs: a picture is always of a finished frame, and no frame means
    /// nothing new to draw. Scenario screenshots and the tests that look at pictures draw on
    /// demand instead and leave this off.
    void PresentEachFrame();

    /// What a click of the left mouse button at `at` (pixels from the top-left) does, exactly as
    /// when it comes from the window: an advert on screen takes it first, then the interface
    /// drawn last, then play.
    void Click(Vec2 at);

    /// What a key going down or up does, exactly as when it comes from the window: Escape lets
    /// the mouse go, and the key reaches the input mapper with the interface as drawn.
    void Key(platform::Key key, bool down);

    /// Draws the frame the engine has reached and reads it back: RGBA rows from the top,
    /// Width() x Height().
    void Capture(std::vector<std::uint8_t>& rgba);
    /// Draws the frame the engine has reached and writes it as a PNG.
    bool Screenshot(const std::filesystem::path& file, std::string& error);

    int Width() const { return width_; }
    int Height() const { return height_; }
    InputMapper& Input() { return mapper_; }
    Renderer* GetRenderer() { return renderer_.get(); }

    /// Asked after every batch of events: whether play wants the mouse (relative motion, no
    /// pointer). Escape lets the mouse go until the next click in the window on no control (a
    /// click on a control presses it).
    std::function<bool()> wantsPointer;

private:
    void UpdateCapture();
    void MouseButton(int button, bool down, Vec2 at);
    /// Whether an advert on screen takes this touch (closing when it lands on its control).
    bool AdvertTakes(Vec2 at, bool down);

    Engine& engine_;
    InputMapper mapper_;
    std::unique_ptr<Renderer> renderer_;
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    bool ready_ = false;
    /// Drawn where nobody sees, with no screen whose refresh paces the frames.
    bool offscreen_ = false;
    bool released_ = false;
    /// What the Render hook reaches the window through; it goes with the window, and the hook
    /// (which stays with the engine) then draws nothing.
    std::shared_ptr<GameWindow*> self_;
    std::string error_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform

#include "platform/window/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/application.h"

namespace platform {
namespace {

std::optional<Key> KeyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return std::nullopt;
    }
}

/// Keeps every library loaded so far (the graphics driver the context brought in) for the rest
/// of the process. Unloading the driver at every window close gains nothing, and its globals
/// would go with it: the sanitizer build's leak check would then take the blocks they held for
/// leaks of the game's.
void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

/// What is missing when no window can be shown, naming the variables that tell where a display is.
std::string NoDisplay() {
    const bool x11 = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    const bool wayland = std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY");
    if (!x11 && !wayland) return "no display to show it on (DISPLAY and WAYLAND_DISPLAY are unset)";
    std::string named;
    if (x11) named += std::string("DISPLAY=") + std::getenv("DISPLAY");
    if (wayland) named += std::string(x11 ? ", " : "") + "WAYLAND_DISPLAY=" + std::getenv("WAYLAND_DISPLAY");
    return "no display to show it on (cannot reach " + named + ")";
}

}  // namespace

struct GameWindow::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullScreen = false;
    std::vector<std::uint8_t> pixels;

    ~Sdl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

GameWindow::GameWindow(Engine& engine, const WindowOptions& options)
    : engine_(engine), mapper_(engine), sdl_(std::make_unique<Sdl>()) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Fingers are fingers, and the mouse is the mouse: neither pretends to be the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = options.offscreen ? std::string("no video: ") + SDL_GetError() : NoDisplay();
        return;
    }
    // Without a display the video layer falls back on a driver that draws where nobody sees: a
    // window asked to be seen would then play on, invisible, until killed.
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (offscreen_ && !options.offscreen) {
        error_ = NoDisplay();
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl_->window) {
        error_ = std::string("no window: ") + SDL_GetError();
        return;
    }
    sdl_->context = SDL_GL_CreateContext(sdl_->window);
    if (!sdl_->context) {
        error_ = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return;
    }
    KeepLoadedLibraries();
    SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);
    SDL_GL_GetDrawableSize(sdl_->window, &width_, &height_);
    renderer_ = std::make_unique<Renderer>(engine_);
    if (!renderer_->Ready()) {
        error_ = renderer_->Error();
        return;
    }
    ready_ = true;
}

GameWindow::~GameWindow() {
    renderer_.reset();  // its objects belong to the context, which goes with sdl_
}

bool GameWindow::PumpEvents() {
    if (!ready_) return false;
    const UiLayout& layout = renderer_->Layout();
    // Window points to drawable pixels (they differ on high-density screens).
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(sdl_->window, &windowWidth, &windowHeight);
    const float sx = static_cast<float>(width_) / static_cast<float>(std::max(windowWidth, 1));
    const float sy = static_cast<float>(height_) / static_cast<float>(std::max(windowHeight, 1));
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.application.SetPaused(true);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.application.SetPaused(false);
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    SDL_GL_GetDrawableSize(sdl_->window, &width_, &height_);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (event.key.repeat) break;
                const bool down = event.type == SDL_KEYDOWN;
                if (down && event.key.keysym.sym == SDLK_F11) {
                    sdl_->fullScreen = !sdl_->fullScreen;
                    SDL_SetWindowFullscreen(sdl_->window, sdl_->fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    break;
                }
                if (const std::optional<platform::Key> key = KeyOf(event.key.keysym.sym)) Key(*key, down);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                const int button = event.button.button == SDL_BUTTON_LEFT ? 0
                                   : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                                             : 1;
                MouseButton(button, down, {event.button.x * sx, event.button.y * sy});
                break;
            }
            case SDL_MOUSEMOTION:
                mapper_.MouseMove({event.motion.x * sx, event.motion.y * sy},
                                  {static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)},
                                  layout);
                break;
            case SDL_FINGERDOWN:
                if (AdvertTakes({event.tfinger.x * width_, event.tfinger.y * height_}, true)) break;
                mapper_.FingerDown(event.tfinger.fingerId, {event.tfinger.x * width_, event.tfinger.y * height_}, layout);
                break;
            case SDL_FINGERMOTION:
                mapper_.FingerMove(event.tfinger.fingerId, {event.tfinger.x * width_, event.tfinger.y * height_}, layout);
                break;
            case SDL_FINGERUP:
                mapper_.FingerUp(event.tfinger.fingerId, {event.tfinger.x * width_, event.tfinger.y * height_}, layout);
                break;
            default:
                break;
        }
    }
    UpdateCapture();
    mapper_.BeginFrame(static_cast<float>(height_));
    return open;
}

bool GameWindow::AdvertTakes(Vec2 at, bool down) {
    if (!renderer_->AdvertShown()) return false;
    // An advert covers everything: only its close control takes a touch.
    const std::optional<UiRect>& close = renderer_->AdvertClose();
    if (down && close && close->Contains(at)) mapper_.CloseAdvert();
    return true;
}

void GameWindow::MouseButton(int button, bool down, Vec2 at) {
    if (!ready_ || AdvertTakes(at, down)) return;
    if (down && released_ && wantsPointer && wantsPointer()) {
        // A click on the interface presses what it lands on; one on the game's view takes the
        // mouse back for play and does nothing else.
        bool covered = false;
        renderer_->Layout().ButtonAt(at, nullptr, &covered);
        if (!covered) {
            released_ = false;
            UpdateCapture();
            return;
        }
    }
    mapper_.MouseButton(button, down, at, renderer_->Layout());
}

void GameWindow::Key(platform::Key key, bool down) {
    if (!ready_) return;
    // Escape lets play's pointer go; closing a window with it leaves the pointer to play.
    if (down && key == platform::Key::Escape && mapper_.PointerCaptured()) released_ = true;
    // An advert covers every button, for keys as for touches.
    mapper_.Key(key, down, renderer_->AdvertShown() ? nullptr : &renderer_->Layout());
}

void GameWindow::Click(Vec2 at) {
    MouseButton(0, true, at);
    MouseButton(0, false, at);
}

void GameWindow::UpdateCapture() {
    const bool wanted = wantsPointer && wantsPointer();
    if (!wanted) released_ = false;
    const bool capture = wanted && !released_;
    if (capture != mapper_.PointerCaptured()) {
        mapper_.SetPointerCaptured(capture);
        SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
    }
}

void GameWindow::Present() {
    if (!ready_) return;
    renderer_->Draw(width_, height_);
    SDL_GL_SwapWindow(sdl_->window);
    // A swap that shows nothing waits for nothing: without this the software renderer's threads
    // fall ever further behind a loop with no screen to keep its pace, and every frame's copies
    // of the buffers it rewrites wait in memory for them (gigabytes within half a minute).
    if (offscreen_) renderer_->Finish();
}

void GameWindow::PresentEachFrame() {
    if (self_) return;
    self_ = std::make_shared<GameWindow*>(this);
    engine_.AddFrameHook(FrameStage::Render, [window = std::weak_ptr<GameWindow*>(self_)] {
        if (const std::shared_ptr<GameWindow*> alive = window.lock()) (*alive)->Present();
    });
}

void GameWindow::Capture(std::vector<std::uint8_t>& rgba) {
    if (!ready_) {
        rgba.clear();
        return;
    }
    // Drawn again into the back buffer and read from there, so the picture is this frame's.
    renderer_->Draw(width_, height_);
    renderer_->ReadPixels(width_, height_, rgba);
}

bool GameWindow::Screenshot(const std::filesystem::path& file, std::string& error) {
    if (!ready_) {
        error = error_;
        return false;
    }
    Capture(sdl_->pixels);
    return WritePng(file, sdl_->pixels, width_, height_, error);
}

}  // namespace platform

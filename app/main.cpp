// The `soldier` executable: plays the game, runs scenario files headless, prints scene trees.
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/autoplay.h"
#include "app/save_command.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/temp_dir.h"
#include "app/tree.h"
#include "app/windowed.h"
#include "content/scenes.h"
#include "platform/model/art_library.h"
#include "platform/model/texture_library.h"

namespace {

// A raw string, printed exactly as laid out here, so its spacing and line breaks are the output.
// Quotes and brackets need no escape, but a closing bracket directly followed by a double quote
// would end the text early. Nothing ties it to the parser: an option or command added in main must
// be described here by hand.
constexpr const char* kUsage = R"(soldier - a war shooter for touch-screen phones

usage:
  soldier [play] [options]          play the game in a window
  soldier play --headless [options] run without a window: splash into the lobby, then exit
  soldier run SCENARIO... [options] run scenario files headless, each on a fresh store
  soldier shots SCENARIO... --out DIR [--size WxH]
                                    run scenario files in an offscreen window, writing
                                    DIR/NAME.png at each `screenshot NAME`
  soldier run --help                the commands a scenario file may hold
  soldier autoplay GOAL [options]   a tireless player plays headless through the controls a
                                    person uses (clicks on the screens' buttons, the touch
                                    sticks and buttons in a level); exit 0 when it reached
                                    its goal, 1 with the reason when it did not
  soldier tree [SCENE] [options]    print a scene's object tree (name or build index) and
                                    what each button, slider and drop-down calls (a held
                                    control's press and release too), and which windows
                                    block touches
  soldier tree --classes            every behaviour class, with the shipped scenes that
                                    place it (docs/CLASSES_IN_USE.md; scripts/classes-in-use)
  soldier save backup FILE [--data-dir DIR]
                                    copy the save to FILE, one file, whole and consistent
                                    (refused while the game runs: it holds the save)
  soldier save restore FILE [--data-dir DIR]
                                    replace the save with FILE once FILE is known to be a
                                    save of this game; the replaced save is kept beside it
                                    as prefs.db.replaced-<date>-<time>
  soldier --help                    this text

options:
  --data-dir DIR   where the save lives (default: $XDG_DATA_HOME/soldier or
                   ~/.local/share/soldier); for `run`, use that store instead of a fresh one
  --seed N         seed of the game's random source (default 1)
  --clock TIME     the device clock at start, ISO 8601 local time (2026-12-24T09:00:00)
  --size WxH       the window's size in pixels (default 1280x720)
  --offscreen      play in a window nobody sees (for tests; no display needed)
  --art-dir DIR    where the art package's archives are (default: $SOLDIER_ART_DIR, else
                   /usr/share/games/ufoai/base); --no-art draws the game's own shapes
  --texture-dir DIR
                   where the texture package's archive is (default: $SOLDIER_TEXTURE_DIR,
                   else /usr/share/games/ufoai/base); --no-textures paints the world plain
  --record FILE    write the session's inputs to FILE as a scenario that `soldier run`
                   plays again (the session uses a fresh save kept in memory)
  --sound-archive FILE
                   the recorded sounds' archive (default: $SOLDIER_SOUND_ARCHIVE, else
                   /usr/share/games/ufoai/base/0snd.pk3 from Debian's ufoai-sound)

autoplay goals (one of):
  --career N       win the next N career levels from the save, each from the level screen
  --story N        win the next N story missions from the story screen
  --survival KILLS make that many kills in the survival arena
  --sweep          start every career level of every chapter and every story mission on a
                   save with everything open, play each to its end and print a table
autoplay options:
  --ads watch|skip|nofill  how the videos the player accepts go (default watch)
  --skill expert|novice    how well it plays: novice turns slower, reacts a quarter of a
                   second late and its aim wanders (default expert)
  --speed X        simulated seconds per wall second (default: as fast as it can)
  --table FILE     with --sweep, also write the table to FILE as Markdown
  --window         play it in the window, at real speed unless --speed says otherwise
                   (with --offscreen, in a window nobody sees, as fast as it can)
  --data-dir DIR   the save to play on (default: a fresh temporary one); also --seed, --clock
  --sound-archive FILE
                   mix the game's sounds from FILE as it plays, heard by nobody, and print
                   the log (what cannot be played is said there)
)";

// Filled by the loop in main, then read by the one handler that main picks. The defaults make a
// bare `soldier` play the game in a window. An unset dataDir means something different to each
// command: Play and Save fall back to the default folder, Run makes a temporary store per file,
// Shots stays in memory, and Autoplay passes the unset value on.
struct Options {
    std::string command = "play";
    std::vector<std::string> arguments;
    std::optional<std::filesystem::path> dataDir;
    std::uint64_t seed = 1;
    std::optional<platform::DateTime> clock;
    bool headless = false;
    app::WindowedOptions window;
    std::optional<std::filesystem::path> outDir;
    app::AutoplayOptions autoplay;
    // Set by whichever goal option comes first; it refuses a second goal, and lets Autoplay tell a
    // missing goal from the default one in its options.
    bool goalSeen = false;
    bool classes = false;
};

// Returns 2, the exit code for a wrong command line, so a caller can write `return Fail(...)`. The
// handlers here use 1 for a well-formed command that did not succeed.
int Fail(const std::string& message) {
    std::cerr << "soldier: " << message << "\n(see soldier --help)\n";
    return 2;
}

// The store, seed and clock are set up once for both ways of playing. With a window, PlayInWindow
// gets the session options and no Session is made here; options.window is read only on that path.
int Play(const Options& options) {
    const std::filesystem::path dir = options.dataDir.value_or(app::DefaultDataDir());
    app::SessionOptions session;
    session.storeFile = dir / app::kStoreFileName;
    session.seed = options.seed;
    session.clock = options.clock;
    session.echoLog = true;
    if (!options.headless) return app::PlayInWindow(session, options.window);
    app::Session game(session);
    platform::Engine& engine = game.Engine();
    // Headless: run the splash until the lobby is up (the splash waits two seconds).
    for (int frame = 0; frame < 60 * 30 && engine.scenes.ActiveScene().Name() != content::kLobby; ++frame) {
        engine.Frame();
    }
    // The loop also ends when its frames run out, so the scene is asked for once more to tell
    // success from giving up.
    if (engine.scenes.ActiveScene().Name() != content::kLobby) {
        std::cerr << "soldier: the lobby did not open\n";
        return 1;
    }
    std::cout << "In the lobby after " << engine.time.realtimeSinceStartup << " s ("
              << engine.time.frameCount << " frames).\n"
              << "Save: " << engine.prefs->File().string() << "\n";
    return 0;
}

// Plays the files in the order given. A failing scenario is reported and the rest still run; the
// exit code is 0 only when every one passed. With --data-dir each file opens the same store in
// turn, so a later scenario starts from what an earlier one saved there.
int Run(const Options& options) {
    if (options.arguments.empty()) return Fail("run needs at least one scenario file");
    bool allPassed = true;
    for (const std::string& file : options.arguments) {
        // A scenario never touches the player's save by accident: a fresh store each time,
        // unless --data-dir names one (then no temporary folder is made at all).
        std::optional<app::TempDir> temp;
        // temp is declared before the session, and locals are destroyed in reverse order, so the
        // folder outlives the game that keeps its store in it. Each pass of the loop has its own.
        if (!options.dataDir) temp.emplace("soldier-run");
        app::SessionOptions session;
        const std::filesystem::path dir = options.dataDir ? *options.dataDir : temp->Path();
        // Only temp can give an empty path here, since main refuses an empty --data-dir. This ends
        // the whole run at once, unlike a failed scenario.
        if (dir.empty()) return Fail("cannot make a temporary folder for the store");
        session.storeFile = dir / app::kStoreFileName;
        session.seed = options.seed;
        session.clock = options.clock;
        session.manualClock = true;
        app::Session game(session);
        app::ScenarioRunner runner(game, std::cout, std::cerr);
        if (!runner.RunFile(file)) {
            allPassed = false;
            std::cerr << "FAIL " << file << "\n";
        }
    }
    return allPassed ? 0 : 1;
}

// Unlike Run, hands all the files over in one call with one set of session options. The --out
// folder is required, and it is checked here because the parser does not know which command needs
// it.
int Shots(const Options& options) {
    if (options.arguments.empty()) return Fail("shots needs at least one scenario file");
    if (!options.outDir) return Fail("shots needs --out DIR");
    app::SessionOptions session;  // in memory unless --data-dir names a store
    if (options.dataDir) session.storeFile = *options.dataDir / app::kStoreFileName;
    session.seed = options.seed;
    session.clock = options.clock;
    session.manualClock = true;
    return app::Shots(options.arguments, session, options.window, *options.outDir);
}

// Takes Options by non-const reference because it completes options.autoplay in place. The parser
// stores shared options such as --seed, --size and --offscreen outside it, so they are copied
// across here; a new shared option that autoplay should obey needs a line here too.
int Autoplay(Options& options) {
    if (!options.arguments.empty()) return Fail("autoplay takes no arguments, only options");
    if (!options.goalSeen) return Fail("autoplay needs a goal: --career N, --story N, --survival KILLS or --sweep");
    app::AutoplayOptions& autoplay = options.autoplay;
    autoplay.seed = options.seed;
    autoplay.clock = options.clock;
    autoplay.dataDir = options.dataDir;
    // True when standard output is a terminal, false when it is piped or sent to a file.
    autoplay.inPlace = isatty(STDOUT_FILENO) != 0;
    autoplay.offscreen = options.window.offscreen;
    autoplay.width = options.window.width;
    autoplay.height = options.window.height;
    autoplay.soundArchive = options.window.soundArchive;
    return app::RunAutoplay(autoplay, std::cout, std::cerr);
}

// Does not look at the arguments: SaveCommand checks their number and the action, and returns 2
// when they are wrong. The path is built as in Play, so both commands mean the same save when
// given the same --data-dir or none.
int Save(const Options& options) {
    const std::filesystem::path dir = options.dataDir.value_or(app::DefaultDataDir());
    return app::SaveCommand(options.arguments, dir / app::kStoreFileName, std::cout, std::cerr);
}

// With no argument, prints what a new session has loaded at its start; with one, switches to that
// scene first. --classes takes another path, which returns before a Session is made here and gives
// ClassesInUse the options instead.
int Tree(const Options& options) {
    if (options.arguments.size() > 1) return Fail("tree takes at most one scene");
    app::SessionOptions session;  // in memory: printing a tree writes nothing to any save
    session.seed = options.seed;
    session.clock = options.clock;
    session.manualClock = true;
    if (options.classes) {
        if (!options.arguments.empty()) return Fail("tree --classes takes no scene");
        app::PrintClasses(std::cout, app::ClassesInUse(session));
        return 0;
    }
    app::Session game(session);
    platform::SceneManager& scenes = game.Engine().scenes;
    if (!options.arguments.empty()) {
        const std::string& scene = options.arguments[0];
        int index = -1;
        const auto [ptr, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
        // The whole argument must be a number to count as a build index. "3" loads index 3; for
        // "3rd" the parse stops after the first character, so it is looked up as a name, and so is
        // a number too large for an int.
        const bool numeric = ec == std::errc() && ptr == scene.data() + scene.size();
        if (!(numeric ? scenes.LoadScene(index) : scenes.LoadScene(scene))) {
            // Lists every scene as index=name, since either form is accepted.
            std::cerr << "soldier: no scene \"" << scene << "\" in the build list:";
            for (int i = 0; i < scenes.SceneCount(); ++i) std::cerr << " " << i << "=" << scenes.NameOf(i);
            std::cerr << "\n";
            return 1;
        }
        // No frame runs in this command, so the switch that LoadScene asked for is carried out by
        // hand; without this the tree printed would still be that of the starting scene.
        scenes.ApplyPendingSwitch();
    }
    app::PrintLoadedTree(std::cout, scenes);
    return 0;
}

}  // namespace

// Works in two stages: the loop reads every argument into options, then the checks at the end pick
// one handler. Options may therefore stand before or after the command word. A bad argument
// returns 2 at once, before any handler has started.
int main(int argc, char** argv) {
    Options options;
    bool commandSeen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i forward, so the loop does not see the value again as an argument of its own.
        // Call it once per option: a second call would take the next argument too. It gives
        // nothing at the end of the line, and takes whatever follows, even a word that begins with
        // dashes.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        // Acts at once, on the command read so far: `soldier run --help` lists the scenario
        // commands, while `soldier --help run` prints the general usage.
        if (arg == "--help" || arg == "-h") {
            // After `run`, the help a scenario writer needs: the commands a file may hold.
            if (options.command == "run") {
                app::ScenarioRunner::PrintCommands(std::cout);
            } else {
                std::cout << kUsage;
            }
            return 0;
        } else if (arg == "--data-dir") {
            auto v = value();
            if (!v || v->empty()) return Fail("--data-dir needs a folder");
            options.dataDir = *v;
        } else if (arg == "--art-dir") {
            auto v = value();
            if (!v || v->empty()) return Fail("--art-dir needs a folder");
            // Goes straight to the shared library instead of into options, so it is in place
            // before a handler builds its session. When --art-dir and --no-art are both given, the
            // later one wins.
            platform::ArtLibrary::Shared().SetFolder(*v);
        } else if (arg == "--no-art") {
            // An empty folder is how the library is told to use no art, which is why --art-dir
            // refuses an empty value.
            platform::ArtLibrary::Shared().SetFolder("");
        } else if (arg == "--texture-dir") {
            auto v = value();
            if (!v || v->empty()) return Fail("--texture-dir needs a folder");
            platform::TextureLibrary::Shared().SetFolder(*v);
        } else if (arg == "--no-textures") {
            platform::TextureLibrary::Shared().SetFolder("");
        } else if (arg == "--seed") {
            auto v = value();
            std::uint64_t seed = 0;
            if (!v) return Fail("--seed needs a number");
            const auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
            // The parse must succeed and also reach the end of the text. "12abc" stops after 12
            // and is refused; so are "-5", as the type is unsigned, and a number beyond 64 bits.
            if (ec != std::errc() || ptr != v->data() + v->size()) return Fail("--seed needs a whole number, not \"" + *v + "\"");
            options.seed = seed;
        } else if (arg == "--clock") {
            auto v = value();
            if (!v) return Fail("--clock needs a time");
            options.clock = platform::DateTime::Parse(*v);
            if (!options.clock) return Fail("--clock: " + platform::DateTime::ParseError(*v));
        } else if (arg == "--window") {
            // Read by autoplay alone; play opens a window unless --headless is given.
            options.autoplay.window = true;
        } else if (arg == "--classes") {
            options.classes = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--offscreen") {
            options.window.offscreen = true;
        } else if (arg == "--record") {
            auto v = value();
            if (!v || v->empty()) return Fail("--record needs a file");
            options.window.recordFile = *v;
        } else if (arg == "--sound-archive") {
            auto v = value();
            if (!v || v->empty()) return Fail("--sound-archive needs a file");
            options.window.soundArchive = *v;
        } else if (arg == "--out") {
            auto v = value();
            if (!v || v->empty()) return Fail("--out needs a folder");
            options.outDir = *v;
        } else if (arg == "--size") {
            auto v = value();
            int width = 0, height = 0;
            // A missing value and a value without an x both end up as npos, so one message covers
            // them.
            const std::size_t x = v ? v->find('x') : std::string::npos;
            if (x == std::string::npos) return Fail("--size needs WIDTHxHEIGHT, such as 1280x720");
            const auto [p1, e1] = std::from_chars(v->data(), v->data() + x, width);
            const auto [p2, e2] = std::from_chars(v->data() + x + 1, v->data() + v->size(), height);
            // Each half must be used up completely. For "1280x720" the x is at 4, so the first
            // parse must stop there and the second runs from 5 to the end; "1280x720x2" fails
            // because the second stops early. Width and height are stored only after the range
            // check.
            if (e1 != std::errc() || e2 != std::errc() || p1 != v->data() + x ||
                p2 != v->data() + v->size() || width < 64 || height < 64 || width > 7680 || height > 4320)
                return Fail("--size needs WIDTHxHEIGHT from 64x64 to 7680x4320, not \"" + *v + "\"");
            options.window.width = width;
            options.window.height = height;
        } else if (arg == "--career" || arg == "--story" || arg == "--survival") {
            auto v = value();
            int n = 0;
            // With no value there is nothing to parse, so a failed result is made up to give ptr
            // and ec something to bind to. The test below checks v first, so the missing value is
            // never dereferenced.
            const auto [ptr, ec] = v ? std::from_chars(v->data(), v->data() + v->size(), n)
                                     : std::from_chars_result{nullptr, std::errc::invalid_argument};
            if (!v || ec != std::errc() || ptr != v->data() + v->size() || n < 1)
                return Fail(arg + " needs a whole number above 0");
            // The four goal options share this flag, so `--career 2 --sweep` is refused, and so is
            // the same goal given twice.
            if (options.goalSeen) return Fail("autoplay takes one goal");
            options.goalSeen = true;
            // One field serves three goals: levels for career, missions for story, kills for
            // survival. --sweep leaves it alone.
            options.autoplay.count = n;
            options.autoplay.goal = arg == "--career"  ? app::AutoplayOptions::Goal::Career
                                    : arg == "--story" ? app::AutoplayOptions::Goal::Story
                                                       : app::AutoplayOptions::Goal::Survival;
        } else if (arg == "--sweep") {
            if (options.goalSeen) return Fail("autoplay takes one goal");
            options.goalSeen = true;
            options.autoplay.goal = app::AutoplayOptions::Goal::Sweep;
        } else if (arg == "--ads") {
            auto v = value();
            if (!v || (*v != "watch" && *v != "skip" && *v != "nofill"))
                return Fail("--ads takes watch, skip or nofill");
            options.autoplay.ads = *v;
        } else if (arg == "--skill") {
            auto v = value();
            if (!v || (*v != "expert" && *v != "novice")) return Fail("--skill takes expert or novice");
            // The check above lets only two words through, so whatever is not novice is expert.
            options.autoplay.skill =
                *v == "novice" ? app::autoplay::Skill::Novice : app::autoplay::Skill::Expert;
        } else if (arg == "--speed") {
            auto v = value();
            double speed = 0.0;
            const auto [ptr, ec] = v ? std::from_chars(v->data(), v->data() + v->size(), speed)
                                     : std::from_chars_result{nullptr, std::errc::invalid_argument};
            // Written as !(speed > 0.0) rather than speed <= 0.0 so that "nan", which from_chars
            // accepts, is refused too: every comparison with it is false.
            if (!v || ec != std::errc() || ptr != v->data() + v->size() || !(speed > 0.0))
                return Fail("--speed needs a number above 0 (simulated seconds per wall second)");
            options.autoplay.speed = speed;
        } else if (arg == "--table") {
            auto v = value();
            if (!v || v->empty()) return Fail("--table needs a file");
            options.autoplay.tableFile = *v;
        } else if (arg.starts_with("--")) {
            // Must stay after all the known options, since it catches whatever else begins with
            // two dashes.
            return Fail("unknown option " + arg);
        } else if (!commandSeen) {
            // The first bare word is the command and later ones are its arguments: in `run a b`, a
            // and b go to Run. Keep this list in step with the dispatch below, because a name
            // accepted here but not handled there would fall through to Play.
            if (arg != "play" && arg != "run" && arg != "tree" && arg != "shots" && arg != "autoplay" &&
                arg != "save")
                return Fail("unknown command " + arg);
            options.command = arg;
            commandSeen = true;
        } else {
            options.arguments.push_back(arg);
        }
    }
    // Checked after the loop because --classes may come before the word `tree`, when the command
    // is not yet known.
    if (options.classes && options.command != "tree") return Fail("--classes belongs to tree");
    if (options.command == "run") return Run(options);
    if (options.command == "tree") return Tree(options);
    if (options.command == "autoplay") return Autoplay(options);
    if (options.goalSeen) return Fail("--career, --story, --survival and --sweep belong to autoplay");
    if (options.command == "shots") return Shots(options);
    if (options.command == "save") return Save(options);
    // Reached only for play, named or by default. Arguments can exist only after a command word,
    // so this catches `soldier play something`.
    if (!options.arguments.empty()) return Fail("play takes no arguments");
    return Play(options);
}

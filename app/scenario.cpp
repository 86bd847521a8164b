/*
 * Plays a text script, one command a line, against a running game session and stops at the first
 * line that fails. The script is split into words and checked as a whole, repeats and worst-case
 * cost included, before its first command runs; then a table maps the first word of a line to its
 * handler. A handler returns an empty string for success, a text starting with "error:" when the
 * line cannot be carried out, and other text when an expectation does not hold; until waits on
 * that difference. Clicks and slides are queued for the next frame, so a following line that is no
 * input first runs the frame that delivers them. A click or slide refused in that frame is
 * reported by a callback that matches the event's sequence number to the noted line.
 */
#include "app/scenario.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/tree.h"
#include "platform/ads/ads.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/touch_input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_events.h"
#include "platform/view/camera.h"
#include "state/control_names.h"
#include "state/level_manegs.h"

namespace app {
namespace {

using platform::Arg;
using platform::Engine;
using platform::GameObject;

// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// "42x" leaves ptr short of the end and gives nothing. A leading plus, a space or a value past the
// range of int gives nothing too. Callers that try ParseNumber next therefore take 3000000000 as a
// float.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// As ParseInt, the text must be used up to its end. from_chars also reads "inf" and "nan", which
// isfinite turns away, so the comparisons and frame counts built on the result need not think of
// them.
std::optional<double> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

/// The longest a single frames, wait or until may run: a simulated day. Anything longer is a
/// slip of the pen (a wait in milliseconds, an exponent too many) that would either run for
/// hours or, past the frame counter's range, run nothing and pass.
constexpr double kMaxWaitSeconds = 24.0 * 60.0 * 60.0;
// The value of kMaxWaitSeconds in words for the error messages (24 * 60 * 60 = 86400); the two
// have to change together.
constexpr const char* kMaxWaitText = "86400 seconds (a simulated day)";

/// The most a whole scenario may run at worst, repeats included: a week of simulated time. Each
/// wait is held to a day, but nested repeats multiply them, and a few lines could run for years.
constexpr double kMaxScenarioSeconds = 7.0 * kMaxWaitSeconds;
/// And at most this many commands, each pass of a repeat counting as one more: repeats of
/// nothing cost no simulated time, but could take days all the same.
constexpr double kMaxScenarioCommands = 10'000'000.0;

/// The frames in `seconds` at `frameDelta`, or nothing when that is past kMaxWaitSeconds.
std::optional<int> FramesIn(double seconds, double frameDelta) {
    // The limit is tested before the cast, as a huge count would not fit an int. A full day at
    // 1/60 s is 5184000 frames, which does.
    if (seconds > kMaxWaitSeconds) return std::nullopt;
    // Rounds to the nearest frame: at 1/60 s, 0.01 s is 0.6 of a frame and gives 1, while 0.005 s
    // is 0.3 and gives 0. Negative seconds are not caught here; the callers refuse them first.
    return static_cast<int>(std::llround(seconds / frameDelta));
}

// For messages only: a quote inside the text is not escaped, so Split could not read the result
// back.
std::string Quote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// The stream's default of six significant digits hides the noise of a float widened to double: a
// stored 0.1f shows as 0.1, not as 0.10000000149. Two values that differ further down can thus
// look alike in a failure message.
std::string FloatText(double value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

// The tolerance is 1e-6 for values up to 1 and grows with the larger one beyond that: near 1000 it
// is 0.001. This lets a float read from the game match the decimal in the script, as 0.1f is about
// 1.5e-9 away from the double 0.1.
bool SameFloat(double a, double b) {
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// Exactly the two lower-case words count; "True" or 1 gives nothing, which callers report as
// misuse or try as another type.
std::optional<bool> ParseFlag(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::string_view FlagText(bool flag) { return flag ? "true" : "false"; }

// Cuts "/A/B" into A and B. The first character is skipped unseen, so the caller must know it is
// the slash. A trailing slash adds an empty last segment, and an empty path gives no segments. The
// results are views into the text behind `path`, which has to outlive them.
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 1;
    while (start <= path.size()) {
        // find gives npos when no slash is left; min turns that into the end of the path, so the
        // last name is cut like the others.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        segments.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return segments;
}

// `*` stands for any characters of one name, none included.
bool NameMatches(std::string_view pattern, std::string_view name) {
    // Compares the part before the first star, then tries the rest of the pattern at each later
    // position, calling itself so that further stars work too. For "Sol*r" against "Soldier" the
    // head is "Sol" and the rest "r", which first matches at position 6.
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == name;
    const std::string_view head = pattern.substr(0, star);
    if (!name.starts_with(head)) return false;
    const std::string_view rest = pattern.substr(star + 1);
    // The bound is inclusive so a star can also swallow the whole remainder: "Soldier*" against
    // "Soldier" compares an empty rest with an empty tail and matches.
    for (std::size_t from = head.size(); from <= name.size(); ++from) {
        if (NameMatches(rest, name.substr(from))) return true;
    }
    return false;
}

// A `**` segment stands for any number of segments, none included.
bool PathMatches(const std::vector<std::string_view>& pattern, std::size_t p,
                 const std::vector<std::string_view>& path, std::size_t q) {
    // p and q are the next segments still to match. Once the pattern is used up, the path must be
    // too, so "/Enemies" does not match "/Enemies/Soldier1".
    if (p == pattern.size()) return q == path.size();
    if (pattern[p] == "**") {
        for (std::size_t skip = q; skip <= path.size(); ++skip) {
            if (PathMatches(pattern, p + 1, path, skip)) return true;
        }
        return false;
    }
    // The bounds test has to come first, because path[q] does not exist once the path has run out.
    return q < path.size() && NameMatches(pattern[p], path[q]) &&
           PathMatches(pattern, p + 1, path, q + 1);
}

// Walks the objects depth first and tests the full path of each from the root, whether it is
// active or not.
int CountMatches(const std::vector<std::unique_ptr<GameObject>>& objects,
                 const std::vector<std::string_view>& pattern) {
    int count = 0;
    for (const auto& object : objects) {
        // Held in a local because the segments are views into it; a temporary would be gone before
        // PathMatches had finished only if they were stored, but a name keeps that from depending
        // on one expression.
        const std::string path = object->Path();
        if (PathMatches(pattern, 0, Segments(path), 0)) ++count;
        count += CountMatches(object->Children(), pattern);
    }
    return count;
}

// Empty when `name` is one of `names`; else the error, with the names a scenario may use.
template <std::size_t N>
std::string UnknownControl(std::string_view command, std::string_view what, std::string_view name,
                           const std::array<std::string_view, N>& names) {
    // A misspelt control would otherwise be set with no reader in the game and the scenario would
    // go on as if it had been pressed, so the name is held against the list and the list goes into
    // the message.
    if (std::find(names.begin(), names.end(), name) != names.end()) return {};
    std::string known;
    for (std::string_view n : names) {
        if (!known.empty()) known += ", ";
        known += n;
    }
    return "error: " + std::string(command) + ": no " + std::string(what) + " " + Quote(name) +
           " is read by the game; the names are " + known;
}

std::string VecText(platform::Vec3 v) {
    return "(" + FloatText(v.x) + ", " + FloatText(v.y) + ", " + FloatText(v.z) + ")";
}

}  // namespace

// Hooks this runner into the session's UI events. The callback runs while a frame delivers a
// queued click or slide and prints the line noted for that event in refusals_. Setting it replaces
// a callback already there, so one session serves one runner at a time.
ScenarioRunner::ScenarioRunner(Session& session, std::ostream& out, std::ostream& err)
    : session_(session), out_(out), err_(err) {
    session_.Engine().Get<platform::UiEvents>().refused = [this](const platform::UiEvent& event) {
        for (const auto& [sequence, line] : refusals_)
            if (sequence == event.sequence) out_ << line << "\n";
    };
}

// The callback captured this runner; left in place, a later refusal would call into a destroyed
// object. The session must still be alive here.
ScenarioRunner::~ScenarioRunner() { session_.Engine().Get<platform::UiEvents>().refused = nullptr; }

// Cuts one line into words. A blank or comment line gives an empty list; a quote left open gives
// nothing at all, which the caller reports. A closing quote ends its word even without a space, so
// `"a"b` is two words, while a quote in the middle of a bare word is an ordinary character.
std::optional<std::vector<ScenarioRunner::Word>> ScenarioRunner::Split(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A # starts a comment outside quotes, even right after a bare word: /A#1 is read as /A. A
        // path holding # or a space therefore needs quotes.
        if (c == '#') break;
        // Whether the word was quoted is kept, since the handlers go by it: "42" is a string and
        // 42 an int, though their texts are the same.
        Word word{"", c == '"'};
        if (word.quoted) {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // Any other backslash stays as it is, so a path or a pattern keeps its own.
                if (d == '\\' && i < line.size()) {
                    // d holds the backslash and line[i] the character after it. Each known escape
                    // steps over that character, so an escaped quote does not close the word. For
                    // a doubled backslash d is already right, and only the second one is skipped.
                    switch (line[i]) {
                        case '"': d = '"'; ++i; break;
                        case '\\': ++i; break;
                        case 'n': d = '\n'; ++i; break;
                        case 't': d = '\t'; ++i; break;
                        default: break;
                    }
                }
                word.text += d;
            }
            if (!closed) return std::nullopt;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#') {
                word.text += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

// The words of Split without their quoted marks, for a caller that needs just the texts; an
// unclosed quote still gives nothing.
std::optional<std::vector<std::string>> ScenarioRunner::Tokenize(std::string_view line) {
    auto words = Split(line);
    if (!words) return std::nullopt;
    std::vector<std::string> texts;
    for (auto& w : *words) texts.push_back(std::move(w.text));
    return texts;
}

bool ScenarioRunner::RunFile(const std::filesystem::path& file) {
    std::error_code ignored;
    // Asked before opening, because on some systems a folder opens as a stream and would then read
    // as an empty file. The error_code overload does not throw; a missing file counts as no folder
    // here and is reported by the open below.
    if (std::filesystem::is_directory(file, ignored)) {
        err_ << file.string() << ": error: a folder, not a scenario file\n";
        return false;
    }
    std::ifstream in(file);
    if (!in) {
        err_ << file.string() << ": error: cannot read the scenario file\n";
        return false;
    }
    std::stringstream text;
    // An empty file sets the fail bit on `text`, but str() still gives an empty string, and
    // RunText then reports that there are no commands.
    text << in.rdbuf();
    return RunText(text.str(), file.string());
}

// Works in three stages: split the text into lines, check repeats and worst-case cost, then run.
// Nothing is played until the first two have passed. Problems go to the error stream with file
// name and line number, and the result is true only when the last line has been carried out.
bool ScenarioRunner::RunText(std::string_view text, std::string_view fileName) {
    // Every line is read before any runs, so a quote left open or a repeat without its end
    // stops the scenario before it has half played.
    std::vector<Line> lines;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Blank and comment lines are counted too, so the numbers in messages match the file.
        ++lineNumber;
        auto words = Split(text.substr(start, end - start));
        if (!words) {
            err_ << fileName << ":" << lineNumber << ": error: a quote is not closed\n";
            return false;
        }
        // Lines without words are dropped here, so the code below can read words[0] of a kept line
        // without asking.
        if (!words->empty()) lines.push_back({lineNumber, std::move(*words)});
        if (end == text.size()) break;
        start = end + 1;
    }
    int depth = 0;
    // The passes of the repeats around the line, and the simulated seconds the scenario would
    // run if every wait and until ran to its end.
    std::vector<double> passesAround{1.0};
    // Doubles, because nested repeats multiply quickly: three of 100000 passes inside each other
    // make 1e15, far past an int.
    double worstSeconds = 0.0;
    double worstCommands = 0.0;
    const double frameDelta = session_.Engine().Config().frameDelta;
    // Adds up what the script costs at worst without running it. For `repeat 3`, `wait 2`, `end`
    // the repeat counts 1 command, 3 is pushed, the wait counts 3 commands and 2 * 3 = 6 seconds,
    // and the end counts 3 before the pop: 7 commands and 6 seconds.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<Word>& words = lines[i].words;
        const std::string& word = words[0].text;
        std::string problem;
        // An end counts once for each pass of its repeat.
        worstCommands += passesAround.back();
        if (worstCommands > kMaxScenarioCommands) {
            problem = "error: by here the scenario could run more than ten million commands (its "
                      "repeats multiplying them), which is the most it may";
        } else if (word == "repeat") {
            // Zero passes are allowed. They push 0, so the lines inside add nothing to either
            // total, and RunLines later jumps over them.
            const auto passes = words.size() == 2 ? ParseInt(words[1].text) : std::nullopt;
            if (!passes || *passes < 0) problem = "error: repeat takes a whole number of passes";
            else if (MatchingEnd(lines, i) == lines.size()) problem = "error: repeat has no end";
            else passesAround.push_back(passesAround.back() * *passes);
            ++depth;
        } else if (word == "end") {
            if (words.size() != 1) problem = "error: end takes nothing";
            else if (depth == 0) problem = "error: end without a repeat";
            else {
                --depth;
                // Pairs with the push at the repeat. As an end at depth 0 is refused above, the
                // 1.0 at the bottom is never popped and back() stays valid.
                passesAround.pop_back();
            }
        } else if (words.size() >= 2 && (word == "frames" || word == "wait" || word == "until")) {
            // A malformed count, or one past a day, is left for the line itself to report.
            std::optional<double> seconds = ParseNumber(words[1].text);
            // Frames are turned into seconds so one total covers all three commands: 120 frames at
            // 1/60 s add 2 seconds. An until counts with its full limit, although it may finish
            // sooner.
            if (seconds && word == "frames") *seconds *= frameDelta;
            if (seconds && *seconds > 0 && *seconds <= kMaxWaitSeconds)
                worstSeconds += *seconds * passesAround.back();
            // A single `wait 86400` is within its own limit, but inside `repeat 8` it comes to
            // 691200 seconds, more than the 604800 allowed, and the scenario is refused at that
            // line.
            if (worstSeconds > kMaxScenarioSeconds)
                problem = "error: by here the scenario could run longer than a week of simulated time "
                          "(604800 seconds, its repeats multiplying the waits), which is the most it may";
        }
        if (!problem.empty()) {
            err_ << fileName << ":" << lines[i].number << ": " << problem << "\n";
            return false;
        }
    }
    if (lines.empty()) {
        err_ << fileName << ": error: no commands (a scenario that runs nothing tests nothing)\n";
        return false;
    }
    if (const auto failure = RunLines(lines, 0, lines.size())) {
        err_ << fileName << ":" << failure->line << ": " << failure->text << "\n";
        return false;
    }
    // A press on the last line takes effect before the run is over, as on any other line.
    Deliver();
    // The number is that of lines holding a command, not of commands carried out: a repeat of 3
    // around one wait counts as 3, for repeat, wait and end.
    out_ << "PASS " << fileName << " (" << lines.size() << " commands)\n";
    return true;
}

// Starts on the repeat itself, which brings the depth to 1, and answers with the end that brings
// it back to 0. For repeat, repeat, end, end from index 0 the depth goes 1, 2, 1, 0 and the answer
// is 3. With no such end it gives lines.size(), which RunText turns into an error.
std::size_t ScenarioRunner::MatchingEnd(const std::vector<Line>& lines, std::size_t repeat) {
    int depth = 0;
    for (std::size_t i = repeat; i < lines.size(); ++i) {
        const std::string& word = lines[i].words[0].text;
        if (word == "repeat") ++depth;
        else if (word == "end" && --depth == 0) return i;
    }
    return lines.size();
}

// Runs the lines from `begin` up to but not including `end`, calling itself for the body of a
// repeat. The first failure is passed up through the levels at once, so neither later passes nor
// later lines run.
std::optional<ScenarioRunner::Failure> ScenarioRunner::RunLines(const std::vector<Line>& lines,
                                                               std::size_t begin,
                                                               std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        const Line& line = lines[i];
        if (line.words[0].text != "repeat") {
            std::string failure = Run(line.words);
            if (!failure.empty()) return Failure{line.number, std::move(failure)};
            continue;
        }
        // RunText has checked the count and that the end is there.
        const int passes = *ParseInt(line.words[1].text);
        // The body lies strictly between the repeat and its end, so neither of the two reaches
        // Run.
        const std::size_t close = MatchingEnd(lines, i);
        for (int pass = 1; pass <= passes; ++pass) {
            auto failure = RunLines(lines, i + 1, close);
            if (!failure) continue;
            // The innermost repeat says which pass failed; the line alone would not.
            if (!failure->passNamed) {
                failure->text += " (pass " + std::to_string(pass) + " of " +
                                 std::to_string(passes) + " of the repeat at line " +
                                 std::to_string(line.number) + ")";
                failure->passNamed = true;
            }
            return failure;
        }
        // Moves to the matching end, and the loop's ++i then steps past it. This also happens with
        // zero passes, which is how such a body is skipped.
        i = close;
    }
    return std::nullopt;
}

// The commands in the order `soldier run --help` lists them. The table of scenario
// commands in docs/SCENARIOS.md follows this one.
const std::vector<ScenarioRunner::Command>& ScenarioRunner::Commands() {
    // Run searches this table by name, and PrintCommands builds the help from it, so a new row is
    // both runnable and documented. Queued::Leave keeps Run from running a delivery frame before
    // the line: input lines can then share one frame, and `click` followed by `frames 1` runs one
    // frame, not two. The null handlers belong to repeat and end, which RunLines works through
    // itself.
    static const std::vector<Command> commands = {
        {"frames", "N", "run N frames of 1/60 s (at most a simulated day, 5184000)",
         &ScenarioRunner::Frames, Queued::Leave},
        {"wait", "SECONDS",
         "run that many real seconds as frames of 1/60 s (at most a simulated day, 86400)",
         &ScenarioRunner::Wait, Queued::Leave},
        {"load", "SCENE", "load a scene by name or build index, at once", &ScenarioRunner::Load},
        {"mode", "career [INDEX]|story [INDEX]|survival",
         "what the level and story screens set before a game scene loads: the mode flags and "
         "the level index (0 if left out; survival always plays 8)",
         &ScenarioRunner::Mode},
        {"call", "TARGET OPERATION [ARG [ARG2]]",
         "run a public operation by name; ARG is an int, a float, a quoted string or a PATH. "
         "Operations by name take at most one argument, so a second one is refused with what "
         "the operation takes",
         &ScenarioRunner::Call},
        {"set", "pref KEY VALUE",
         "write a saved key, typed as expect pref reads it: 42 an int, 0.5 (or 1.0) a float, "
         "\"text\" a string",
         &ScenarioRunner::Set},
        {"clock", "+DURATION", "move the device clock: +24h, +90m, -1h, +2d", &ScenarioRunner::Clock},
        {"click", "PATH",
         "press a button the way a touch does, in the next frame (an inactive or "
         "non-interactable button does nothing); a line after it that is no input runs that "
         "frame first",
         &ScenarioRunner::Click, Queued::Leave},
        {"slide", "PATH VALUE",
         "move a slider to VALUE the way a touch drags it, in the next frame as click does, "
         "so its change bindings run (an inactive or non-interactable slider does nothing)",
         &ScenarioRunner::Slide, Queued::Leave},
        {"press", "NAME",
         "hold a virtual button of the touch layer down; NAME is one the game reads (Fire, "
         "Forward, Jump, ...; a name it does not read is an error that lists them)",
         &ScenarioRunner::Press, Queued::Leave},
        {"release", "NAME", "let a virtual button of the touch layer go",
         &ScenarioRunner::Release, Queued::Leave},
        {"axis", "NAME VALUE",
         "set a virtual axis of the touch layer that the game reads (\"Joystick Move X\", "
         "\"Mouse X\", ...; an unknown one is an error)",
         &ScenarioRunner::Axis, Queued::Leave},
        {"key", "NAME", "a key went down this frame (Escape is the back key)", &ScenarioRunner::Key, Queued::Leave},
        {"ads", "fill|nofill|watch|skip|player|close",
         "how the advert network behaves from now on: adverts filled or not, videos watched to "
         "the end or skipped; player: each advert stays on screen until the player closes it, "
         "and close does that (a video closed after five seconds was watched)",
         &ScenarioRunner::Ads},
        {"expect", "WHAT ...", "an expectation (below); a failed one ends the scenario",
         &ScenarioRunner::Expect},
        {"until", "SECONDS WHAT ...",
         "run frames until that expectation holds (until 60 active /Panels/FailedPanel true); "
         "fails if it has not after SECONDS (at most 86400)",
         &ScenarioRunner::Until},
        {"repeat", "N",
         "run the lines up to the matching end N times; repeats nest, and a failure names its "
         "line and the pass. All the waits, repeats multiplying them, add up to at most a week, "
         "and the commands to ten million",
         nullptr},
        {"end", "", "closes the innermost repeat", nullptr},
        {"print", "PATH|tree|prefs|log",
         "show an object, the scene tree, the save or the log lines written since the last "
         "print log",
         &ScenarioRunner::Print},
        {"screenshot", "NAME",
         "under soldier shots, write the screen as it is now to NAME.png in the --out folder; "
         "a headless run ignores it",
         &ScenarioRunner::Screenshot},
    };
    return commands;
}

// What `expect` and `until` check, by the word after them.
const std::vector<ScenarioRunner::Command>& ScenarioRunner::Expectations() {
    // The same row type as the commands, but Expect uses just the name and handler. The handlers
    // receive the whole line, so w[0] is "expect", w[1] the name here and w[2] its first argument.
    // main-camera and shown-camera share a handler, which tells them apart by w[1].
    static const std::vector<Command> expectations = {
        {"pref", "KEY VALUE|absent",
         "a saved key, compared with its stored type: 42, 0.5, \"text\"; or that it is absent",
         &ScenarioRunner::ExpectPref},
        {"active", "PATH true|false", "whether an object is active in the hierarchy",
         &ScenarioRunner::ExpectActive},
        {"scene", "NAME", "the active scene", &ScenarioRunner::ExpectScene},
        {"scene-index", "N", "the active scene's build index", &ScenarioRunner::ExpectSceneIndex},
        {"timescale", "VALUE", "the time scale", &ScenarioRunner::ExpectTimescale},
        {"log", "\"SUBSTRING\"", "a diagnostic log line since the start", &ScenarioRunner::ExpectLog},
        {"text", "PATH \"TEXT\"", "a label's text", &ScenarioRunner::ExpectText},
        {"enabled", "PATH COMPONENT true|false",
         "whether the component of that type name on the object is enabled",
         &ScenarioRunner::ExpectEnabled},
        {"interactable", "PATH true|false", "a button's or a slider's interactable flag",
         &ScenarioRunner::ExpectInteractable},
        {"exists", "PATH true|false", "whether an object is there, active or not",
         &ScenarioRunner::ExpectExists},
        {"near", "PATH X Y Z TOLERANCE",
         "the object's world position is within TOLERANCE of (X, Y, Z)", &ScenarioRunner::ExpectNear},
        {"near-object", "PATH OTHER TOLERANCE",
         "the two objects' world positions are within TOLERANCE of each other",
         &ScenarioRunner::ExpectNearObject},
        {"main-camera", "PATH",
         "the player's eyes, which aim and hear (the enabled camera on the active object "
         "tagged MainCamera), are the camera at PATH",
         &ScenarioRunner::ExpectCamera},
        {"shown-camera", "PATH",
         "the screen shows the camera at PATH (of the cameras on, the deepest, between equals "
         "the one switched on last)",
         &ScenarioRunner::ExpectCamera},
        {"count", "PATTERN N",
         "N objects, active or not, have a path matching PATTERN: a path where * stands for "
         "any characters of one name and a ** segment for any number of names "
         "(/Enemies/Soldier*, /**/Muzzle)",
         &ScenarioRunner::ExpectCount},
        {"no", "log \"SUBSTRING\"", "no diagnostic log line since the start holds it",
         &ScenarioRunner::ExpectNoLog},
        {"field", "PATH COMPONENT FIELD VALUE",
         "a field the component's class lets be read by name (FPSPlayer hitPoints and "
         "maximumHitPoints, WeaponUnit bulletsLeft, ammo and haveWeapon, SightControl "
         "zoomed): true, 42, 0.5, \"text\"",
         &ScenarioRunner::ExpectField},
    };
    return expectations;
}

// Lays both tables out in two columns: the usage text on the left, the help wrapped on the right.
void ScenarioRunner::PrintCommands(std::ostream& out) {
    const auto usage = [](std::string_view prefix, const Command& c) {
        std::string text = std::string(prefix) + std::string(c.name);
        if (!c.arguments.empty()) text += " " + std::string(c.arguments);
        return text;
    };
    // The widest usage text of both tables sets the left column, so the two lists line up with
    // each other. It also keeps the padding in `row` from going below two spaces.
    std::size_t width = 0;
    for (const Command& c : Commands()) width = std::max(width, usage("", c).size());
    for (const Command& c : Expectations()) width = std::max(width, usage("expect ", c).size());
    // Help wrapped at 100 columns, continued under itself, so a terminal shows a table.
    const auto row = [&](const std::string& left, std::string_view help) {
        // Two spaces before the usage text, the column itself and two after it: the column in
        // which the help starts and in which wrapped lines go on.
        const std::size_t indent = width + 4;
        out << "  " << left << std::string(width + 2 - left.size(), ' ');
        std::size_t column = indent;
        while (!help.empty()) {
            const std::size_t space = help.find(' ');
            const std::string_view word = help.substr(0, space);
            // The 1 is the space before the word. The test on `column` lets the first word of a
            // row stand even if it is too long, which would otherwise leave an empty line before
            // it.
            if (column > indent && column + 1 + word.size() > 100) {
                out << "\n" << std::string(indent, ' ');
                column = indent;
            } else if (column > indent) {
                out << ' ';
                ++column;
            }
            out << word;
            column += word.size();
            // When no space is left, the word just written was the last, and an empty view ends
            // the loop.
            help = space == std::string_view::npos ? std::string_view() : help.substr(space + 1);
        }
        out << "\n";
    };
    out << "scenario commands, one a line (# starts a comment):\n";
    for (const Command& c : Commands()) row(usage("", c), c.help);
    out << "\nexpectations, after expect or after until SECONDS:\n";
    for (const Command& c : Expectations()) row(usage("expect ", c), c.help);
    out << "\nPATH is an object path from the scene root (/LobbyCanvas/Panels/StoryPanel); TARGET is\n"
           "a PATH or @Type, the first object carrying a component of that type. Quoted texts\n"
           "keep spaces and # and take the escapes \\\" \\\\ \\n \\t. An unknown command, path or\n"
           "control name is an error naming its line; a file without a command fails too.\n";
}

// Finds the handler for one line and returns its result, empty for success. A word that is not in
// the table is an error, so a misspelt command cannot pass unnoticed.
std::string ScenarioRunner::Run(const std::vector<Word>& w) {
    for (const Command& c : Commands()) {
        if (c.name != w[0].text) continue;
        // Stops a row without a handler before the call below, as calling through a null member
        // pointer is undefined.
        if (!c.handler) return "error: end without a repeat";
        // Has to come before the handler: an expect after a click should see the game as the click
        // left it.
        if (c.queued == Queued::DeliverFirst) Deliver();
        return (this->*c.handler)(w);
    }
    return "error: unknown command " + Quote(w[0].text);
}

void ScenarioRunner::Deliver() {
    // With nothing queued no frame runs, so lines that merely look at the game do not move its
    // time on. When one does run it is a full frame of the game, not just the delivery of the
    // events.
    if (session_.Engine().Get<platform::UiEvents>().Pending()) session_.Engine().Frame();
}

// Finds the component a click or slide is aimed at and puts it in `found`, which is meaningful
// only when the returned error is empty. It works without running a frame where it can, so that
// several input lines land in the same one.
template <typename T>
std::string ScenarioRunner::QueuedTarget(const std::string& path, std::string_view what, T*& found) {
    platform::UiEvents& events = session_.Engine().Get<platform::UiEvents>();
    // Every earlier line's events are delivered by now: their refusal lines are said.
    if (!events.Pending()) refusals_.clear();
    GameObject* object = FindByPath(session_.Engine().scenes, path);
    // An earlier queued click may be what brings the object or its component into being. So before
    // calling the target missing, the waiting events are delivered and the path is looked up
    // afresh, the first pointer being out of date after a frame.
    if ((!object || !object->GetComponent<T>()) && events.Pending()) {
        Deliver();
        // The frame has already printed the refusals of these events, so their lines are no longer
        // needed.
        refusals_.clear();
        object = FindByPath(session_.Engine().scenes, path);
    }
    if (!object) return "error: no object at " + path;
    found = object->GetComponent<T>();
    if (!found) return "error: " + path + " has no " + std::string(what);
    return {};
}

std::string ScenarioRunner::Frames(const std::vector<Word>& w) {
    const auto n = w.size() == 2 ? ParseInt(w[1].text) : std::nullopt;
    if (!n || *n < 0) return "error: frames takes a whole number of frames";
    // Has a value here, since the limit is not greater than itself; at 1/60 s it is 5184000
    // frames.
    const auto most = FramesIn(kMaxWaitSeconds, session_.Engine().Config().frameDelta);
    if (*n > *most) {
        return "error: frames runs at most " + std::to_string(*most) + " frames, " + kMaxWaitText;
    }
    session_.Engine().Frames(*n);
    return {};
}

std::string ScenarioRunner::Wait(const std::vector<Word>& w) {
    Engine& engine = session_.Engine();
    const auto seconds = w.size() == 2 ? ParseNumber(w[1].text) : std::nullopt;
    if (!seconds || *seconds < 0) return "error: wait takes a number of seconds";
    // The wait is rounded to whole frames: 0.5 s at 1/60 s is 30 frames, and less than half a
    // frame, about 0.008 s, runs none.
    const auto frames = FramesIn(*seconds, engine.Config().frameDelta);
    if (!frames) return std::string("error: wait runs at most ") + kMaxWaitText;
    engine.Frames(*frames);
    return {};
}

std::string ScenarioRunner::Load(const std::vector<Word>& w) {
    Engine& engine = session_.Engine();
    if (w.size() != 2) return "error: load takes a scene name or build index";
    // Quotes decide for a name that looks like a number: 3 is build index 3, "3" the scene called
    // 3. A bare word that is no int is taken as a name.
    const auto index = w[1].quoted ? std::nullopt : ParseInt(w[1].text);
    const bool taken = index ? engine.scenes.LoadScene(*index) : engine.scenes.LoadScene(w[1].text);
    if (!taken) return "error: no scene " + Quote(w[1].text) + " in the build list";
    // LoadScene leaves the switch pending; applying it here means the next line already finds the
    // new scene's objects, without a frame between.
    engine.scenes.ApplyPendingSwitch();
    return {};
}

// Accepts an index for career and story only, and refuses one that is not an int. A mode without
// an index plays index 0, except survival.
std::string ScenarioRunner::Mode(const std::vector<Word>& w) {
    const auto argc = w.size() - 1;
    // What the level and story screens hand a game scene: the mode flags and the index.
    const auto index = argc == 2 ? ParseInt(w[2].text) : std::nullopt;
    // With no argument this falls back to the word "mode" itself, which is no known mode, so the
    // check below reports the misuse and w[1] is not read past the end.
    const std::string& mode = argc >= 1 ? w[1].text : w[0].text;
    const bool known = mode == "career" || mode == "story" || mode == "survival";
    if (!known || (argc == 2 && (!index || mode == "survival")) || argc > 2) {
        return "error: mode takes career or story with an optional level index, or survival";
    }
    // Survival sets both flags: career gives false and false, story true and false, survival true
    // and true. Flags and index are written on each use, so nothing of an earlier mode line
    // lingers.
    LevelManegs::StoryMode = mode != "career";
    LevelManegs::SurvivalMode = mode == "survival";
    // The arena always plays index 8.
    LevelManegs::Levelindex = mode == "survival" ? 8 : index.value_or(0);
    return {};
}

std::string ScenarioRunner::Clock(const std::vector<Word>& w) {
    const auto span = w.size() == 2 ? platform::ParseDuration(w[1].text) : std::nullopt;
    if (!span) return "error: clock takes a duration such as +24h, +90m, -1h or +2d";
    // Only a ManualClock can be moved. A session running on another kind of clock gets an error,
    // as a scenario that went on with the time unmoved would test something else.
    auto* manual = dynamic_cast<platform::ManualClock*>(session_.Engine().clock.get());
    if (!manual) return "error: the device clock of this run cannot be moved";
    manual->Advance(*span);
    return {};
}

// Changes the state of the touch layer and runs no frame. The button stays down until a release
// line, and without frames or a wait between the two no frame runs while it is held.
std::string ScenarioRunner::Press(const std::vector<Word>& w) {
    if (w.size() != 2) return "error: press takes the name of a virtual button";
    if (std::string e = UnknownControl("press", "virtual button", w[1].text,
                                       control_names::TouchButtons);
        !e.empty())
        return e;
    session_.Engine().Get<platform::TouchInput>().SetButtonDown(w[1].text);
    return {};
}

// Takes the same names as press. It does not ask whether the button was down.
std::string ScenarioRunner::Release(const std::vector<Word>& w) {
    if (w.size() != 2) return "error: release takes the name of a virtual button";
    if (std::string e = UnknownControl("release", "virtual button", w[1].text,
                                       control_names::TouchButtons);
        !e.empty())
        return e;
    session_.Engine().Get<platform::TouchInput>().SetButtonUp(w[1].text);
    return {};
}

// A name with spaces such as "Joystick Move X" must be quoted, or the word count is off and the
// line is refused as misuse. The number is passed on as a float with no range check here.
std::string ScenarioRunner::Axis(const std::vector<Word>& w) {
    const auto value = w.size() == 3 ? ParseNumber(w[2].text) : std::nullopt;
    if (!value) return "error: axis takes a virtual axis name and a number";
    if (std::string e = UnknownControl("axis", "virtual axis", w[1].text, control_names::TouchAxes);
        !e.empty())
        return e;
    session_.Engine().Get<platform::TouchInput>().SetAxis(w[1].text, static_cast<float>(*value));
    return {};
}

// Queues the tap and runs no frame, so a key can share the next frame with clicks and buttons from
// neighbouring lines.
std::string ScenarioRunner::Key(const std::vector<Word>& w) {
    const auto key = w.size() == 2 ? platform::KeyFromName(w[1].text) : std::nullopt;
    if (!key) return "error: key takes a key name such as Escape";
    session_.Engine().Get<platform::Input>().QueueKeyTap(*key);
    return {};
}

std::string ScenarioRunner::Ads(const std::vector<Word>& w) {
    constexpr const char* kUsage = "error: ads takes fill, nofill, watch, skip, player or close";
    if (w.size() != 2) return kUsage;
    platform::AdNetwork& network = session_.Engine().Get<platform::AdNetwork>();
    // Only close depends on what is happening on screen, so it is checked here: with no advert, or
    // one not closable yet, the line fails with the reason.
    if (w[1].text == "close") {
        // A refused close says why, so the script knows whether to wait or to show one first.
        const std::optional<platform::AdNetwork::Showing> showing = network.OnScreen();
        if (!showing) return "error: ads close: no advert is on screen";
        if (!showing->closable) {
            return "error: ads close: the advert " + Quote(showing->placementId) +
                   " cannot be closed yet: on screen " + FloatText(showing->seconds) +
                   " s of the " + FloatText(network.Settings().interstitialSeconds) +
                   " s before its close control shows";
        }
    }
    // A close that got past the checks goes the same way as the mode words; a word the network
    // does not take comes back false and gives the usage text.
    if (!network.ApplyCommand(w[1].text)) return kUsage;
    return {};
}

// Repeats an expectation after each frame until it holds or the time is up. It goes through
// Expect, so whatever can be expected can also be waited for.
std::string ScenarioRunner::Until(const std::vector<Word>& w) {
    Engine& engine = session_.Engine();
    // "until SECONDS <expectation>": run frames until the expectation holds, so a scenario
    // waits for what the game does rather than for a guessed moment.
    const auto seconds = w.size() >= 3 ? ParseNumber(w[1].text) : std::nullopt;
    if (!seconds || *seconds < 0) return "error: until takes seconds and an expectation";
    const auto frames = FramesIn(*seconds, engine.Config().frameDelta);
    if (!frames) return std::string("error: until waits at most ") + kMaxWaitText;
    // Rewrites the line as an expect line so the handlers find their words in the usual places:
    // `until 60 active /P true` drops "until", then has "60" replaced, and becomes `expect active
    // /P true`.
    std::vector<Word> expectation(w.begin() + 1, w.end());
    expectation[0].text = "expect";
    // Checked once before a frame runs, so an expectation that already holds costs no time, and
    // `until 0` asks just this once.
    std::string failure = Expect(expectation);
    int ran = 0;
    for (; ran < *frames && !failure.empty(); ++ran) {
        // An error ends the wait at once rather than being retried. So `until 5 active /Boss true`
        // fails straight away if /Boss is not there yet, while `until 5 exists /Boss true` waits
        // for it, as a missing object is no error to exists.
        if (failure.rfind("error:", 0) == 0) return failure;
        engine.Frame();
        failure = Expect(expectation);
    }
    // The check after the last frame may itself have ended in an error, which is passed on without
    // the time added.
    if (failure.empty() || failure.rfind("error:", 0) == 0) return failure;
    // The time the frames really ran, which a short wait rounds to whole frames.
    return failure + " after " + FloatText(ran * engine.Config().frameDelta) + " s";
}

std::string ScenarioRunner::Click(const std::vector<Word>& w) {
    if (w.size() != 2) return "error: click takes the path of a button";
    platform::Button* button = nullptr;
    if (std::string e = QueuedTarget(w[1].text, "button", button); !e.empty()) return e;
    // The same path a touch takes: queued, and refused at delivery by an inactive or disabled
    // button, which the run notes and goes on.
    const std::uint64_t sequence = session_.Engine().Get<platform::UiEvents>().Click(*button);
    // The message is made now, while the path is at hand, but printed only if the callback set in
    // the constructor is called with this sequence number. A refusal is a note in the output, not
    // a failure of the line.
    refusals_.emplace_back(sequence, "click " + w[1].text + ": the button is not pressable now");
    return {};
}

// Turns the words after the operation into typed arguments, finds the component that has the
// operation, and calls it by name.
std::string ScenarioRunner::Call(const std::vector<Word>& w) {
    if (w.size() < 3 || w.size() > 5) return "error: call takes TARGET OPERATION [ARG [ARG2]]";
    platform::SceneManager& scenes = session_.Engine().scenes;
    const std::string& target = w[1].text;
    const std::string& operation = w[2].text;

    std::vector<Arg> args;
    for (std::size_t i = 3; i < w.size(); ++i) {
        const Word& a = w[i];
        // The order of the tests gives the type: "5" is a string, 5 an int, 5.0 a float and /A/B
        // an object. Quotes come first so that a text which looks like a number or a path stays
        // text.
        if (a.quoted) {
            args.emplace_back(a.text);
        } else if (auto n = ParseInt(a.text)) {
            args.emplace_back(*n);
        } else if (auto f = ParseNumber(a.text)) {
            args.emplace_back(static_cast<float>(*f));
        } else if (a.text.starts_with("/")) {
            GameObject* object = FindByPath(scenes, a.text);
            if (!object) return "error: no object at " + a.text;
            args.emplace_back(platform::Handle<GameObject>(object));
        } else {
            return "error: argument " + Quote(a.text) +
                   " is not an int, a float, a quoted string or a path";
        }
    }

    platform::Behaviour* receiver = nullptr;
    if (target.starts_with("@")) {
        const std::string_view type = std::string_view(target).substr(1);
        // Searches depth first, an object before its children, so the first match is the uppermost
        // along its branch. The lambda is handed to itself because it has no name to call inside
        // its own body.
        const auto search = [&](const auto& roots, auto& self) -> platform::Behaviour* {
            for (const auto& object : roots) {
                if (platform::Behaviour* b = object->GetComponent(type)) return b;
                if (platform::Behaviour* b = self(object->Children(), self)) return b;
            }
            return nullptr;
        };
        // The active scene is searched before the persistent one, so a component there wins over
        // one of the same type that outlives scene loads.
        receiver = search(scenes.ActiveScene().Roots(), search);
        if (!receiver) receiver = search(scenes.PersistentScene().Roots(), search);
        if (!receiver) return "error: no object carries a " + std::string(type);
        // Only the first component found is asked; the search does not go on to another object
        // that might have the operation.
        if (!receiver->Operations().Find(operation)) {
            return "error: " + std::string(type) + " has no operation " + Quote(operation);
        }
    } else {
        GameObject* object = FindByPath(scenes, target);
        if (!object) return "error: no object at " + target;
        // With a path the components are tried in their order on the object, and the first that
        // has the operation receives the call.
        for (const auto& component : object->Components()) {
            if (component->Operations().Find(operation)) {
                receiver = component.get();
                break;
            }
        }
        if (!receiver) return "error: nothing on " + target + " has an operation " + Quote(operation);
    }
    // Checked only once the receiver is known, so that the message can say what the operation does
    // take.
    if (args.size() == 2) {
        // The operation table holds members of no argument or one; none takes two.
        const platform::ArgKind takes = receiver->Operations().Find(operation)->argKind;
        return "error: " + operation + " takes " +
               (takes == platform::ArgKind::None ? std::string("no argument")
                                                 : "one " + std::string(platform::ArgKindName(takes))) +
               ", not two (operations by name take at most one)";
    }
    // Without an argument a default Arg is passed; its kind is also what the failure message
    // names.
    const Arg arg = args.empty() ? Arg{} : args[0];
    const platform::CallStatus status = receiver->CallOperation(operation, arg);
    if (status != platform::CallStatus::Ok) {
        return "error: call " + operation + " failed (see the log: argument " +
               std::string(platform::ArgKindName(platform::KindOf(arg))) + ")";
    }
    return {};
}

// Passes an expect line to the handler named by its second word; until comes through here as well.
// The length check is what lets handlers such as ExpectScene and ExpectLog read w[2] without one
// of their own.
std::string ScenarioRunner::Expect(const std::vector<Word>& w) {
    if (w.size() < 3) return "error: expect needs what to check and the expected value";
    for (const Command& c : Expectations()) {
        if (c.name == w[1].text) return (this->*c.handler)(w);
    }
    return "error: unknown expectation " + Quote(w[1].text);
}

std::string ScenarioRunner::ExpectPref(const std::vector<Word>& w) {
    if (w.size() != 4) return "error: expect pref KEY VALUE|absent";
    const std::string& key = w[2].text;
    const Word& value = w[3];
    platform::PrefsStore& prefs = *session_.Engine().prefs;
    std::string stored = "absent";
    std::optional<platform::PrefsStore::Type> type;
    // Collects the stored type along with a printable value. If the key is missing, `type` stays
    // empty, and as an empty optional equals no type, the comparisons below fail without reading
    // the key.
    for (const auto& entry : prefs.Entries()) {
        if (entry.key != key) continue;
        type = entry.type;
        switch (entry.type) {
            case platform::PrefsStore::Type::Int: stored = std::to_string(entry.intValue); break;
            case platform::PrefsStore::Type::Float: stored = FloatText(entry.floatValue) + " (float)"; break;
            case platform::PrefsStore::Type::String: stored = Quote(entry.stringValue); break;
        }
    }
    const std::string expected = "pref " + Quote(key) + " ";
    // Bare absent asks that the key be missing; "absent" in quotes is compared as a stored string.
    if (!value.quoted && value.text == "absent") {
        return type ? "expected " + expected + "absent, got " + stored : "";
    }
    if (value.quoted) {
        const bool ok = type == platform::PrefsStore::Type::String &&
                        prefs.GetString(key) == value.text;
        return ok ? "" : "expected " + expected + Quote(value.text) + ", got " + stored;
    }
    // The type has to match as well as the value: 1 does not match a stored float 1, which must be
    // written 1.0. ParseInt turns 1.0 down at the point, so it goes on to the float test.
    if (auto i = ParseInt(value.text)) {
        const bool ok = type == platform::PrefsStore::Type::Int && prefs.GetInt(key) == *i;
        return ok ? "" : "expected " + expected + value.text + ", got " + stored;
    }
    if (auto f = ParseNumber(value.text)) {
        const bool ok = type == platform::PrefsStore::Type::Float &&
                        SameFloat(prefs.GetFloat(key), *f);
        return ok ? "" : "expected " + expected + value.text + " (float), got " + stored;
    }
    return "error: expected value " + Quote(value.text) +
           " is not an int, a float, a quoted string or absent";
}

std::string ScenarioRunner::ExpectActive(const std::vector<Word>& w) {
    if (w.size() != 4 || (w[3].text != "true" && w[3].text != "false")) {
        return "error: expect active PATH true|false";
    }
    GameObject* object = FindByPath(session_.Engine().scenes, w[2].text);
    if (!object) return "error: no object at " + w[2].text;
    const bool expected = w[3].text == "true";
    // Compares the state in the hierarchy, so an object that is on itself still counts as inactive
    // below a parent that is off. The message points this out, as the object's own flag would look
    // right.
    const bool actual = object->ActiveInHierarchy();
    if (expected == actual) return {};
    return "expected active " + w[2].text + " " + w[3].text + ", got " +
           (actual ? "true" : "false") +
           (object->ActiveSelf() && !actual ? " (a parent is inactive)" : "");
}

// Compares the exact name; a name with spaces has to be quoted to arrive as one word.
std::string ScenarioRunner::ExpectScene(const std::vector<Word>& w) {
    const std::string& name = session_.Engine().scenes.ActiveScene().Name();
    return name == w[2].text ? "" : "expected scene " + Quote(w[2].text) + ", got " + Quote(name);
}

std::string ScenarioRunner::ExpectSceneIndex(const std::vector<Word>& w) {
    const auto index = ParseInt(w[2].text);
    if (!index) return "error: expect scene-index takes a whole number";
    const int actual = session_.Engine().scenes.ActiveBuildIndex();
    return actual == *index ? "" : "expected scene-index " + w[2].text + ", got " + std::to_string(actual);
}

std::string ScenarioRunner::ExpectTimescale(const std::vector<Word>& w) {
    const auto value = ParseNumber(w[2].text);
    if (!value) return "error: expect timescale takes a number";
    const double actual = session_.Engine().time.TimeScale();
    // Uses the tolerance of SameFloat, so a scale such as 0.1 matches despite float rounding.
    return SameFloat(actual, *value) ? "" : "expected timescale " + w[2].text + ", got " + FloatText(actual);
}

// Looks at the log from the start of the run and not from the last print log, so an old line also
// satisfies it.
std::string ScenarioRunner::ExpectLog(const std::vector<Word>& w) {
    return session_.Engine().log.Contains(w[2].text) ? "" : "expected log " + Quote(w[2].text) + ", got no such line";
}

std::string ScenarioRunner::ExpectText(const std::vector<Word>& w) {
    if (w.size() != 4) return "error: expect text PATH \"TEXT\"";
    GameObject* object = FindByPath(session_.Engine().scenes, w[2].text);
    if (!object) return "error: no object at " + w[2].text;
    auto* label = object->GetComponent<platform::Text>();
    if (!label) return "error: " + w[2].text + " has no text";
    // The whole text must match, not a part of it. A label of two lines is written with \n inside
    // the quotes.
    return label->text == w[3].text ? "" : "expected text " + w[2].text + " " + Quote(w[3].text) + ", got " + Quote(label->text);
}

std::string ScenarioRunner::ExpectEnabled(const std::vector<Word>& w) {
    const auto expected = w.size() == 5 ? ParseFlag(w[4].text) : std::nullopt;
    if (!expected) return "error: expect enabled PATH COMPONENT true|false";
    GameObject* object = FindByPath(session_.Engine().scenes, w[2].text);
    if (!object) return "error: no object at " + w[2].text;
    // Looked up by the type name in the script, so a component that is not on the object is an
    // error and not the same as a disabled one.
    platform::Behaviour* component = object->GetComponent(w[3].text);
    if (!component) return "error: " + w[2].text + " has no " + w[3].text;
    if (component->Enabled() == *expected) return {};
    return "expected enabled " + w[2].text + " " + w[3].text + " " + w[4].text + ", got " +
           std::string(FlagText(component->Enabled()));
}

std::string ScenarioRunner::ExpectInteractable(const std::vector<Word>& w) {
    const auto expected = w.size() == 4 ? ParseFlag(w[3].text) : std::nullopt;
    if (!expected) return "error: expect interactable PATH true|false";
    GameObject* object = FindByPath(session_.Engine().scenes, w[2].text);
    if (!object) return "error: no object at " + w[2].text;
    bool actual = false;
    // A button goes before a slider if an object has both. This reads the flag alone; whether the
    // object is active is a matter for expect active.
    if (auto* button = object->GetComponent<platform::Button>()) {
        actual = button->interactable;
    } else if (auto* slider = object->GetComponent<platform::Slider>()) {
        actual = slider->interactable;
    } else {
        return "error: " + w[2].text + " has no button or slider";
    }
    if (actual == *expected) return {};
    return "expected interactable " + w[2].text + " " + w[3].text + ", got " +
           std::string(FlagText(actual));
}

// A missing object is an answer here and not an error, which is what makes this check usable with
// until for things that have yet to appear or vanish.
std::string ScenarioRunner::ExpectExists(const std::vector<Word>& w) {
    const auto expected = w.size() == 4 ? ParseFlag(w[3].text) : std::nullopt;
    if (!expected) return "error: expect exists PATH true|false";
    const bool actual = FindByPath(session_.Engine().scenes, w[2].text) != nullptr;
    if (actual == *expected) return {};
    return "expected exists " + w[2].text + " " + w[3].text + ", got " + std::string(FlagText(actual));
}

std::string ScenarioRunner::ExpectNear(const std::vector<Word>& w) {
    std::optional<double> numbers[4];
    // The numbers are read only if the line has exactly seven words. Otherwise they stay empty, so
    // the one test below covers a wrong length as well as a malformed number.
    for (std::size_t i = 0; i < 4 && w.size() == 7; ++i) numbers[i] = ParseNumber(w[3 + i].text);
    if (!numbers[0] || !numbers[1] || !numbers[2] || !numbers[3] || *numbers[3] < 0) {
        return "error: expect near PATH X Y Z TOLERANCE, four numbers";
    }
    GameObject* object = FindByPath(session_.Engine().scenes, w[2].text);
    if (!object) return "error: no object at " + w[2].text;
    const platform::Vec3 at = object->GetTransform().Position();
    const double dx = at.x - *numbers[0], dy = at.y - *numbers[1], dz = at.z - *numbers[2];
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The bound is inclusive: an object at (1, 2, 3) checked against 1 2 0 is 3 away and passes
    // with a tolerance of 3.
    if (distance <= *numbers[3]) return {};
    return "expected near " + w[2].text + " (" + w[3].text + ", " + w[4].text + ", " + w[5].text +
           ") within " + w[6].text + ", got " + VecText(at) + ", " + FloatText(distance) + " away";
}

// Measures between two objects as they stand now, for targets that move and have no fixed
// coordinates to write down. A tolerance of 0 is allowed and asks for the same position.
std::string ScenarioRunner::ExpectNearObject(const std::vector<Word>& w) {
    const auto tolerance = w.size() == 5 ? ParseNumber(w[4].text) : std::nullopt;
    if (!tolerance || *tolerance < 0) return "error: expect near-object PATH OTHER TOLERANCE";
    GameObject* object = FindByPath(session_.Engine().scenes, w[2].text);
    if (!object) return "error: no object at " + w[2].text;
    GameObject* other = FindByPath(session_.Engine().scenes, w[3].text);
    if (!other) return "error: no object at " + w[3].text;
    const platform::Vec3 at = object->GetTransform().Position();
    const platform::Vec3 there = other->GetTransform().Position();
    const double distance = platform::Vec3::Distance(at, there);
    if (distance <= *tolerance) return {};
    return "expected near-object " + w[2].text + " " + w[3].text + " within " + w[4].text +
           ", got " + VecText(at) + " and " + VecText(there) + ", " + FloatText(distance) + " apart";
}

std::string ScenarioRunner::ExpectCamera(const std::vector<Word>& w) {
    const bool shown = w[1].text == "shown-camera";
    if (w.size() != 3) return "error: expect " + w[1].text + " PATH";
    // A mistyped path is reported as an error instead of as the wrong camera, which also makes an
    // until stop at once rather than wait out its time.
    if (!FindByPath(session_.Engine().scenes, w[2].text)) return "error: no object at " + w[2].text;
    const platform::Camera* camera = shown ? platform::Camera::Shown() : platform::Camera::Main();
    const std::string actual = camera ? camera->GetGameObject().Path() : std::string("none");
    // Compared as text, so the path has to be written just as the camera's object reports its own.
    if (actual == w[2].text) return {};
    return "expected " + w[1].text + " " + w[2].text + ", got " + actual;
}

std::string ScenarioRunner::ExpectCount(const std::vector<Word>& w) {
    const auto expected = w.size() == 4 ? ParseInt(w[3].text) : std::nullopt;
    // The leading slash is required because Segments drops the first character without looking at
    // it.
    if (!expected || !w[2].text.starts_with("/")) {
        return "error: expect count PATTERN N, the pattern a path from the root";
    }
    const auto pattern = Segments(w[2].text);
    platform::SceneManager& scenes = session_.Engine().scenes;
    // Both scenes are counted, so an object that survives scene loads is included.
    // `/Enemies/Soldier*` counts /Enemies/Soldier1 but not its child /Enemies/Soldier1/Gun, which
    // has a segment too many.
    const int actual = CountMatches(scenes.ActiveScene().Roots(), pattern) +
                       CountMatches(scenes.PersistentScene().Roots(), pattern);
    if (actual == *expected) return {};
    return "expected count " + w[2].text + " " + w[3].text + ", got " + std::to_string(actual);
}

// Reached through the word "no", so w[2] must be "log" and the text sought is w[3]. It reads the
// lines one by one rather than just asking whether the text occurs, so the message can quote the
// one that does.
std::string ScenarioRunner::ExpectNoLog(const std::vector<Word>& w) {
    if (w.size() != 4 || w[2].text != "log") return "error: expect no log \"SUBSTRING\"";
    for (const auto& line : session_.Engine().log.Lines()) {
        if (line.text.find(w[3].text) != std::string::npos) {
            return "expected no log " + Quote(w[3].text) + ", got " + Quote(line.text);
        }
    }
    return {};
}

std::string ScenarioRunner::ExpectField(const std::vector<Word>& w) {
    if (w.size() != 6) return "error: expect field PATH COMPONENT FIELD VALUE";
    GameObject* object = FindByPath(session_.Engine().scenes, w[2].text);
    if (!object) return "error: no object at " + w[2].text;
    platform::Behaviour* component = object->GetComponent(w[3].text);
    if (!component) return "error: " + w[2].text + " has no " + w[3].text;
    const platform::Field* field = component->Fields().Find(w[4].text);
    if (!field) {
        // The names that can be read go into the message, so a misspelt field can be put right
        // from the output alone.
        std::string names;
        for (const platform::Field& f : component->Fields().All()) {
            names += (names.empty() ? "" : ", ") + f.name;
        }
        return "error: " + w[3].text + " has no field " + Quote(w[4].text) + " to read (" +
               (names.empty() ? std::string("it has none") : "it has " + names) + ")";
    }
    // The value comes back as one of several types. get_if gives null for a type other than the
    // one asked for, so a bool field compared with 1 is reported as a mismatch and not as an
    // error.
    const platform::FieldValue actual = field->read(*component);
    const Word& value = w[5];
    bool same = false;
    if (value.quoted) {
        const auto* text = std::get_if<std::string>(&actual);
        same = text && *text == value.text;
    } else if (const auto flag = ParseFlag(value.text)) {
        const auto* b = std::get_if<bool>(&actual);
        same = b && *b == *flag;
    } else if (const auto number = ParseNumber(value.text)) {
        // 100 matches a float field of 100; an int field wants a whole number.
        if (const auto* i = std::get_if<int>(&actual)) same = ParseInt(value.text) == *i;
        // A float field of 30 matches both 30 and 30.0. An int field of 30 matches only 30, since
        // ParseInt gives nothing for 30.0 and an empty optional equals no int.
        if (const auto* f = std::get_if<float>(&actual)) same = SameFloat(*f, *number);
    } else {
        return "error: expected value " + Quote(value.text) +
               " is not true, false, a number or a quoted string";
    }
    if (same) return {};
    return "expected field " + w[2].text + " " + w[3].text + " " + w[4].text + " " +
           (value.quoted ? Quote(value.text) : value.text) + ", got " +
           platform::FieldValueText(actual);
}

// Picks the stored type by the same rules as ExpectPref, so a value written with set passes an
// expect pref spelt the same way. The order matters: tried as a float first, 42 would be stored as
// one.
std::string ScenarioRunner::Set(const std::vector<Word>& w) {
    if (w.size() != 4 || w[1].text != "pref") return "error: set takes pref KEY VALUE";
    platform::PrefsStore& prefs = *session_.Engine().prefs;
    const std::string& key = w[2].text;
    const Word& value = w[3];
    if (value.quoted) {
        prefs.SetString(key, value.text);
    } else if (const auto i = ParseInt(value.text)) {
        prefs.SetInt(key, *i);
    } else if (const auto f = ParseNumber(value.text)) {
        prefs.SetFloat(key, static_cast<float>(*f));
    } else {
        return "error: value " + Quote(value.text) + " is not an int, a float or a quoted string";
    }
    return {};
}

// Works like Click, with the new value travelling along as a float. The slider keeps its old value
// until a frame delivers the event, and no range check is made here.
std::string ScenarioRunner::Slide(const std::vector<Word>& w) {
    const auto value = w.size() == 3 ? ParseNumber(w[2].text) : std::nullopt;
    if (!value) return "error: slide takes the path of a slider and a number";
    platform::Slider* slider = nullptr;
    if (std::string e = QueuedTarget(w[1].text, "slider", slider); !e.empty()) return e;
    // As with click: a slider a touch cannot move stays where it is, and the run goes on.
    const std::uint64_t sequence =
        session_.Engine().Get<platform::UiEvents>().Slide(*slider, static_cast<float>(*value));
    refusals_.emplace_back(sequence, "slide " + w[1].text + ": the slider is not movable now");
    return {};
}

std::string ScenarioRunner::Screenshot(const std::vector<Word>& w) {
    if (w.size() != 2 || w[1].text.empty()) return "error: screenshot NAME";
    // A name is a file in the shots folder, never a path to somewhere else.
    for (char c : w[1].text) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can have for letters outside ASCII.
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        if (!plain) return "error: a screenshot name uses letters, digits, - and _ only";
    }
    // Without a taker the line passes and does nothing. The name has been checked by then, so a
    // headless run still finds a bad one.
    if (!screenshotTaker) return {};
    return screenshotTaker(w[1].text);
}

// The words tree, log and prefs are taken before paths are looked up; anything else is treated as
// the path of an object.
std::string ScenarioRunner::Print(const std::vector<Word>& w) {
    Engine& engine = session_.Engine();
    if (w.size() != 2) return "error: print PATH|tree|prefs|log";
    const std::string& what = w[1].text;
    if (what == "tree") {
        PrintLoadedTree(out_, engine.scenes);
        return {};
    }
    if (what == "log") {
        // Everything logged since the last "print log", so a long run can be read in steps.
        const auto& lines = engine.log.Lines();
        // printedLogLines_ is how many lines have been shown so far: if 10 were shown and there
        // are now 13, the last three are printed. This counts on the log only growing while the
        // scenario runs.
        for (std::size_t i = printedLogLines_; i < lines.size(); ++i) out_ << lines[i].text << "\n";
        printedLogLines_ = lines.size();
        return {};
    }
    if (what == "prefs") {
        // Writes values as the messages of expect pref do, strings in quotes and floats marked, so
        // the stored type can be seen and not just the number.
        for (const auto& entry : engine.prefs->Entries()) {
            out_ << entry.key << " = ";
            switch (entry.type) {
                case platform::PrefsStore::Type::Int: out_ << entry.intValue; break;
                case platform::PrefsStore::Type::Float: out_ << FloatText(entry.floatValue) << " (float)"; break;
                case platform::PrefsStore::Type::String: out_ << Quote(entry.stringValue); break;
            }
            out_ << "\n";
        }
        return {};
    }
    GameObject* object = FindByPath(engine.scenes, what);
    if (!object) return "error: no object at " + what;
    PrintObject(out_, *object);
    return {};
}

}  // namespace app

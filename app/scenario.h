#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/session.h"

namespace app {

/// Runs scenario files: one command a line, `#` starts a comment; `repeat N` ... `end` runs the
/// lines between N times (and may nest). A scenario starts as the app does (splash loaded, no
/// frame run yet). The first failed expectation or error ends it with "FILE:LINE: ..." on the
/// error stream; a quote left open or a repeat without its end is found before anything runs.
///
/// `click` and `slide` queue their press for the next frame, as a touch does, and a line after
/// them that is no input runs that frame first. Whether the widget takes the press is decided
/// then, as it is for a finger: a press it refuses is noted on the output ("click PATH: the
/// button is not pressable now") and the run goes on.
class ScenarioRunner {
public:
    ScenarioRunner(Session& session, std::ostream& out, std::ostream& err);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    /// True when every command ran and every expectation held.
    bool RunText(std::string_view text, std::string_view fileName);
    bool RunFile(const std::filesystem::path& file);

    /// Splits a line into words; double quotes group words and keep their content (with \",
    /// \\, \n and \t escapes), `#` outside quotes ends the line. Nothing on a quote left open.
    static std::optional<std::vector<std::string>> Tokenize(std::string_view line);

    /// The commands and expectations with their arguments and a line of help each, as
    /// `soldier run --help` shows them.
    static void PrintCommands(std::ostream& out);

    /// What `screenshot NAME` does: writes the picture and returns empty, or says why not.
    /// Unset (a headless run), the command does nothing.
    std::function<std::string(const std::string& name)> screenshotTaker;

private:
    struct Word {
        std::string text;
        bool quoted;
    };
    static std::optional<std::vector<Word>> Split(std::string_view line);

    struct Line {
        int number;
        std::vector<Word> words;
    };
    /// The first failure of a run of lines: its line and text, and whether the pass of the
    /// innermost repeat around it has been named yet.
    struct Failure {
        int line = 0;
        std::string text;
        bool passNamed = false;
    };
    /// Runs lines[begin, end): each command, and each repeat's body (up to its matching end)
    /// as many times as it says.
    std::optional<Failure> RunLines(const std::vector<Line>& lines, std::size_t begin,
                                    std::size_t end);
    /// Where the `end` of the repeat at `repeat` is; lines.size() when it has none.
    static std::size_t MatchingEnd(const std::vector<Line>& lines, std::size_t repeat);

    /// What a line does with the interface events (`click`, `slide`) queued by the lines
    /// before it, which the next frame delivers at its UiEvents stage.
    enum class Queued : std::uint8_t {
        /// Runs that frame first, so the line sees what the presses did, as a player who
        /// tapped and then looked would.
        DeliverFirst,
        /// Leaves them queued: an input line queues beside them for the same frame, and a line
        /// that runs frames delivers them in its first.
        Leave,
    };
    /// A command (or, after `expect`, what it checks): its word, what follows it, the line of
    /// help, and what runs it. Each handler gets the whole line and returns empty when it
    /// passed, otherwise the failure text. `repeat` and `end` have no handler: they shape
    /// which lines run, and RunLines takes them.
    struct Command {
        std::string_view name;
        std::string_view arguments;
        std::string_view help;
        std::string (ScenarioRunner::*handler)(const std::vector<Word>& words);
        Queued queued = Queued::DeliverFirst;
    };
    static const std::vector<Command>& Commands();
    static const std::vector<Command>& Expectations();

    /// Runs one command through the table; a word not in it is an error.
    std::string Run(const std::vector<Word>& words);
    /// Runs the frame that delivers the queued interface events, when there are any.
    void Deliver();
    /// The widget of type T at `path`, or the error. A line may name a widget that the events
    /// queued before it are about to make: one not there yet is looked for again after they
    /// have been delivered.
    template <typename T>
    std::string QueuedTarget(const std::string& path, std::string_view what, T*& found);
    std::string Frames(const std::vector<Word>& words);
    std::string Wait(const std::vector<Word>& words);
    std::string Load(const std::vector<Word>& words);
    std::string Mode(const std::vector<Word>& words);
    std::string Call(const std::vector<Word>& words);
    std::string Clock(const std::vector<Word>& words);
    std::string Click(const std::vector<Word>& words);
    std::string Press(const std::vector<Word>& words);
    std::string Release(const std::vector<Word>& words);
    std::string Axis(const std::vector<Word>& words);
    std::string Key(const std::vector<Word>& words);
    std::string Ads(const std::vector<Word>& words);
    std::string Set(const std::vector<Word>& words);
    std::string Slide(const std::vector<Word>& words);
    std::string Expect(const std::vector<Word>& words);
    std::string Until(const std::vector<Word>& words);
    std::string Print(const std::vector<Word>& words);
    std::string Screenshot(const std::vector<Word>& words);
    std::string ExpectPref(const std::vector<Word>& words);
    std::string ExpectActive(const std::vector<Word>& words);
    std::string ExpectScene(const std::vector<Word>& words);
    std::string ExpectSceneIndex(const std::vector<Word>& words);
    std::string ExpectTimescale(const std::vector<Word>& words);
    std::string ExpectLog(const std::vector<Word>& words);
    std::string ExpectText(const std::vector<Word>& words);
    std::string ExpectEnabled(const std::vector<Word>& words);
    std::string ExpectInteractable(const std::vector<Word>& words);
    std::string ExpectExists(const std::vector<Word>& words);
    std::string ExpectNear(const std::vector<Word>& words);
    std::string ExpectNearObject(const std::vector<Word>& words);
    /// `main-camera` or `shown-camera`, by the word that names it.
    std::string ExpectCamera(const std::vector<Word>& words);
    std::string ExpectCount(const std::vector<Word>& words);
    std::string ExpectNoLog(const std::vector<Word>& words);
    std::string ExpectField(const std::vector<Word>& words);

    Session& session_;
    std::ostream& out_;
    /// The runner's queued events by sequence, with the line to print if their widget refuses.
    std::vector<std::pair<std::uint64_t, std::string>> refusals_;
    /// How many log lines "print log" has shown so far.
    std::size_t printedLogLines_ = 0;
    std::ostream& err_;
};

}  // namespace app

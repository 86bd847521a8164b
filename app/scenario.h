#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"

namespace app {

/// Runs scenario files: one command a line, `#` starts a comment. A scenario starts as the app
/// does (splash loaded, no frame run yet). The first failed expectation or error ends it with
/// "FILE:LINE: ..." on the error stream.
class ScenarioRunner {
public:
    ScenarioRunner(Session& session, std::ostream& out, std::ostream& err);

    /// True when every command ran and every expectation held.
    bool RunText(std::string_view text, std::string_view fileName);
    bool RunFile(const std::filesystem::path& file);

    /// Splits a line into words; double quotes group words and keep their content (with \" and
    /// \\ escapes), `#` outside quotes ends the line. Nothing on a quote left open.
    static std::optional<std::vector<std::string>> Tokenize(std::string_view line);

private:
    struct Word {
        std::string text;
        bool quoted;
    };
    static std::optional<std::vector<Word>> Split(std::string_view line);

    /// Runs one command; an empty result means it passed, otherwise the failure text.
    std::string Run(const std::vector<Word>& words);
    std::string Expect(const std::vector<Word>& words);
    std::string Print(const std::vector<Word>& words);
    std::string Call(const std::vector<Word>& words);

    Session& session_;
    std::ostream& out_;
    /// How many log lines "print log" has shown so far.
    std::size_t printedLogLines_ = 0;
    std::ostream& err_;
};

}  // namespace app

// A scenario file as text, run by the real runner on a fresh game: it passes, or fails with
// "FILE:LINE: ..." on the error stream, and never leaves a transform holding a NaN or an
// infinity. Inputs whose waits, frames, loads and repeats add up to more than a few simulated
// seconds are skipped, so that each run stays short; the runner's own limits (a simulated day a
// wait) are the malformed probe's and the scenario tests' to check.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario.h"
#include "app/session.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr double kBudget = 600.0;  // frames of work, about ten simulated seconds

double Number(const std::vector<std::string>& words, std::size_t at) {
    if (words.size() <= at) return 0.0;
    double value = 0.0;
    const std::string& w = words[at];
    const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (ec != std::errc() || ptr != w.data() + w.size() || !std::isfinite(value)) return 0.0;
    return value;
}

/// What running `text` would cost, in frames; an over-estimate is fine.
double Cost(std::string_view text) {
    std::vector<double> passes{1.0};
    double cost = 0.0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const auto words = app::ScenarioRunner::Tokenize(text.substr(start, end - start));
        start = end + 1;
        if (!words || words->empty()) continue;
        const std::string& word = (*words)[0];
        const double times = passes.back();
        if (word == "repeat") {
            passes.push_back(times * std::max(1.0, Number(*words, 1)));
            cost += times;
        } else if (word == "end") {
            if (passes.size() > 1) passes.pop_back();
        } else if (word == "wait" || word == "until") {
            cost += times * (1.0 + 60.0 * std::fabs(Number(*words, 1)));
        } else if (word == "frames") {
            cost += times * (1.0 + std::fabs(Number(*words, 1)));
        } else if (word == "load" || word == "mode") {
            cost += times * 30.0;
        } else {
            cost += times;
        }
        if (cost > kBudget) return cost;
    }
    return cost;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return -1;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (Cost(text) > kBudget) return -1;

    app::SessionOptions options;
    options.manualClock = true;
    app::Session session(options);
    std::ostringstream out, err;
    app::ScenarioRunner runner(session, out, err);
    const bool passed = runner.RunText(text, "fuzz.scn");
    if (passed) {
        FUZZ_CHECK(out.str().find("PASS fuzz.scn") != std::string::npos, out.str());
        FUZZ_CHECK(err.str().empty(), "a passing run wrote errors: " + err.str());
    } else {
        const std::string e = err.str();
        FUZZ_CHECK(e.rfind("fuzz.scn:", 0) == 0, "a failure not naming its line: " + e);
        FUZZ_CHECK(out.str().find("PASS") == std::string::npos, "a failure that said PASS");
    }
    const std::string bad = fuzz::NonFiniteTransform(session.Engine());
    FUZZ_CHECK(bad.empty(), "a non-finite transform at " + bad);
    return 0;
}

// Times one of the frame workloads (frame_workloads.h) frame by frame, the way another engine's
// harness does, so that both can be set side by side: every frame is 1/60 s of game time and
// one fixed step; the wall-clock interval between the starts of successive frames is taken in
// whole microseconds; frames 101 to 6,000 are kept.
//
//   frame_timing A|B|C [FRAMES]
//
// FRAMES (default 6,000, at least 101) shortens a run for a profiler.
// Prints SETUP_US, then PCTL (percentiles) and RESULT (mean, median, ...) lines, and FINE: the
// same intervals' median and mean in nanoseconds, for frames shorter than a microsecond.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/frame_workloads.h"

namespace {

int kTotalFrames = 6000;
constexpr int kSkip = 100;

long long NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long NowMicros() {
    return NowNanos() / 1000;
}

void ReportFine(std::vector<long long> nanos) {
    long long sum = 0;
    for (long long d : nanos) sum += d;
    std::sort(nanos.begin(), nanos.end());
    const std::size_t n = nanos.size();
    const double median = n % 2 == 0
                              ? static_cast<double>(nanos[n / 2 - 1] + nanos[n / 2]) / 2.0
                              : static_cast<double>(nanos[n / 2]);
    std::printf("FINE median_ns=%.0f mean_ns=%.0f\n", median,
                static_cast<double>(sum) / static_cast<double>(n));
}

void Report(const char* workload, const std::vector<long long>& deltas, double loopSeconds,
            long long frames, long long steps, const std::string& extra) {
    const std::size_t n = deltas.size();
    long long sum = 0;
    for (long long d : deltas) sum += d;
    std::vector<long long> sorted = deltas;
    std::sort(sorted.begin(), sorted.end());
    const double median = n % 2 == 0
                              ? static_cast<double>(sorted[n / 2 - 1] + sorted[n / 2]) / 2.0
                              : static_cast<double>(sorted[n / 2]);
    const auto at = [&](double q) { return sorted[static_cast<std::size_t>(n * q)]; };
    std::printf("PCTL workload=%s p10=%lld p25=%lld p50=%lld p75=%lld p90=%lld\n", workload,
                at(0.10), at(0.25), at(0.50), at(0.75), at(0.90));
    std::printf(
        "RESULT workload=%s samples=%zu mean_us=%.2f median_us=%.1f min_us=%lld p99_us=%lld "
        "max_us=%lld wall_frames1-%d_s=%.3f sim_s=%.1f idle_frames=%lld physics_frames=%lld %s\n",
        workload, n, static_cast<double>(sum) / static_cast<double>(n), median, sorted.front(),
        at(0.99), sorted.back(), kTotalFrames, loopSeconds, kTotalFrames / 60.0, frames, steps,
        extra.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "";
    if (which != "A" && which != "B" && which != "C") {
        std::fprintf(stderr, "usage: frame_timing A|B|C [FRAMES]\n");
        return 2;
    }
    if (argc > 2) kTotalFrames = std::max(kSkip + 1, std::atoi(argv[2]));
    platform::Engine engine(frame_workloads::Config());
    frame_workloads::UseSixtyHertz(engine);
    long long steps = 0;
    engine.AddFrameHook(platform::FrameStage::PhysicsStep, [&steps] { ++steps; });

    const long long setupStart = NowMicros();
    engine.scenes.CreateEmptyScene(which);
    const char* workload = "A_empty";
    std::vector<frame_workloads::Mover*> movers;
    frame_workloads::Fight fight;
    if (which == "B") {
        workload = "B_1000_movers_delayed_calls";
        movers = frame_workloads::BuildMovers();
    } else if (which == "C") {
        workload = "C_25_characters_nav";
        fight = frame_workloads::BuildFight(engine);
    }
    std::printf("SETUP_US %lld\n", NowMicros() - setupStart);

    std::vector<long long> deltas;
    std::vector<long long> nanos;
    deltas.reserve(kTotalFrames);
    nanos.reserve(kTotalFrames);
    long long last = 0;
    long long lastNanos = 0;
    long long first = 0;
    for (int frame = 1;; ++frame) {
        const long long nowNanos = NowNanos();
        const long long now = nowNanos / 1000;
        if (frame == 1) first = now;
        if (frame > kSkip) {
            deltas.push_back(now - last);
            nanos.push_back(nowNanos - lastNanos);
        }
        last = now;
        lastNanos = nowNanos;
        if (frame == kTotalFrames) {
            std::string extra;
            if (which == "B") {
                long long fired = 0;
                for (const auto* m : movers) fired += m->fired;
                extra = "timer_fires=" + std::to_string(fired);
            } else if (which == "C") {
                extra = frame_workloads::Summary(fight);
            }
            Report(workload, deltas, static_cast<double>(now - first) / 1e6,
                   engine.time.frameCount, steps, extra);
            ReportFine(nanos);
            break;
        }
        engine.Frame();
    }
    if (engine.log.Contains("not on the nav mesh")) {
        std::fprintf(stderr, "an enemy left the nav mesh\n");
        return 1;
    }
    return 0;
}

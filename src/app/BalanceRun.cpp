/*
 * Fights a list of simulated battles on several threads and turns the collected rows into a CSV
 * table or an SVG chart. Workers take battles from a shared counter and store each result in the
 * slot of its list position. The calling thread waits on those slots in order and hands each
 * result on, so the output order does not depend on which battle ends first. One mutex guards the
 * slots and the stored exception. The two report functions work only from the rows they are given
 * and share no state with the threads.
 */
#include "app/BalanceRun.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace app {

// hardware_concurrency may return 0 when the count is unknown; callers then get 1.
int AvailableCores() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Blocks until the workers have ended. onResult runs on the calling thread, in list order, and the
// exception of a failed battle is rethrown here.
void FightBattles(const std::vector<BalanceBattle>& battles, const SimSettings& base, int jobs,
                  const std::function<void(size_t, const SimResult&)>& onResult) {
    // Sized before the threads start and never resized, so slots stay in place; an empty slot
    // means no result yet.
    std::vector<std::optional<SimResult>> results(battles.size());
    std::exception_ptr failure;
    std::mutex m;
    std::condition_variable done;
    std::atomic<size_t> next{0};

    // The longest battles (the highest levels) start first, so that no worker is left with a
    // long one at the end; the results still come out in list order.
    std::vector<size_t> order(battles.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Levels 3, 9, 5 give the order 1, 2, 0. The stable sort keeps battles of equal level in list
    // order.
    std::stable_sort(order.begin(), order.end(), [&battles](size_t a, size_t b) {
        return battles[a].level > battles[b].level;
    });

    // Captures the locals by reference, so the threads must be joined before this function leaves.
    const auto work = [&] {
        if (!std::getenv("BATTLESTRIP_SIM_LOG")) {
            engine::SetLogSink([](std::string_view) {});
        }
        // Kept for the worker's life so that each battle's world starts from the defaults.
        engine::World placeholder;
        // The atomic increment gives each position to one worker only, without taking the mutex.
        for (size_t k = next++; k < battles.size(); k = next++) {
            const size_t i = order[k];
            SimSettings s = base;
            s.level = battles[i].level;
            s.seed = battles[i].seed;
            // The base callbacks would otherwise be called from several workers at once.
            s.onProgress = nullptr;
            s.onSkipped = nullptr;
            std::optional<SimResult> r;
            try {
                r = SimulateFormationBattle(s);
            } catch (...) {
                // An exception leaving a thread function would terminate the process, so it is
                // kept for the calling thread.
                std::lock_guard lock(m);
                failure = std::current_exception();
                // Moves the counter past the end: no further battle starts, while those already
                // running finish.
                next = battles.size();
            }
            std::lock_guard lock(m);
            // After a failure the slot stays empty, and the waiting thread wakes because of the
            // stored exception instead.
            results[i] = r;
            done.notify_one();
        }
    };

    // At least one worker for any job count, but no more than there are battles: 8 jobs for 3
    // battles start 3 threads, and an empty list starts none.
    const size_t workers = std::min(battles.size(), static_cast<size_t>(std::max(1, jobs)));
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w) {
        threads.emplace_back(work);
    }
    for (size_t shown = 0; shown < battles.size();) {
        SimResult r;
        {
            std::unique_lock lock(m);
            // A later battle finishing first also wakes this thread; the condition sends it back
            // to sleep until the next result in order is there.
            done.wait(lock, [&] { return results[shown].has_value() || failure; });
            if (failure) {
                break;
            }
            // Copied under the lock so that onResult runs without it and a slow callback does not
            // hold up the workers.
            r = *results[shown];
        }
        onResult(shown, r);
        ++shown;
    }
    // Also reached after a failure. Once the threads are joined, the exception can be read without
    // the lock.
    for (std::thread& t : threads) {
        t.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
    std::string out = "level,seed,result,seconds,placed,player_left,enemy_left\n";
    char line[160];
    for (const BalanceRow& row : rows) {
        const SimResult& r = row.result;
        // The temporary string lives until the call returns, which keeps its c_str() valid.
        std::snprintf(line, sizeof line, "%d,%llu,%s,%.1f,%d,%d,%d\n", row.battle.level,
                      static_cast<unsigned long long>(row.battle.seed),
                      std::string(SimOutcomeName(r.outcome)).c_str(), r.seconds, r.playerPlaced,
                      r.playerLeft, r.enemyLeft);
        out += line;
    }
    return out;
}

namespace {

struct LevelSummary {
    int battles = 0;
    int won = 0;
    // A sum over the level's battles; the chart divides it by their number.
    double seconds = 0;
};

// The format must consume exactly one double.
std::string Fmt(const char* format, double a) {
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

// A round top for the length scale: 1, 2 or 5 times a power of ten, at least `value`.
double NiceCeiling(double value) {
    // For 230 the step becomes 100, and 100 and 200 are too small, so the result is 500. Values
    // below 1 give 1.
    double step = 1;
    while (step * 10 <= value) {
        step *= 10;
    }
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * step >= value) {
            return m * step;
        }
    }
    return 10 * step;
}

}  // namespace

std::string BalanceChart(const std::vector<BalanceRow>& rows) {
    // The map merges battles of the same level and sorts the levels for the horizontal axis.
    std::map<int, LevelSummary> levels;
    for (const BalanceRow& row : rows) {
        LevelSummary& l = levels[row.battle.level];
        ++l.battles;
        l.won += row.result.outcome == SimOutcome::Victory ? 1 : 0;
        l.seconds += row.result.seconds;
    }
    // Starting at 1 keeps the right scale above zero, as the line's heights are divided by it.
    double longest = 1;
    for (const auto& [level, l] : levels) {
        longest = std::max(longest, l.seconds / std::max(1, l.battles));
    }
    const double secondsTop = NiceCeiling(longest);

    const double left = 70, right = 70, top = 60, bottom = 60;
    const double plotH = 300;
    // 10 levels would get 90 each and are held to 48; 30 get 30; 100 are held to 14, and the chart
    // grows wider instead.
    const double slot = std::clamp(900.0 / std::max<size_t>(1, levels.size()), 14.0, 48.0);
    const double plotW = slot * static_cast<double>(std::max<size_t>(1, levels.size()));
    const double width = left + plotW + right, height = top + plotH + bottom;
    // SVG's y grows downwards, so a share of 1 maps to 60, 0.25 to 285 and 0 to 360.
    const auto y = [&](double share) { return top + plotH * (1 - share); };

    std::string s;
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fmt("%.0f", width) +
         "\" height=\"" + Fmt("%.0f", height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s += "<text x=\"" + Fmt("%.0f", left) +
         "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Win rate and battle length per "
         "level</text>\n";
    // Legend.
    s += "<rect x=\"" + Fmt("%.0f", left) + "\" y=\"34\" width=\"12\" height=\"12\" " +
         "fill=\"#3b7dd8\"/><text x=\"" + Fmt("%.0f", left + 16) +
         "\" y=\"44\">battles won (left scale)</text>\n";
    s += "<line x1=\"" + Fmt("%.0f", left + 200) + "\" y1=\"40\" x2=\"" + Fmt("%.0f", left + 224) +
         "\" y2=\"40\" stroke=\"#e07b00\" stroke-width=\"3\"/><text x=\"" +
         Fmt("%.0f", left + 230) + "\" y=\"44\">average battle length (right scale)</text>\n";
    // Grid and both scales.
    for (int i = 0; i <= 4; ++i) {
        const double share = i / 4.0;
        const std::string yy = Fmt("%.1f", y(share));
        s += "<line x1=\"" + Fmt("%.0f", left) + "\" y1=\"" + yy + "\" x2=\"" +
             Fmt("%.0f", left + plotW) + "\" y2=\"" + yy + "\" stroke=\"#dddddd\"/>\n";
        s += "<text x=\"" + Fmt("%.0f", left - 8) + "\" y=\"" + Fmt("%.1f", y(share) + 4) +
             "\" text-anchor=\"end\">" + Fmt("%.0f%%", share * 100) + "</text>\n";
        s += "<text x=\"" + Fmt("%.0f", left + plotW + 8) + "\" y=\"" + Fmt("%.1f", y(share) + 4) +
             "\">" + Fmt("%.0f s", share * secondsTop) + "</text>\n";
    }
    // Bars, level numbers and the length line.
    std::string line;
    // Bars are placed by this running index, not by level number, so levels without battles leave
    // no gap.
    size_t i = 0;
    for (const auto& [level, l] : levels) {
        const double x = left + slot * static_cast<double>(i);
        const double share = static_cast<double>(l.won) / std::max(1, l.battles);
        // A margin of 15 % on both sides centres the bar on the slot's middle, where its label and
        // line point sit.
        s += "<rect x=\"" + Fmt("%.1f", x + slot * 0.15) + "\" y=\"" + Fmt("%.1f", y(share)) +
             "\" width=\"" + Fmt("%.1f", slot * 0.7) + "\" height=\"" + Fmt("%.1f", plotH * share) +
             "\" fill=\"#3b7dd8\"><title>level " + std::to_string(level) + ": won " +
             std::to_string(l.won) + " of " + std::to_string(l.battles) + "</title></rect>\n";
        s += "<text x=\"" + Fmt("%.1f", x + slot / 2) + "\" y=\"" + Fmt("%.0f", top + plotH + 16) +
             "\" text-anchor=\"middle\">" + std::to_string(level) + "</text>\n";
        const double avg = l.seconds / std::max(1, l.battles);
        line += Fmt("%.1f", x + slot / 2) + "," + Fmt("%.1f", y(avg / secondsTop)) + " ";
        s += "<circle cx=\"" + Fmt("%.1f", x + slot / 2) + "\" cy=\"" +
             Fmt("%.1f", y(avg / secondsTop)) + "\" r=\"3\" fill=\"#e07b00\"><title>level " +
             std::to_string(level) + ": " + Fmt("%.1f s", avg) + " on average</title></circle>\n";
        ++i;
    }
    // SVG paints in document order, so adding the line after the loop puts it over the bars.
    s +=
        "<polyline points=\"" + line + "\" fill=\"none\" stroke=\"#e07b00\" stroke-width=\"2\"/>\n";
    s += "<line x1=\"" + Fmt("%.0f", left) + "\" y1=\"" + Fmt("%.0f", top + plotH) + "\" x2=\"" +
         Fmt("%.0f", left + plotW) + "\" y2=\"" + Fmt("%.0f", top + plotH) +
         "\" stroke=\"black\"/>\n";
    s += "<text x=\"" + Fmt("%.0f", left + plotW / 2) + "\" y=\"" + Fmt("%.0f", top + plotH + 40) +
         "\" text-anchor=\"middle\">level</text>\n";
    s += "</svg>\n";
    return s;
}

}  // namespace app

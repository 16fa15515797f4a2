/*
 * Turns the runs of many careers into figures per run number and prints them as a table. Parsing
 * yields one career's runs from its text lines; From then lines up the careers by run position and
 * fills one row per position, up to the longest career. Text prints those rows and asks
 * MedianRunToBeat for the closing lines, so the rows must stay in ascending run order.
 */
#include "app/lib/BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace dashfall {
namespace {

// The percentile of sorted values, interpolated between neighbours.
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) {
        return 0.0;
    }
    // The input must already be sorted. With four values and p 0.25, at is 0.75, so the result
    // lies three quarters of the way from the first value to the second. Capping high at the last
    // index keeps p = 1 inside the vector.
    const double at = p * static_cast<double>(sorted.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(at));
    const std::size_t high = std::min(low + 1, sorted.size() - 1);
    return sorted[low] + (sorted[high] - sorted[low]) * (at - static_cast<double>(low));
}

constexpr std::array<double, 5> kWavePercentiles{0.1, 0.25, 0.5, 0.75, 0.9};
constexpr std::array<const char*, 3> kBossNames{"Kracko", "Oracle", "TwinEagle"};

}  // namespace

BalanceTable BalanceTable::From(const std::vector<std::vector<CareerRun>>& careers) {
    BalanceTable t;
    t.careers = static_cast<int>(careers.size());
    std::size_t longest = 0;
    for (const auto& c : careers) {
        longest = std::max(longest, c.size());
    }
    // Starts out false and lives outside the run loop, so a boss beaten once stays beaten in the
    // later rows.
    std::vector<std::array<bool, 3>> beaten(careers.size());
    for (std::size_t r = 0; r < longest; ++r) {
        Row row;
        row.run = static_cast<int>(r) + 1;
        std::vector<double> waves;
        std::vector<double> data;
        std::vector<double> levels;
        for (std::size_t c = 0; c < careers.size(); ++c) {
            // A career that ended earlier adds no figures here, so the percentiles cover only the
            // careers that played this run.
            if (r >= careers[c].size()) {
                continue;
            }
            const CareerRun& run = careers[c][r];
            waves.push_back(run.wave);
            data.push_back(run.data);
            levels.push_back(run.levels);
            for (std::size_t b = 0; b < 3; ++b) {
                beaten[c][b] = beaten[c][b] || run.bosses[b];
            }
        }
        // Counts the ended careers too, so the number never falls from row to row and can exceed
        // row.careers.
        for (std::size_t c = 0; c < careers.size(); ++c) {
            for (std::size_t b = 0; b < 3; ++b) {
                row.beaten[b] += beaten[c][b] ? 1 : 0;
            }
        }
        row.careers = static_cast<int>(waves.size());
        std::sort(waves.begin(), waves.end());
        std::sort(data.begin(), data.end());
        std::sort(levels.begin(), levels.end());
        for (std::size_t p = 0; p < kWavePercentiles.size(); ++p) {
            row.wave[p] = Percentile(waves, kWavePercentiles[p]);
        }
        row.data = {Percentile(data, 0.5), Percentile(data, 0.25), Percentile(data, 0.75)};
        row.levels = {Percentile(levels, 0.5), Percentile(levels, 0.25), Percentile(levels, 0.75)};
        t.rows.push_back(row);
    }
    return t;
}

int BalanceTable::MedianRunToBeat(std::size_t boss) const {
    for (const Row& row : rows) {
        // Doubling avoids a rounded-down half: of 5 careers, 2 are too few (4 < 5) and 3 are
        // enough (6 >= 5).
        if (2 * row.beaten[boss] >= careers && careers > 0) {
            return row.run;
        }
    }
    return 0;
}

std::string BalanceTable::Text() const {
    std::ostringstream out;
    char line[256];
    out << "| run | careers | wave median | wave 10-90% | wave 25-75% | Data median (25-75%) | "
           "levels median (25-75%) | beat Kracko | beat Oracle | beat TwinEagle |\n"
           "|---|---|---|---|---|---|---|---|---|---|\n";
    for (const Row& r : rows) {
        // Index 2 of wave is the median, while data and levels hold theirs at index 0.
        std::snprintf(
            line, sizeof line,
            "| %d | %d | %.0f | %.0f-%.0f | %.0f-%.0f | %.0f (%.0f-%.0f) | %.0f (%.0f-%.0f) "
            "| %d | %d | %d |\n",
            r.run, r.careers, r.wave[2], r.wave[0], r.wave[4], r.wave[1], r.wave[3], r.data[0],
            r.data[1], r.data[2], r.levels[0], r.levels[1], r.levels[2], r.beaten[0], r.beaten[1],
            r.beaten[2]);
        out << line;
    }
    for (std::size_t b = 0; b < kBossNames.size(); ++b) {
        const int run = MedianRunToBeat(b);
        out << "half the careers have beaten " << kBossNames[b] << " "
            << (run > 0 ? "by run " + std::to_string(run) : std::string("in none of the runs"))
            << "\n";
    }
    return out.str();
}

std::vector<CareerRun> ParseCareerLines(const std::string& text) {
    std::vector<CareerRun> runs;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        CareerRun r;
        int won = 0;
        int b0 = 0;
        int b1 = 0;
        int b2 = 0;
        // Accepts a line only when all eight numbers were read, so other output and cut-off lines
        // are skipped. The wording must match BotCareer::Line.
        if (std::sscanf(l.c_str(), "career run %d wave %d data %d levels %d won %d bosses %d %d %d",
                        &r.run, &r.wave, &r.data, &r.levels, &won, &b0, &b1, &b2) == 8) {
            r.won = won != 0;
            r.bosses = {b0 != 0, b1 != 0, b2 != 0};
            runs.push_back(r);
        }
    }
    return runs;
}

}  // namespace dashfall

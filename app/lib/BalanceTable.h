#pragma once

#include "app/lib/BotCareer.h"

#include <array>
#include <string>
#include <vector>

namespace dashfall {

/// The balance figures of many careers, per run number.
struct BalanceTable {
    struct Row {
        int run = 0;
        /// Careers that played this run.
        int careers = 0;
        /// Wave reached: 10th, 25th, 50th, 75th and 90th percentile.
        std::array<double, 5> wave{};
        /// Data earned: median and the 25th and 75th percentile.
        std::array<double, 3> data{};
        /// Upgrade levels owned at the run's start: median, 25th, 75th.
        std::array<double, 3> levels{};
        /// Careers that had beaten Kracko, Oracle, the Twin Eagle by this run.
        std::array<int, 3> beaten{};
    };
    std::vector<Row> rows;
    int careers = 0;

    /// The careers' runs, each career's in order.
    static BalanceTable From(const std::vector<std::vector<CareerRun>>& careers);
    /// The text table that `dashfall balance` prints.
    std::string Text() const;
    /// The median run by which careers first beat the boss (0, 1, 2), or 0 when fewer
    /// than half did.
    int MedianRunToBeat(std::size_t boss) const;
};

/// Reads a career's "career run ..." lines.
std::vector<CareerRun> ParseCareerLines(const std::string& text);

}  // namespace dashfall

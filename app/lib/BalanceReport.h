#pragma once

namespace dashfall {

class GameData;
struct Options;

/// `dashfall balance`: plays the careers in child processes of this program, prints the
/// table and writes the chart. Returns the exit code.
int RunBalance(const Options& o, const GameData& data);

}  // namespace dashfall

#pragma once

#include "run/DataFileReader.h"
#include "run/Wave.h"
#include "run/WaveSpotsScriptable.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace dashfall {

class SpawnController;
struct WaveDataLoadResult;

/// The run's wave list and combo ranks (data/waves.json) and its checkpoint list
/// (data/checkpoints.json), read once at start-up. A file that is missing, or a field
/// that is missing, of the wrong type or out of range, is refused with a message that
/// names the file and the field.
struct WaveData {
    /// One combo rank; rank 0 is "no rank".
    struct Rank {
        /// Localised term of the rank's name.
        std::string name;
        /// Total combo that reaches the next rank (for the top rank: the bar's divisor).
        std::int32_t hitsToRank = 0;
        /// Text of the term by language ("en").
        std::map<std::string, std::string> text;
    };

    /// Seconds of game time before the first wave.
    float timeToStartGame = 0.0f;
    std::vector<Rank> ranks;
    std::vector<Wave> waves;
    WaveSpotsScriptable checkpoints;

    /// m_HitsToRank: each rank's threshold, in rank order.
    std::vector<std::int32_t> HitsToRank() const;
    /// m_RankName: each rank's term, in rank order.
    std::vector<std::string> RankNames() const;
    /// Puts the rank names' texts into the localisation tables.
    void InstallRankTerms() const;

    /// Reads both files through read; on a refusal, data is empty and error says why.
    static WaveDataLoadResult Load(const DataFileReader& read);
    /// The files Load reads, relative to the data folder.
    static const std::vector<std::string>& FileNames();
};

struct WaveDataLoadResult {
    std::optional<WaveData> data;
    std::string error;
};

/// Gives a spawner its waves, ranks, start wait and rank sounds from the data, and
/// installs the rank names' texts. The scene still wires its interface references.
void ConfigureWaveSpawner(SpawnController& spawner, const WaveData& data);

/// Creates the run scene's "SpawnController" object with its rank-sound source and a
/// spawner configured from the data. Call inside the scene's Build.
SpawnController& AddWaveSpawner(engine::Scene& scene, const WaveData& data);

}  // namespace dashfall

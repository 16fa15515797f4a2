#pragma once

// What the run-scene benches and the warm-run test share: the services of a run that
// neither shows the tutorial nor ends by the machine's death.
#include "platform/math/Random.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"

#include <cstdint>

namespace dashfall::harness {

/// Installs store as the save (tutorial done, a life the window cannot wear down) with
/// the default services, and seeds the random stream.
inline void InstallRunServices(engine::MemoryStore& store, std::uint64_t seed) {
    store.SetInt("Tutorial", 0);
    store.SetInt("PlayerLife", 1'000'000);
    engine::Services::Reset();
    engine::Services::InstallStore(&store);
    engine::Services::InstallDefaults();
    engine::Random::InitState(seed);
}

}  // namespace dashfall::harness

/*
 * Hands mode, config and seed to the one video it owns, and records Initialize calls.
 */
#include "platform/desktop/LocalAdvertising.h"

namespace engine {

LocalAdvertising::LocalAdvertising(AdMode mode, AdsConfig config, std::uint64_t seed)
    : m_Video(mode, config, seed) {}

void LocalAdvertising::Initialize(const std::string& appId) {
    ++m_InitializeCount;
    m_AppId = appId;
}

}  // namespace engine

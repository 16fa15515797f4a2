#pragma once

#include "platform/services/Analytics.h"

#include <functional>

namespace engine {

/// Analytics events as one JSON line each on the browser console, at debug level.
class ConsoleAnalytics : public Analytics {
public:
    explicit ConsoleAnalytics(std::function<long long()> frame) : m_Frame(std::move(frame)) {}

    void Initialize() override;
    void DesignEvent(const std::string& name, std::optional<float> value = std::nullopt) override;
    void ProgressionEvent(ProgressionStatus status, const std::string& level1,
                          const std::string& level2) override;
    void ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                       const std::string& itemType, const std::string& itemId) override;

private:
    std::function<long long()> m_Frame;
};

}  // namespace engine

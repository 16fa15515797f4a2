/*
 * Declares the abstract interface through which game code reports events, so callers need not
 * depend on a particular analytics SDK. It holds no state or logic of its own.
 */
#pragma once

#include <optional>
#include <string>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };

/// The analytics SDK: design, progression and resource events with fixed names.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Initialize() = 0;
    // An absent value is distinct from 0, so implementations should test the optional before
    // reading it.
    virtual void DesignEvent(const std::string& name,
                             std::optional<float> value = std::nullopt) = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& level1,
                                  const std::string& level2) = 0;
    virtual void ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                               const std::string& itemType, const std::string& itemId) = 0;
};

}  // namespace engine

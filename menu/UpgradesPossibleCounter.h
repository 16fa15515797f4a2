#pragma once

#include "platform/scene/Component.h"

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace dashfall {

class UpgradeScriptable;

/// The badge beside an upgrade: how many of its next levels in a row the balance could
/// pay for; hidden when not even one.
class UpgradesPossibleCounter : public engine::Component {
public:
    /// The upgrade's saved level key ("Damagelevel").
    std::string m_UpgradeKey;
    const UpgradeScriptable* m_UpgradeSettings = nullptr;
    engine::Text* m_Count = nullptr;
    /// The badge that holds the text.
    engine::GameObject* m_CounterObject = nullptr;

    void Update() override;
};

}  // namespace dashfall

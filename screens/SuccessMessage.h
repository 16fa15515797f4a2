#pragma once

#include "platform/scene/Component.h"

#include <string>

namespace engine {
class Text;
}

namespace dashfall {

/// The rank message of the run's HUD; the wave spawner writes the name of a newly
/// reached combo rank into it.
class SuccessMessage : public engine::Component {
public:
    /// Set on its first frame.
    static inline SuccessMessage* instance = nullptr;

    engine::Text* m_SuccessText = nullptr;

    void Start() override { instance = this; }
    void OnDestroy() override;

    void ChangeText(const std::string& text);

    static void ResetStatics() { instance = nullptr; }
};

}  // namespace dashfall

#pragma once

#include "platform/scene/Component.h"

namespace engine {

class Mixer;

/// The scene's ears, on the main camera. Switching it off silences the whole mix (the
/// voices play on, unheard); switching it on again, or its end with its scene, lets the
/// mix be heard again. A scene without a listener is heard.
class AudioListener : public Component {
public:
    /// The mixer it silences; the main one unless a test gives another.
    Mixer* mixer = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Mixer& Target();
};

}  // namespace engine

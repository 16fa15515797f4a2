#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

/// The boss-warning sign. For now only its instance, which the boss music shows by
/// activating its object; the alarm and its animation come with the enemies' own work.
class Warning : public engine::Component {
public:
    /// Set when the object is created.
    static inline Warning* instance = nullptr;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) {
            instance = nullptr;
        }
    }

    static void ResetStatics() { instance = nullptr; }
};

}  // namespace dashfall

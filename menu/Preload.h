#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

/// The only component of a boot scene: on its first frame it opens, at once, the scene
/// that follows its own in the build's scene list.
class Preload : public engine::Component {
public:
    void Start() override;
};

}  // namespace dashfall

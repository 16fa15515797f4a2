#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

/// Marks an object; no behaviour is attached to it.
class RadarArrow : public engine::Component {};

}  // namespace dashfall

#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

/// Marks an object of the Oracle's family; it has no behaviour.
class OracleDrone : public engine::Component {};

}  // namespace dashfall

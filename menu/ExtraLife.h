#pragma once

#include "menu/UpgradeScriptable.h"

namespace dashfall {

/// The extra-life upgrade: every level adds one life to the start of a run.
class ExtraLife : public UpgradeScriptable {};

}  // namespace dashfall

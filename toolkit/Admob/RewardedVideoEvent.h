#pragma once

#include "platform/ui/UIEvent.h"

namespace Talbrook::Admob {

/// The reward event whose listeners come with the scene (set up where the placement is
/// built), raised right after a placement's OnAdRewarded.
class RewardedVideoEvent : public engine::UIEvent<> {};

}  // namespace Talbrook::Admob

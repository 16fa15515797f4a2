#pragma once

// The run's neon colours, shared by every piece of its interface so they stay one look.

#include "platform/effects/Color.h"

namespace dashfall::hud {

constexpr engine::Color kCaption{0.75f, 0.97f, 1.0f, 1.0f};
constexpr engine::Color kGold{1.0f, 0.85f, 0.25f, 1.0f};
constexpr engine::Color kPink{1.0f, 0.35f, 0.75f, 1.0f};
constexpr engine::Color kGreen{0.25f, 1.0f, 0.55f, 1.0f};
constexpr engine::Color kSky{0.55f, 0.9f, 1.0f, 1.0f};
constexpr engine::Color kProgress{0.3f, 0.85f, 1.0f, 1.0f};
constexpr engine::Color kBarBack{0.1f, 0.15f, 0.25f, 0.85f};

}  // namespace dashfall::hud
